// The interpreter's life, its database connection and its macros. The
// runner is in script_runner.cpp, the dispatcher in statement_dispatcher.cpp.
#include "script/script_interpreter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/messages.h"
#include "db/dao_exception.h"

namespace {

// Deletes the old database file of a -c run; false when it exists and
// cannot be deleted. A run that only checks, or whose new genuine file will
// replace the old one when it ends, deletes nothing and answers whether the
// deletion would succeed, so that it reports what a real run would: the
// path is no folder and its folder can be written.
bool DeleteOldDatabase(const std::string& path, bool checkOnly) {
  // unlink, not remove: remove would delete an empty folder of that name.
  if (!checkOnly) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode)) return false;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

ScriptInterpreter::ScriptInterpreter() { FillKeywordTable(lexer.keywords()); }

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::Send(int line, const std::string& text, MessageKind kind) const {
  if (sink) sink(line, text.c_str(), kind);
}

void ScriptInterpreter::FlushOutput() const {
  if (flushOutput) flushOutput();
}

int ScriptInterpreter::OpenDatabase(const std::string& path, bool create) {
  databasePath = path;
  checkedInsertHead.Forget();
  try {
    const bool checkOnly = commitMode == CommitMode::checkOnly;
    if (create) {
      if (!DeleteOldDatabase(path, checkOnly || createGenuine)) {
        Send(0, messages::CantDeleteOldDatabase(path), msgError);
        return 1;
      }
      if (createGenuine) {
        database.CreateGenuine(path);
      } else if (checkOnly) {
        database.CreateDraft(path, dbLangGeneral);
      } else {
        database.Create(path, dbLangGeneral, 0);
      }
    } else {
      database.Open(path, false, false, "");
    }
    return 0;
  } catch (const CDaoException& error) {
    Send(0, error.m_pErrorInfo->m_strDescription, msgError);
  } catch (...) {
    Send(0, messages::CantOpenDatabaseFile(path), msgError);
  }
  return 1;
}

int ScriptInterpreter::ReopenDatabase() {
  checkedInsertHead.Forget();
  try {
    database.Reopen();
    return 0;
  } catch (const CDaoException& error) {
    Send(0, messages::CantReopenDatabase(error.m_pErrorInfo->m_strDescription), msgError);
  } catch (...) {
    Send(0, messages::kCantReopenDatabase, msgError);
  }
  return 1;
}

void ScriptInterpreter::DefineMacro(const std::string& name, const std::string& value) {
  macros[name] = value;
}

void ScriptInterpreter::ExpandMacros(std::string& line) const {
  for (const auto& [name, value] : macros) ReplaceAll(line, "%" + name + "%", value);
}
