#include "app/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "app/console_sink.h"
#include "app/find_no_case.h"
#include "app/messages.h"
#include "app/progress_line.h"
#include "app/replace_extension.h"
#include "db/dao_init.h"
#include "script/line_reader.h"
#include "script/script_interpreter.h"

namespace {

constexpr int kStartFailed = -1;
constexpr int kLostOutputStatus = 255;

struct Options {
  bool create = false;
  bool verbose = false;
  bool echo = false;
  bool checkOnly = false;       // -n
  bool oneTransaction = false;  // -t
  bool csvListing = false;      // -q
  bool genuine = false;         // -g
  bool fullJetSql = false;      // -j
  std::string scriptFile;
  std::string databaseFile;

  // -n wins over -t: a check never commits.
  CommitMode commitMode() const {
    if (checkOnly) return CommitMode::checkOnly;
    return oneTransaction ? CommitMode::allOrNothing : CommitMode::eachStatement;
  }
};

struct RunEnd {
  int result = kStartFailed;
  RunOutcome outcome = RunOutcome::none;  // reported for -t only
};

// The argument that ends the options: every argument after it is a file
// name, whatever its first character.
constexpr const char* kEndOfOptions = "--";

bool IsHelpRequest(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return true;
  for (const char* request : {"-h", "/h", "-?", "/?"}) {
    if (FindNoCase(arguments.front(), request) != std::string_view::npos) return true;
  }
  return false;
}

void PrintUsage(const MessageSink& sink) {
  for (const std::string& line : messages::kUsage) sink(0, line.c_str(), msgResult);
}

void SendError(const MessageSink& sink, const std::string& text) {
  sink(0, text.c_str(), msgError);
}

// Reads the -m option; false after reporting an option without '='.
bool DefineMacroOption(const std::string& argument, ScriptInterpreter& interpreter,
                       const MessageSink& sink) {
  std::size_t equals = argument.find('=', 2);
  if (equals == std::string::npos) {
    SendError(sink, messages::InvalidMacroOption(argument));
    return false;
  }
  interpreter.DefineMacro(argument.substr(2, equals - 2), argument.substr(equals + 1));
  return true;
}

// The option letter of an argument that begins with '-' or '/': its second
// character. The letters n, t, q, j and g count only after '-': after '/' they
// stay unknown options, as before they existed, so that a name such as
// /tmp/setup.sql is still reported and never turns a run into -t unseen.
char OptionLetter(const std::string& argument) {
  char letter = argument.size() > 1 ? argument[1] : '\0';
  const bool addedLater = letter == 'n' || letter == 'N' || letter == 't' || letter == 'T' ||
                          letter == 'q' || letter == 'Q' || letter == 'j' || letter == 'J' ||
                          letter == 'g' || letter == 'G';
  return argument[0] == '/' && addedLater ? '\0' : letter;
}

// Scans the options from arguments[next] on, leaving `next` on the first
// argument that is no option (past "--"); false after an invalid macro
// option.
bool ScanOptions(const std::vector<std::string>& arguments, std::size_t& next, Options& options,
                 ScriptInterpreter& interpreter, const MessageSink& sink) {
  for (; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) break;
    if (argument == kEndOfOptions) {
      ++next;
      break;
    }
    switch (OptionLetter(argument)) {
      case 'c':
      case 'C':
        options.create = true;
        break;
      case 'v':
      case 'V':
        options.verbose = true;
        break;
      case 'e':
      case 'E':
        options.echo = true;
        break;
      case 'm':
      case 'M':
        if (!DefineMacroOption(argument, interpreter, sink)) return false;
        break;
      case 'n':
      case 'N':
        options.checkOnly = true;
        break;
      case 't':
      case 'T':
        options.oneTransaction = true;
        break;
      case 'q':
      case 'Q':
        options.csvListing = true;
        break;
      case 'j':
      case 'J':
        options.fullJetSql = true;
        break;
      case 'g':
      case 'G':
        options.genuine = true;
        break;
      default:
        SendError(sink, messages::IgnoreUnknownOption(argument));
        break;
    }
  }
  return true;
}

