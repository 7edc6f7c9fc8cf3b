#include "engine/database_file.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/catalog/catalog_store.h"
#include "engine/functions/registry.h"
#include "engine/sqlite/file_kind.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using sqlite::Connection;
using sqlite::FileInfo;
using sqlite::LogHoldsPages;

std::string Quoted(const std::string& path) { return sqlite::QuotedPath(path); }

std::string ErrnoText(int error) { return std::strerror(error); }

Status NotOurs(const std::string& path) {
  return Status::File("The file " + Quoted(path) +
                      " is a SQLite database without the catalog of this program; it is not a "
                      "database file of ours.");
}

Status Newer(const std::string& path, std::int64_t version) {
  return Status::File("The database file " + Quoted(path) + " has catalog version " +
                      std::to_string(version) + ", newer than version " +
                      std::to_string(catalog::kCatalogVersion) + " that this program reads.");
}

// The marks of our catalog in the header (application id at offset 68, the
// catalog version at offset 60), read before SQLite opens the file, so that
// SQLite never touches (say, rolls back a journal of) a file that is not
// ours. A log beside the file may hold a newer header; SQLite then judges.
Status CheckCatalogMarks(const std::string& path, const FileInfo& info) {
  if (LogHoldsPages(path)) return Status::Ok();
  if (static_cast<std::int32_t>(info.BigEndian(68, 4)) != catalog::kApplicationId) {
    return NotOurs(path);
  }
  const std::uint32_t version = info.BigEndian(60, 4);
  if (version > static_cast<std::uint32_t>(catalog::kCatalogVersion)) {
    return Newer(path, version);
  }
  return Status::Ok();
}

// ---- Connections ---------------------------------------------------------------

Status ConfigureConnection(Connection& connection, int busyTimeoutMs) {
  sqlite3* db = connection.handle();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_enable_load_extension(db, 0);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  ENGINE_RETURN_IF_ERROR(functions::RegisterFunctions(db));
  ENGINE_RETURN_IF_ERROR(connection.Exec("PRAGMA foreign_keys = ON", "enabling foreign keys"));
  // A cascade within one table (ON DELETE CASCADE of a relation to itself)
  // is a trigger that fires itself again (exec/table_rules.h).
  ENGINE_RETURN_IF_ERROR(
      connection.Exec("PRAGMA recursive_triggers = ON", "enabling cascades within a table"));
  return connection.Exec("PRAGMA synchronous = NORMAL", "setting synchronous mode");
}

// `name` is the path, or a file: URI for it; descriptions name `path`.
Result<std::unique_ptr<Connection>> OpenConnection(const std::string& path, const std::string& name,
                                                   int flags) {
  auto connection = Connection::Open(name, flags);
  if (!connection.ok()) {
    return Status::File("The database file " + Quoted(path) +
                        " cannot be opened: " + connection.status().description() + ".");
  }
  return connection;
}

// The description of the SQLite failure just met on `connection` while
// opening `path`.
Status OpenFailure(const std::string& path, Connection& connection) {
  const int code = sqlite3_errcode(connection.handle()) & 0xff;
  const std::string message = sqlite3_errmsg(connection.handle());
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Status::Error(StatusCode::busy,
                           "The database file " + Quoted(path) + " is locked by another process.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Status::File("The database file " + Quoted(path) + " is damaged: " + message + ".");
    default:
      return Status::File("The database file " + Quoted(path) + " cannot be read: " + message +
                          ".");
  }
}

// Our catalog: the application id, a catalog version we know, and a schema
// that SQLite can read. Answers the catalog version.
Result<std::int64_t> CheckCatalog(const std::string& path, Connection& connection) {
  auto applicationId = connection.QueryInteger("PRAGMA application_id");
  if (!applicationId.ok()) return OpenFailure(path, connection);
  if (*applicationId != catalog::kApplicationId) return NotOurs(path);
  auto version = connection.QueryInteger("PRAGMA user_version");
  if (!version.ok()) return OpenFailure(path, connection);
  if (*version > catalog::kCatalogVersion) return Newer(path, *version);
  if (*version < 1) {
    return Status::File("The database file " + Quoted(path) +
                        " is damaged: its catalog version is missing.");
  }
  auto objects = connection.QueryInteger("SELECT count(*) FROM sqlite_schema");
  if (!objects.ok()) return OpenFailure(path, connection);
  return *version;
}

