#include "app/application.h"

#include <cstdio>
#include <memory>

#include "app/console_sink.h"
#include "app/find_no_case.h"
#include "app/messages.h"
#include "app/replace_extension.h"
#include "db/dao_init.h"
#include "script/script_interpreter.h"

namespace {

constexpr int kStartFailed = -1;
constexpr int kLostOutputStatus = 255;

struct Options {
  bool create = false;
  bool verbose = false;
  bool echo = false;
  std::string scriptFile;
  std::string databaseFile;
};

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

// Scans the options from arguments[next] on, leaving `next` on the first
// argument that is no option; false after an invalid macro option.
bool ScanOptions(const std::vector<std::string>& arguments, std::size_t& next, Options& options,
                 ScriptInterpreter& interpreter, const MessageSink& sink) {
  for (; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) break;
    char letter = argument.size() > 1 ? argument[1] : '\0';
    switch (letter) {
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
  ReplaceExtension(options.scriptFile, "sql");
  if (next >= arguments.size()) {
    SendError(sink, messages::kDatabaseFilenameMissing);
    return false;
  }
  options.databaseFile = arguments[next];
  ReplaceExtension(options.databaseFile, "mdb");
  return true;
}

int RunScript(const std::vector<std::string>& arguments, ScriptInterpreter& interpreter,
              const MessageSink& sink) {
  Options options;
  std::size_t next = 0;
  if (!ScanOptions(arguments, next, options, interpreter, sink)) return kStartFailed;
  if (!TakeFileNames(arguments, next, options, sink)) return kStartFailed;
  return interpreter.Run(options.databaseFile, options.scriptFile, sink, options.create,
                         options.verbose, options.echo);
}

// Runs the script with the engine interface up; the interpreter is destroyed
// before the engine interface goes down, on every path.
int RunWithEngine(const std::vector<std::string>& arguments, const MessageSink& sink) {
  AfxDaoInit();
  int result = kStartFailed;
  try {
    auto interpreter = std::make_unique<ScriptInterpreter>();
    interpreter->flushOutput = &ConsoleSink::Flush;
    try {
      result = RunScript(arguments, *interpreter, sink);
    } catch (...) {
      result = kStartFailed;
    }
  } catch (...) {
    result = kStartFailed;
  }
  AfxDaoTerm();
  return result;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const MessageSink& sink) {
  sink(0, messages::kBanner.c_str(), msgInfo);
  if (IsHelpRequest(arguments)) {
    PrintUsage(sink);
    return 0;
  }
  return FinishRun(RunWithEngine(arguments, sink), sink);
}

int FinishRun(int result, const MessageSink& sink) {
  if (result > 0) sink(0, messages::ErrorCount(result).c_str(), msgInfo);
  if (result == 0) sink(0, messages::kNoErrors, msgInfo);
  if (result < 0) return 255;
  return result > 254 ? 254 : result;
}

int RunApplication(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
  ConsoleSink console;
  // Large blocks: a long listing costs few writes; ConsoleSink::Flush is
  // called after every statement.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  int status = RunProgram(arguments, console);
  ConsoleSink::Flush();
  // Output that was lost must not read as success.
  if (ConsoleSink::WriteFailed()) return kLostOutputStatus;
  return status;
}
