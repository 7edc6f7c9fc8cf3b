#include "engine/database_file.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/catalog/catalog_store.h"
#include "engine/functions/registry.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string ErrnoText(int error) { return std::strerror(error); }

// ---- What kind of file a path holds ------------------------------------------

enum class FileKind { missing, unreadable, directory, special, empty, jet, ace, sqlite, other };

struct FileInfo {
  FileKind kind = FileKind::other;
  int error = 0;           // errno for unreadable
  std::uint64_t size = 0;  // bytes
  std::array<unsigned char, 100> header{};
  std::size_t headerSize = 0;
};

constexpr char kSqliteMagic[] = "SQLite format 3";  // followed by a NUL byte
constexpr std::size_t kJetSignatureOffset = 4;
constexpr std::size_t kJetVersionOffset = 0x14;

bool HeaderHas(const FileInfo& info, std::size_t offset, const char* text) {
  std::size_t length = std::strlen(text);
  return info.headerSize >= offset + length &&
         std::memcmp(info.header.data() + offset, text, length) == 0;
}

FileInfo InspectFile(const std::string& path) {
  FileInfo info;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    info.error = errno;
    info.kind = errno == ENOENT || errno == ENOTDIR ? FileKind::missing : FileKind::unreadable;
    return info;
  }
  if (S_ISDIR(status.st_mode)) {
    info.kind = FileKind::directory;
    return info;
  }
  if (!S_ISREG(status.st_mode)) {
    info.kind = FileKind::special;
    return info;
  }
  info.size = static_cast<std::uint64_t>(status.st_size);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    info.error = errno;
    info.kind = FileKind::unreadable;
    return info;
  }
  ssize_t got = read(fd, info.header.data(), info.header.size());
  int readError = errno;
  close(fd);
  if (got < 0) {
    info.error = readError;
    info.kind = FileKind::unreadable;
    return info;
  }
  info.headerSize = static_cast<std::size_t>(got);
  if (info.headerSize == 0) {
    info.kind = FileKind::empty;
  } else if (HeaderHas(info, kJetSignatureOffset, "Standard Jet DB")) {
    info.kind = FileKind::jet;
  } else if (HeaderHas(info, kJetSignatureOffset, "Standard ACE DB")) {
    info.kind = FileKind::ace;
  } else if (info.headerSize >= sizeof kSqliteMagic &&
             std::memcmp(info.header.data(), kSqliteMagic, sizeof kSqliteMagic) == 0) {
    info.kind = FileKind::sqlite;
  }
  return info;
}

// "Jet 4", "ACE 12", ... from the version byte of a genuine file.
std::string GenuineVersion(const FileInfo& info) {
  if (info.headerSize <= kJetVersionOffset) return info.kind == FileKind::jet ? "Jet" : "ACE";
  const int code = info.header[kJetVersionOffset];
  if (info.kind == FileKind::jet) {
    if (code == 0) return "Jet 3";
    if (code == 1) return "Jet 4";
    return "Jet (version code " + std::to_string(code) + ")";
  }
  switch (code) {
    case 2:
      return "ACE 12";
    case 3:
      return "ACE 14";
    case 5:
      return "ACE 16";
    case 6:
      return "ACE 17";
    default:
      return "ACE (version code " + std::to_string(code) + ")";
  }
}

std::uint32_t BigEndian(const FileInfo& info, std::size_t offset, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | info.header[offset + i];
  return value;
}

// True when a write-ahead log beside the file holds frames not yet in it.
bool LogHoldsPages(const std::string& path) {
  std::error_code ignored;
  const auto size = std::filesystem::file_size(path + "-wal", ignored);
  return !ignored && size > 0;
}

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

// A SQLite header whose file is shorter than the pages it claims, or whose
// size is no whole number of pages, belongs to a damaged (truncated) file.
Status CheckSqliteHeader(const std::string& path, const FileInfo& info) {
  if (info.headerSize < info.header.size()) {
    return Status::File("The database file " + Quoted(path) +
                        " is damaged: it is shorter than its own header.");
  }
  std::uint32_t pageSize = BigEndian(info, 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
    return Status::File("The database file " + Quoted(path) +
                        " is damaged: its header names no valid page size.");
  }
  if (info.size % pageSize != 0) {
    return Status::File("The database file " + Quoted(path) +
                        " is damaged: its size is not a whole number of pages.");
  }
  const bool countValid = BigEndian(info, 24, 4) == BigEndian(info, 92, 4);
  const std::uint64_t pages = BigEndian(info, 28, 4);
  // While a write-ahead log holds frames (a checkpoint that could not finish,
  // on a full disk say), the file may be shorter than its header claims: the
  // log holds the rest, and SQLite's own checks judge the pair.
  if (countValid && !LogHoldsPages(path) && pages * pageSize > info.size) {
    return Status::File("The database file " + Quoted(path) + " is damaged: it holds " +
                        std::to_string(info.size / pageSize) + " of its " + std::to_string(pages) +
                        " pages (it was cut short).");
  }
  return Status::Ok();
}