// Another process holding a write lock keeps the file from being changed;
// waiting the busy timeout here reports that at once rather than at the
// first statement.
Status CheckNotLocked(const std::string& path, Connection& connection) {
  if (!connection.Exec("BEGIN IMMEDIATE").ok()) return OpenFailure(path, connection);
  connection.Rollback();
  return Status::Ok();
}

Status UseWal(const std::string& path, Connection& connection) {
  std::string mode;
  {
    auto statement = connection.PrepareUncached("PRAGMA journal_mode = WAL");
    if (!statement.ok()) return OpenFailure(path, connection);
    if (!statement->Step()) return OpenFailure(path, connection);
    mode = statement->Text(0);
  }
  if (strcasecmp(mode.c_str(), "wal") != 0) {
    return Status::File("The database file " + Quoted(path) +
                        " cannot use write-ahead journaling (journal mode " + mode + ").");
  }
  return Status::Ok();
}

// file: URI of the path, opened immutable (no locks, no side files).
std::string ImmutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // An absolute path gets an empty authority, so that "//x" stays a path.
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '?' || c == '#' || byte < 0x21 || byte >= 0x7F) {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Write-protected: the file itself, or its folder (where the journal goes).
bool IsWriteProtected(const std::string& path) {
  return access(path.c_str(), W_OK) != 0 || access(FolderOf(path).c_str(), W_OK) != 0;
}

Status RemoveSideFiles(const std::string& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::string side = path + suffix;
    if (unlink(side.c_str()) != 0 && errno != ENOENT) {
      return Status::File("The stale file " + Quoted(side) +
                          " cannot be removed: " + ErrnoText(errno) + ".");
    }
  }
  return Status::Ok();
}

}  // namespace

namespace {

Status AlreadyExists(const std::string& path) {
  return Status::File("The file " + Quoted(path) +
                      " already exists; a new database is not made over it.");
}

Status CannotCreate(const std::string& path, const std::string& why) {
  return Status::File("The database file " + Quoted(path) + " cannot be created: " + why);
}

// Writes a complete new database with an empty catalog into the empty file
// `draft` and closes it again.
Status WriteNewDatabase(const std::string& draft, const std::string& path,
                        const std::string& locale) {
  auto connection = OpenConnection(path, draft, SQLITE_OPEN_READWRITE);
  if (!connection.ok()) return connection.status();
  ENGINE_RETURN_IF_ERROR(ConfigureConnection(**connection, kDefaultBusyTimeoutMs));
  ENGINE_RETURN_IF_ERROR(UseWal(path, **connection));
  Connection& c = **connection;
  ENGINE_RETURN_IF_ERROR(c.Begin());
  Status filled = c.Exec("PRAGMA application_id = " + std::to_string(catalog::kApplicationId),
                         "marking the file");
  if (filled.ok()) {
    filled = c.Exec("PRAGMA user_version = " + std::to_string(catalog::kCatalogVersion),
                    "marking the catalog version");
  }
  if (filled.ok()) filled = catalog::CreateCatalog(c, locale);
  if (filled.ok()) filled = c.Commit();
  if (!filled.ok()) {
    c.Rollback();
    return CannotCreate(path, filled.description());
  }
  return CloseDatabaseFile(std::move(*connection));
}

// Gives the finished draft its own name; never replaces a file that another
// process made there in the meantime.
Status LinkIntoPlace(const std::string& draft, const std::string& path) {
  if (link(draft.c_str(), path.c_str()) == 0) return Status::Ok();
  if (errno == EEXIST) return AlreadyExists(path);
  // A filesystem without hard links: rename, still refusing to replace.
  if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return Status::Ok();
  }
  if (errno == EEXIST) return AlreadyExists(path);
  return CannotCreate(path, ErrnoText(errno) + ".");
}

}  // namespace

void RemoveStaleDrafts(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".new-";
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    pid_t owner = 0;
    const auto [end, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), owner);
    if (parsed != std::errc() || end == rest.data() || owner <= 0) continue;  // no process's
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;                      // still being made
    fs::remove(entry.path(), error);
  }
}

