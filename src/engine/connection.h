// Connection: the engine's one SQLite connection to a database file, with a
// cache of prepared statements and the transaction of the statement running.
//
// Every Jet statement runs inside one transaction (Begin ... Commit, or
// Rollback on any failure), so a statement applies whole or not at all and is
// durable once Commit returns. Prepared statements are cached by their SQL
// text: statements of the same shape (their literals bound as parameters)
// pay SQLite's prepare once.
//
// The MSys catalog tables are guarded: an authorizer refuses every change to
// them (and to any table whose name begins with MSys) unless the change runs
// inside a CatalogWriteScope, which only the catalog's own code opens. So no
// translated statement can ever alter the catalog, whatever its text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/status.h"

namespace engine {

// A prepared statement borrowed from the Connection's cache. It is reset and
// its bindings cleared when the handle is destroyed; it must not outlive the
// Connection.
class CachedStatement {
 public:
  CachedStatement() = default;
  explicit CachedStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  CachedStatement(CachedStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  CachedStatement& operator=(CachedStatement&& other) noexcept;
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement();

  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  // Takes ownership of an open handle.
  explicit Connection(sqlite3* db);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs SQL text without results (schema changes, pragmas). Errors carry the
  // SQLite message, prefixed by `what` when not empty.
  Status Exec(std::string_view sql, std::string_view what = {});

  // A prepared statement for `sql`, from the cache when it was prepared before.
  Result<CachedStatement> Prepare(std::string_view sql);

  // Drops every cached statement (after a schema change).
  void ClearCache();

  // Transaction of one Jet statement.
  // Steps a cached statement without results once (BEGIN, COMMIT, ...).
  Status StepOnce(std::string_view sql, std::string_view what);

  Status Begin();
  Status Commit();
  void Rollback();
  bool InTransaction() const { return !sqlite3_get_autocommit(db_); }

  // The Status for the connection's last SQLite error.
  Status LastError(std::string_view what = {}) const;
  // The Status for a SQLite result code, with the connection's last message.
  Status ErrorFor(int sqliteCode, std::string_view what = {}) const;

  // True while a CatalogWriteScope is open on this connection.
  bool catalogWritable() const { return catalogWriteDepth_ > 0; }

 private:
  friend class CatalogWriteScope;
  static int Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                       const char* trigger);

  sqlite3* db_;
  int catalogWriteDepth_ = 0;
  // Keyed by SQL text; the cache holds at most kCacheSize statements, the
  // least recently used one leaving first.
  static constexpr std::size_t kCacheSize = 64;
  std::list<std::string> lru_;
  struct Entry {
    sqlite3_stmt* stmt;
    std::list<std::string>::iterator lruPos;
  };
  std::unordered_map<std::string, Entry> cache_;
};

// While it lives, statements prepared and run on the connection may change
// the catalog tables. Scopes nest.
class CatalogWriteScope {
 public:
  explicit CatalogWriteScope(Connection& connection) : connection_(connection) {
    ++connection_.catalogWriteDepth_;
  }
  ~CatalogWriteScope() { --connection_.catalogWriteDepth_; }
  CatalogWriteScope(const CatalogWriteScope&) = delete;
  CatalogWriteScope& operator=(const CatalogWriteScope&) = delete;

 private:
  Connection& connection_;
};

}  // namespace engine