// The marks of our catalog in the header (application id at offset 68, the
// catalog version at offset 60), read before SQLite opens the file, so that
// SQLite never touches (say, rolls back a journal of) a file that is not
// ours. A log beside the file may hold a newer header; SQLite then judges.
Status CheckCatalogMarks(const std::string& path, const FileInfo& info) {
  if (LogHoldsPages(path)) return Status::Ok();
  if (static_cast<std::int32_t>(BigEndian(info, 68, 4)) != catalog::kApplicationId) {
    return NotOurs(path);
  }
  const std::uint32_t version = BigEndian(info, 60, 4);
  if (version > static_cast<std::uint32_t>(catalog::kCatalogVersion)) {
    return Newer(path, version);
  }
  return Status::Ok();
}

// The refusal for every kind of file that is not one of ours.
Status RefuseFileKind(const std::string& path, const FileInfo& info) {
  switch (info.kind) {
    case FileKind::missing:
      return Status::File("The database file " + Quoted(path) + " does not exist.");
    case FileKind::unreadable:
      return Status::File("The database file " + Quoted(path) +
                          " cannot be read: " + ErrnoText(info.error) + ".");
    case FileKind::directory:
      return Status::File(Quoted(path) + " is a folder, not a database file.");
    case FileKind::special:
      return Status::File(Quoted(path) + " is not a regular file, so it is no database file.");
    case FileKind::empty:
      return Status::File("The file " + Quoted(path) + " is empty; it is not a database file.");
    case FileKind::jet:
    case FileKind::ace:
      return Status::File(Quoted(path) + " is a genuine " + GenuineVersion(info) +
                          " database file; only database files made by this program can be "
                          "opened.");
    case FileKind::other:
      return Status::File("The file " + Quoted(path) + " is not a database file.");
    case FileKind::sqlite:
      break;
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
  return connection.Exec("PRAGMA synchronous = NORMAL", "setting synchronous mode");
}

// `name` is the path, or a file: URI for it; descriptions name `path`.
Result<std::unique_ptr<Connection>> OpenConnection(const std::string& path, const std::string& name,
                                                   int flags) {
  sqlite3* db = nullptr;
  // The engine is used from one thread only: no mutex per connection.
  int result = sqlite3_open_v2(name.c_str(), &db,
                               flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    sqlite3_close_v2(db);
    return Status::File("The database file " + Quoted(path) + " cannot be opened: " + message +
                        ".");
  }
  return std::make_unique<Connection>(db);
}

// One integer from a pragma or query.
Result<std::int64_t> QueryInteger(Connection& connection, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.handle(), sql, -1, &statement, nullptr) != SQLITE_OK) {
    return connection.LastError();
  }
  int result = sqlite3_step(statement);
  std::int64_t value = result == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (result != SQLITE_ROW && result != SQLITE_DONE) return connection.LastError();
  return value;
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
// that SQLite can read.
Status CheckCatalog(const std::string& path, Connection& connection) {
  auto applicationId = QueryInteger(connection, "PRAGMA application_id");
  if (!applicationId.ok()) return OpenFailure(path, connection);
  if (*applicationId != catalog::kApplicationId) return NotOurs(path);
  auto version = QueryInteger(connection, "PRAGMA user_version");
  if (!version.ok()) return OpenFailure(path, connection);
  if (*version > catalog::kCatalogVersion) return Newer(path, *version);
  if (*version < 1) {
    return Status::File("The database file " + Quoted(path) +
                        " is damaged: its catalog version is missing.");
  }
  auto objects = QueryInteger(connection, "SELECT count(*) FROM sqlite_schema");
  if (!objects.ok()) return OpenFailure(path, connection);
  return Status::Ok();
}

// Another process holding a write lock keeps the file from being changed;
// waiting the busy timeout here reports that at once rather than at the
// first statement.
Status CheckNotLocked(const std::string& path, Connection& connection) {
  if (sqlite3_exec(connection.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return OpenFailure(path, connection);
  }
  sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  return Status::Ok();
}

Status UseWal(const std::string& path, Connection& connection) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection.handle(), "PRAGMA journal_mode = WAL", -1, &statement,
                         nullptr) != SQLITE_OK) {
    return OpenFailure(path, connection);
  }
  int result = sqlite3_step(statement);
  std::string mode;
  if (result == SQLITE_ROW) {
    mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  if (result != SQLITE_ROW) return OpenFailure(path, connection);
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

// Removes the drafts of `path` that processes killed while making them left
// behind (path.new-<pid> whose process is gone).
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
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || rest.empty()) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(rest.substr(0, digits)));
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // still being made
    fs::remove(entry.path(), error);
  }
}

}  // namespace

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
  FileInfo info = InspectFile(path);
  ENGINE_RETURN_IF_ERROR(RefuseFileKind(path, info));
  ENGINE_RETURN_IF_ERROR(CheckSqliteHeader(path, info));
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
  ENGINE_RETURN_IF_ERROR(CheckCatalog(path, **connection));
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