// The new database is made whole under a temporary name beside the path and
// only then given its name, so that a process killed while making it never
// leaves a half-made file at the path.
Result<OpenedFile> CreateDatabaseFile(const std::string& path, const std::string& locale) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) return AlreadyExists(path);
  ENGINE_RETURN_IF_ERROR(RemoveSideFiles(path));
  RemoveStaleDrafts(path);
  const std::string draft = path + ".new-" + std::to_string(getpid());
  (void)RemoveSideFiles(draft);
  unlink(draft.c_str());
  int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return CannotCreate(path, ErrnoText(errno) + ".");
  close(fd);

  Status made = WriteNewDatabase(draft, path, locale);
  if (made.ok()) made = LinkIntoPlace(draft, path);
  unlink(draft.c_str());
  (void)RemoveSideFiles(draft);
  if (!made.ok()) return made;

  auto connection = OpenConnection(path, path, SQLITE_OPEN_READWRITE);
  if (!connection.ok()) return connection.status();
  ENGINE_RETURN_IF_ERROR(ConfigureConnection(**connection, kDefaultBusyTimeoutMs));
  ENGINE_RETURN_IF_ERROR(UseWal(path, **connection));
  return OpenedFile{std::move(*connection), false};
}

Result<OpenedFile> OpenDatabaseFile(const std::string& path) {
  return OpenDatabaseFile(path, OpenOptions{});
}

Result<OpenedFile> OpenDatabaseFile(const std::string& path, const OpenOptions& options) {
  FileInfo info = sqlite::InspectFile(path);
  ENGINE_RETURN_IF_ERROR(sqlite::RefuseFileKind(path, info));
  ENGINE_RETURN_IF_ERROR(sqlite::CheckSqliteHeader(path, info));
  ENGINE_RETURN_IF_ERROR(CheckCatalogMarks(path, info));

  // A write-protected file is read as immutable when no log of unfinished
  // work lies beside it, so that reading it needs no side files (which a
  // write-protected folder could not hold). A file opened read-only on
  // request is opened for writing but refuses every change (query_only), so
  // that closing it still removes the side files.
  const bool writeProtected = IsWriteProtected(path);
  const bool readOnly = writeProtected || options.readOnly;
  std::string name = path;
  int flags = SQLITE_OPEN_READWRITE;
  if (writeProtected) {
    flags = SQLITE_OPEN_READONLY;
    if (!LogHoldsPages(path) && !fs::exists(path + "-journal")) {
      name = ImmutableUri(path);
      flags |= SQLITE_OPEN_URI;
    }
  }
  auto connection = OpenConnection(path, name, flags);
  if (!connection.ok()) return connection.status();
  if (Status configured = ConfigureConnection(**connection, options.busyTimeoutMs);
      !configured.ok()) {
    if (sqlite3_errcode((*connection)->handle()) != SQLITE_OK) {
      return OpenFailure(path, **connection);
    }
    return configured;  // the engine's own functions could not be registered
  }
  auto version = CheckCatalog(path, **connection);
  if (!version.ok()) return version.status();
  if (readOnly) {
    if (!writeProtected) {
      ENGINE_RETURN_IF_ERROR((*connection)->Exec("PRAGMA query_only = ON", "opening read-only"));
    }
  } else {
    ENGINE_RETURN_IF_ERROR(CheckNotLocked(path, **connection));
    ENGINE_RETURN_IF_ERROR(UseWal(path, **connection));
  }
  return OpenedFile{std::move(*connection), readOnly};
}

Result<OpenedFile> OpenTemporaryDatabase() {
  auto connection = Connection::Open("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!connection.ok()) {
    return Status::File(
        "A temporary database cannot be made: " + connection.status().description() + ".");
  }
  ENGINE_RETURN_IF_ERROR(ConfigureConnection(**connection, kDefaultBusyTimeoutMs));
  return OpenedFile{std::move(*connection), false};
}

Status LoadCatalog(Connection& connection, catalog::Catalog& catalog) {
  return catalog::ReadCatalog(connection, catalog);
}

// The last connection to close checkpoints the log into the file and removes
// the side files; a statement never stays open across Close, so closing
// commits nothing new.
Status CloseDatabaseFile(std::unique_ptr<Connection> connection) {
  if (connection == nullptr) return Status::Ok();
  connection->Rollback();
  connection->ClearCache();
  return Status::Ok();  // the Connection's destructor closes the handle
}

}  // namespace engine
