// ScriptInterpreter::Run: reads the script, cuts it into statements and runs
// each one, counting the failed ones.
#include <cstring>
#include <exception>

#include "app/messages.h"
#include "db/dao_exception.h"
#include "script/line_reader.h"
#include "script/script_interpreter.h"
#include "script/statement_buffer.h"

namespace {

bool IsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// A line whose first characters after white space are "--" is a comment.
bool IsCommentLine(const std::string& line) {
  std::size_t first = 0;
  while (first < line.size() && IsWhiteSpace(line[first])) ++first;
  return line.compare(first, 2, "--") == 0;
}

}  // namespace

int ScriptInterpreter::Run(const std::string& databaseFile, const std::string& scriptFile,
                           MessageSink messageSink, bool create, bool verboseMode, bool echo) {
  verbose = verboseMode;
  sink = std::move(messageSink);
  // What a genuine file holds that cannot be used: told as plain messages
  // when the database opens, before the script runs, and as a warning of
  // the statement that first names a file with IN "file".
  database.SetNoticeHandler([this](const engine::Notice& notice) {
    Send(lineNumber, notice.description, lineNumber == 0 ? msgInfo : msgLineWarning);
  });
  lineNumber = 0;
  literalLine = 0;
  statementCount = 0;
  runOutcome = RunOutcome::none;
  int errors = 0;
  StatementBuffer buffer(fullJetSql ? CutRule::jetSql : CutRule::plain);
  if (OpenDatabase(databaseFile, create) != 0) return -1;
  LineReader script;
  const std::string scriptName =
      scriptFile == kStandardInputName ? messages::kStandardInput : scriptFile;
  if (!script.Open(scriptFile)) {
    Send(0, messages::CantOpenSqlFile(scriptName), msgError);
    return -1;
  }
  if (!BeginRunTransaction()) return -1;
  std::string line;
  while (script.ReadLine(line)) {
    ++lineNumber;
    ExpandMacros(line);
    if (echo) Send(lineNumber, line, msgEcho);
    // Inside a string of Jet SQL (-j) a line that begins with "--" is text.
    if (!buffer.InLiteral() && IsCommentLine(line)) continue;
    errors += FeedLine(buffer, line);
    // Joins the line to the next one: white space that the buffer folds into
    // one blank, the end of a -- comment, or a line end inside a string.
    if (buffer.state() != BufferState::idle) errors += FeedCharacter(buffer, '\n');
  }
  if (script.failed()) {
    Send(0, messages::CantReadSqlFile(scriptName), msgError);
    errors = -1;
  } else {
    errors += ReportUnfinishedStatement(buffer);
  }
  errors = EndRunTransaction(errors);
  errors = SaveDatabase(errors);
  statementText = "";  // the buffer's storage ends with this call
  FlushOutput();
  return errors;
}

int ScriptInterpreter::FeedLine(StatementBuffer& buffer, std::string_view line) {
  int errors = 0;
  while (!line.empty()) {
    line.remove_prefix(buffer.FeedPlain(line));
    if (line.empty()) break;
    errors += FeedCharacter(buffer, line.front());
    line.remove_prefix(1);
  }
  return errors;
}

int ScriptInterpreter::FeedCharacter(StatementBuffer& buffer, char ch) {
  try {
    const bool completed = buffer.Feed(ch);
    // A string or a name begins and ends at a character that Feed takes.
    if (!buffer.InLiteral()) {
      literalLine = 0;
    } else if (literalLine == 0) {
      literalLine = lineNumber;
    }
    if (!completed) return 0;
    return ExecuteCompletedStatement(buffer);
  } catch (const StatementTooLong&) {
    Send(lineNumber, messages::kTooLongCommand, msgLineError);
  } catch (const CDaoException& error) {
    Send(lineNumber, messages::UnexpectedError(error.m_pErrorInfo->m_strDescription), msgLineError);
  } catch (const std::exception& error) {
    Send(lineNumber, messages::UnexpectedError(error.what()), msgLineError);
  } catch (...) {
    Send(lineNumber, messages::UnexpectedError(messages::kUnknownFailure), msgLineError);
  }
  FlushOutput();
  return 1;
}

int ScriptInterpreter::ExecuteCompletedStatement(const StatementBuffer& buffer) {
  ++statementCount;
  statementText = buffer.Text();
  int failed = 0;
  if (std::strlen(statementText) != buffer.TextLength()) {
    // The text ends at the NUL for the lexer and the engine alike: running
    // it would run only a part of what the script says.
    Send(lineNumber, messages::kStatementHoldsNul, msgLineError);
    failed = 1;
  } else if (fullJetSql) {
    failed = RunJetStatement() != 0 ? 1 : 0;
  } else {
    lexer.Tokenize(statementText);
    failed = ExecuteStatement() != 0 ? 1 : 0;
  }
  FlushOutput();
  return failed;
}

int ScriptInterpreter::ReportUnfinishedStatement(StatementBuffer& buffer) {
  if (buffer.Discarding()) return 0;  // reported as too long already
  if (buffer.InComment()) {
    Send(lineNumber, messages::kCommentNotClosed, msgLineError);
    return 1;
  }
  if (buffer.InLiteral()) {
    Send(lineNumber, messages::LiteralNotClosed(literalLine), msgLineError);
    return 1;
  }
  if (buffer.state() == BufferState::idle) return 0;
  lexer.Tokenize(buffer.PendingText());
  if (lexer.stream().PeekKind() == endfileT) return 0;
  Send(lineNumber, messages::kStatementNotEnded, msgLineError);
  return 1;
}

bool ScriptInterpreter::BeginRunTransaction() {
  if (commitMode == CommitMode::eachStatement) return true;
  try {
    database.BeginRunTransaction();
    return true;
  } catch (const CDaoException& error) {
    Send(0, error.m_pErrorInfo->m_strDescription, msgError);
  }
  return false;
}

int ScriptInterpreter::EndRunTransaction(int errors) {
  if (!database.InRunTransaction()) return errors;
  // A run that could not be read to its end (-1) is not whole either.
  const bool commit = commitMode == CommitMode::allOrNothing && errors == 0;
  runOutcome = RunOutcome::rolledBack;
  try {
    database.EndRunTransaction(commit);
    if (commit) runOutcome = RunOutcome::committed;
    return errors;
  } catch (const CDaoException& error) {
    Send(0, messages::CantCommitRun(error.m_pErrorInfo->m_strDescription), msgError);
  }
  return errors < 0 ? errors : errors + 1;
}

int ScriptInterpreter::SaveDatabase(int errors) {
  if (!database.IsGenuine() || commitMode == CommitMode::checkOnly) return errors;
  if (commitMode == CommitMode::allOrNothing && runOutcome != RunOutcome::committed) return errors;
  try {
    database.Save();
    return errors;
  } catch (const CDaoException& error) {
    Send(0, messages::CantSaveRun(error.m_pErrorInfo->m_strDescription), msgError);
  }
  if (runOutcome == RunOutcome::committed) runOutcome = RunOutcome::rolledBack;
  return errors < 0 ? errors : errors + 1;
}
