// Fuzz target for the script side: random bytes go line by line through
// ExpandMacros, the statement buffer, the lexer and the dispatcher, as the
// runner sends them; an input whose first byte is odd is cut and run as the
// full Jet SQL mode (-j) does. The database is never opened, so every
// handler that reaches for it fails fast; nothing may crash, hang or trip a
// sanitizer. A second statement buffer is fed one character at a time
// alongside the runner's way (FeedPlain for runs): both must cut the same
// statements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "lex/lexer.h"
#include "script/script_interpreter.h"
#include "script/statement_buffer.h"

namespace {

ScriptInterpreter& Interpreter() {
  static ScriptInterpreter* interpreter = [] {
    auto* made = new ScriptInterpreter();
    made->DefineMacro("T", "t");
    made->DefineMacro("SELF", "%SELF%%SELF%");
    made->DefineMacro("", ";");
    made->DefineMacro("LONG", std::string(600, 'x'));
    made->sink = [](int, const char* text, MessageKind) {
      if (text == nullptr) std::abort();
    };
    return made;
  }();
  return *interpreter;
}

void RunStatement(ScriptInterpreter& interpreter, const StatementBuffer& buffer) {
  interpreter.statementText = buffer.Text();
  if (interpreter.fullJetSql) {
    interpreter.RunJetStatement();
    return;
  }
  interpreter.lexer.Tokenize(interpreter.statementText);
  interpreter.ExecuteStatement();
}

// Feed's outcome: 0 nothing, 1 a statement completed, 2 too long.
int FeedOne(StatementBuffer& buffer, char ch) {
  try {
    return buffer.Feed(ch) ? 1 : 0;
  } catch (const StatementTooLong&) {
    return 2;
  }
}

void Feed(ScriptInterpreter& interpreter, StatementBuffer& buffer, StatementBuffer& byCharacter,
          char ch) {
  const int outcome = FeedOne(buffer, ch);
  if (FeedOne(byCharacter, ch) != outcome) std::abort();
  if (outcome != 1) return;
  if (buffer.TextLength() != byCharacter.TextLength() ||
      std::memcmp(buffer.Text(), byCharacter.Text(), buffer.TextLength()) != 0) {
    std::abort();
  }
  RunStatement(interpreter, buffer);
}

void FeedLine(ScriptInterpreter& interpreter, StatementBuffer& buffer, StatementBuffer& byCharacter,
              std::string_view line) {
  while (!line.empty()) {
    const std::size_t plain = buffer.FeedPlain(line);
    for (char ch : line.substr(0, plain)) {
      if (FeedOne(byCharacter, ch) != 0) std::abort();
    }
    line.remove_prefix(plain);
    if (line.empty()) break;
    Feed(interpreter, buffer, byCharacter, line.front());
    line.remove_prefix(1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptInterpreter& interpreter = Interpreter();
  interpreter.fullJetSql = size > 0 && (data[0] & 1) != 0;
  const CutRule rule = interpreter.fullJetSql ? CutRule::jetSql : CutRule::plain;
  StatementBuffer buffer(rule);
  StatementBuffer byCharacter(rule);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    interpreter.ExpandMacros(line);
    FeedLine(interpreter, buffer, byCharacter, line);
    if (buffer.state() != BufferState::idle) Feed(interpreter, buffer, byCharacter, '\n');
    start = end + 1;
  }
  interpreter.lexer.Tokenize(buffer.PendingText());
  return 0;
}