// Takes the script and database file names; false after reporting a missing
// one. Arguments after the database file name are ignored.
bool TakeFileNames(const std::vector<std::string>& arguments, std::size_t next, Options& options,
                   const MessageSink& sink) {
  if (next >= arguments.size()) {
    SendError(sink, messages::kFilenamesMissing);
    return false;
  }
  options.scriptFile = arguments[next++];
  // "-" is standard input, never given an extension.
  if (options.scriptFile != kStandardInputName) ReplaceExtension(options.scriptFile, "sql");
  if (next >= arguments.size()) {
    SendError(sink, messages::kDatabaseFilenameMissing);
    return false;
  }
  options.databaseFile = arguments[next];
  ForceDatabaseExtension(options.databaseFile);
  return true;
}

// Hooks the progress line, when there is one, to the runner's flush after
// every statement.
void FollowProgress(ScriptInterpreter& interpreter, ProgressLine* progress,
                    const std::string& scriptFile) {
  if (progress == nullptr) return;
  progress->Track(scriptFile);
  interpreter.flushOutput = [&interpreter, progress] {
    ConsoleSink::Flush();
    progress->Update(interpreter.lineNumber, interpreter.statementCount);
  };
}

RunEnd RunScript(const std::vector<std::string>& arguments, ScriptInterpreter& interpreter,
                 const MessageSink& sink, ProgressLine* progress) {
  Options options;
  std::size_t next = 0;
  if (!ScanOptions(arguments, next, options, interpreter, sink)) return {};
  if (!TakeFileNames(arguments, next, options, sink)) return {};
  if (options.genuine && !options.create) {
    SendError(sink, messages::kGenuineNeedsCreate);
    return {};
  }
  interpreter.commitMode = options.commitMode();
  interpreter.csvListing = options.csvListing;
  interpreter.createGenuine = options.genuine;
  interpreter.fullJetSql = options.fullJetSql;
  FollowProgress(interpreter, progress, options.scriptFile);
  RunEnd end;
  end.result = interpreter.Run(options.databaseFile, options.scriptFile, sink, options.create,
                               options.verbose, options.echo);
  if (interpreter.commitMode == CommitMode::allOrNothing) end.outcome = interpreter.runOutcome;
  return end;
}

// Runs the script with the engine interface up; the interpreter is destroyed
// before the engine interface goes down, on every path.
RunEnd RunWithEngine(const std::vector<std::string>& arguments, const MessageSink& sink,
                     ProgressLine* progress) {
  AfxDaoInit();
  RunEnd end;
  try {
    auto interpreter = std::make_unique<ScriptInterpreter>();
    interpreter->flushOutput = &ConsoleSink::Flush;
    try {
      end = RunScript(arguments, *interpreter, sink, progress);
    } catch (...) {
      end = RunEnd{};
    }
  } catch (...) {
    end = RunEnd{};
  }
  AfxDaoTerm();
  return end;
}

// A closed standard input would be taken by the next file opened (SQLite
// fills it with /dev/null), and the script "-" would then read that file, or
// nothing, without a word. Held write-only, it is refused as unreadable.
void HoldClosedStandardInput() {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) (void)::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const MessageSink& sink,
               ProgressLine* progress) {
  sink(0, messages::kBanner.c_str(), msgInfo);
  if (IsHelpRequest(arguments)) {
    PrintUsage(sink);
    return 0;
  }
  RunEnd end = RunWithEngine(arguments, sink, progress);
  return FinishRun(end.result, sink, end.outcome);
}

int FinishRun(int result, const MessageSink& sink, RunOutcome outcome) {
  if (result > 0) sink(0, messages::ErrorCount(result).c_str(), msgInfo);
  if (result == 0) sink(0, messages::kNoErrors, msgInfo);
  if (outcome == RunOutcome::committed) sink(0, messages::kRunCommitted, msgInfo);
  if (outcome == RunOutcome::rolledBack) sink(0, messages::kRunRolledBack, msgInfo);
  if (result < 0) return 255;
  return result > 254 ? 254 : result;
}

int RunApplication(int argc, char** argv) {
  HoldClosedStandardInput();
  std::vector<std::string> arguments;
  for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
  ProgressLine progress(::isatty(STDOUT_FILENO) == 1, &ConsoleSink::WriteNow);
  ConsoleSink console(&progress);
  int status = RunProgram(arguments, console, &progress);
  progress.Erase();
  ConsoleSink::Flush();
  // Output that was lost must not read as success.
  if (ConsoleSink::WriteFailed()) return kLostOutputStatus;
  return status;
}
