// Connection: one SQLite connection of the engine, with a cache of prepared
// statements and the transaction of the statement running.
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

#include "engine/sqlite/prepared_statement.h"
#include "engine/status.h"

namespace engine::sqlite {

// SQLite's start and end for the process (sqlite3_initialize and
// sqlite3_shutdown): before the first connection opens, after the last one
// has closed.
void StartLibrary();
void StopLibrary();

class Connection {
 public:
  // Opens `name` (a path, or a file: URI with SQLITE_OPEN_URI among `flags`)
  // for the engine's single thread. A failure is a fileError whose
  // description is SQLite's message alone, for the caller to set in a
  // sentence that names the file.
  static Result<std::unique_ptr<Connection>> Open(const std::string& name, int flags);

  // Takes ownership of an open handle.
  explicit Connection(sqlite3* db);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs SQL text without results (schema changes, pragmas). Errors carry the
  // SQLite message, prefixed by `what` when not empty.
  Status Exec(std::string_view sql, std::string_view what = {});

  // A prepared statement for `sql`, from the cache when it was prepared
  // before. Two handles on one SQL text must not be used at once. `what` (a
  // literal) names the work in descriptions of its failures ("saving a
  // counter").
  Result<PreparedStatement> Prepare(std::string_view sql, std::string_view what = {});
  // A statement of its own, finalized with its handle: for statements that
  // stay open while others run (a cursor's) or that name an attached schema
  // which may go away.
  Result<PreparedStatement> PrepareUncached(std::string_view sql, std::string_view what = {});

  // The integer in the first column of the first row of `sql` (0 when there
  // is no row).
  Result<std::int64_t> QueryInteger(std::string_view sql);

  // Drops every cached statement (around the rebuild of a table, after a
  // make-table query, and at close; BEGIN and COMMIT, which hold no table,
  // stay prepared until the connection closes). A schema change alone needs no
  // clearing: SQLite prepares a cached statement again when its schema has
  // changed.
  void ClearCache();

  // Transaction of one Jet statement.
  // Runs a cached statement without results (BEGIN, COMMIT, ...).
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

  // Runs `sql`, prepared into `kept` on its first use.
  Status StepKept(sqlite3_stmt*& kept, const char* sql, std::string_view what);

  sqlite3* db_;
  int catalogWriteDepth_ = 0;
  // Every statement of a script begins and commits: these two skip the
  // cache's lookup.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  // Keyed by SQL text; the cache holds at most kCacheSize statements, the
  // least recently used one leaving first.
  static constexpr std::size_t kCacheSize = 64;
  std::list<std::string> lru_;
  struct Entry {
    sqlite3_stmt* stmt;
    std::list<std::string>::iterator lruPos;
  };
  std::unordered_map<std::string, Entry> cache_;
  std::string lookupKey_;  // Prepare's key, in storage kept from call to call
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

}  // namespace engine::sqlite
