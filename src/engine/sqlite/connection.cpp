#include "engine/sqlite/connection.h"

#include <strings.h>

#include <optional>
#include <string_view>

namespace engine::sqlite {

namespace {

bool IsCatalogName(const char* name) {
  return name != nullptr && strncasecmp(name, "MSys", 4) == 0;
}

}  // namespace

int Connection::Authorize(void* self, int action, const char* a, const char* b, const char*,
                          const char*) {
  const auto* connection = static_cast<const Connection*>(self);
  if (connection->catalogWritable()) return SQLITE_OK;
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:  // a temporary MSys table would hide the real one
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_VIEW:  // catalog tables kept as views of the designs
      return IsCatalogName(a) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_ALTER_TABLE:  // a: the schema, b: the table
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:  // a: the index or trigger, b: its table
      return IsCatalogName(b) ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

void StartLibrary() {
  // No statistics of SQLite's memory use: nothing reads them, and keeping
  // them takes a global mutex on every allocation. Refused (and harmless)
  // when the library was started before.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // No page cache allocated in one block of 20 pages when a b-tree opens:
  // a schema statement has SQLite open a temporary b-tree for a page or
  // two, and its block of some 90 KiB, freed at the top of the heap when
  // the statement ended, went back to the system each time and was taken
  // again by the next statement (two brk calls and a score of page faults
  // per statement). Each page is allocated as it is needed instead.
  sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  sqlite3_initialize();
}

void StopLibrary() { sqlite3_shutdown(); }

Result<std::unique_ptr<Connection>> Connection::Open(const std::string& name, int flags) {
  sqlite3* db = nullptr;
  // The engine is used from one thread only: no mutex per connection.
  const int result = sqlite3_open_v2(name.c_str(), &db,
                                     flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    sqlite3_close_v2(db);
    return Status::File(std::move(message));
  }
  return std::make_unique<Connection>(db);
}

Connection::Connection(sqlite3* db) : db_(db) {
  sqlite3_set_authorizer(db_, &Connection::Authorize, this);
}

Connection::~Connection() {
  ClearCache();
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  sqlite3_close_v2(db_);
}

Status Connection::Exec(std::string_view sql, std::string_view what) {
  std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return LastError(what);
  }
  return Status::Ok();
}

Result<PreparedStatement> Connection::Prepare(std::string_view sql, std::string_view what) {
  // The key in storage kept from the last lookup: a statement prepared
  // again costs no allocation.
  lookupKey_.assign(sql);
  auto found = cache_.find(lookupKey_);
  if (found != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, found->second.lruPos);
    return PreparedStatement(*this, found->second.stmt, PreparedStatement::Ownership::cached, what);
  }
  std::string key(sql);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                         &stmt, nullptr) != SQLITE_OK) {
    return LastError("preparing a statement");
  }
  if (cache_.size() >= kCacheSize) {
    auto oldest = cache_.find(lru_.back());
    sqlite3_finalize(oldest->second.stmt);
    cache_.erase(oldest);
    lru_.pop_back();
  }
  lru_.push_front(key);
  cache_.emplace(std::move(key), Entry{stmt, lru_.begin()});
  return PreparedStatement(*this, stmt, PreparedStatement::Ownership::cached, what);
}

Result<PreparedStatement> Connection::PrepareUncached(std::string_view sql, std::string_view what) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);
    return LastError(what.empty() ? "preparing a statement" : what);
  }
  return PreparedStatement(*this, stmt, PreparedStatement::Ownership::owned, what);
}

Result<std::int64_t> Connection::QueryInteger(std::string_view sql) {
  auto statement = PrepareUncached(sql);
  if (!statement.ok()) return statement.status();
  const std::int64_t value = statement->Step() ? statement->Integer(0) : 0;
  ENGINE_RETURN_IF_ERROR(statement->stepStatus());
  return value;
}

void Connection::ClearCache() {
  for (auto& [sql, entry] : cache_) sqlite3_finalize(entry.stmt);
  cache_.clear();
  lru_.clear();
}

Status Connection::StepOnce(std::string_view sql, std::string_view what) {
  auto prepared = Prepare(sql, what);
  if (!prepared.ok()) return prepared.status();
  return prepared->Run();
}

Status Connection::StepKept(sqlite3_stmt*& kept, const char* sql, std::string_view what) {
  if (kept == nullptr &&
      sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK) {
    sqlite3_finalize(kept);
    kept = nullptr;
    return LastError("preparing a statement");
  }
  return PreparedStatement(*this, kept, PreparedStatement::Ownership::cached, what).Run();
}

Status Connection::Begin() { return StepKept(begin_, "BEGIN IMMEDIATE", "starting a transaction"); }

Status Connection::Commit() { return StepKept(commit_, "COMMIT", "committing"); }

void Connection::Rollback() {
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Status Connection::LastError(std::string_view what) const {
  return ErrorFor(sqlite3_errcode(db_), what);
}

namespace {

// SQLite's parser keeps a stack of 100 levels and its expression trees at
// most 1000 levels; a statement whose translation nests deeper is refused
// in the engine's own words, naming the limit it met.
std::optional<Status> TooComplexForSqlite(std::string_view message) {
  constexpr std::string_view kParserStack = "parser stack overflow";
  constexpr std::string_view kExpressionTree = "Expression tree is too large";
  if (message == kParserStack) {
    return Status::Syntax(
        "The statement is too complex: written out for the database file, its expressions and "
        "subqueries nest deeper than the 100 levels that the file's SQL parser takes; nest "
        "fewer of them in each other.");
  }
  if (message.substr(0, kExpressionTree.size()) == kExpressionTree) {
    return Status::Syntax(
        "The statement is too complex: written out for the database file, one of its "
        "expressions nests deeper than the 1000 levels that the file's SQL engine takes.");
  }
  return std::nullopt;
}

}  // namespace

Status Connection::ErrorFor(int sqliteCode, std::string_view what) const {
  std::string description = sqlite3_errmsg(db_);
  if (std::optional<Status> tooComplex = TooComplexForSqlite(description)) return *tooComplex;
  if (!what.empty()) description = std::string(what) + ": " + description;
  switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Status::Error(StatusCode::busy, description);
    case SQLITE_READONLY:
      return Status::Error(StatusCode::readOnly, description);
    case SQLITE_CONSTRAINT:
      return Status::Constraint(description);
    case SQLITE_AUTH:
      return Status::Semantic("The catalog tables cannot be changed.");
    case SQLITE_FULL:
      return Status::File(
          "The disk holding the database is full; nothing of the statement was "
          "kept (" +
          description + ").");
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
      return Status::File(description);
    default:
      return Status::Internal(description);
  }
}

}  // namespace engine::sqlite
