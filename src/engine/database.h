// Database: one open database file, and the whole API of the engine.
//
// Usage: Create or Open a file, then Execute statements (each applies whole or
// not at all and is committed before Execute returns), open query cursors,
// store and delete stored queries, and ask the catalog whether objects exist.
// Every call answers with a Status or Result; nothing throws. One Database
// object per open file; a Database must outlive the cursors it opened. A
// Database and its cursors belong to one thread.
//
// The file is one of ours, or a genuine Jet or ACE file (.mdb, .accdb),
// which is read through a working copy (exec/working_copy.h). A genuine Jet
// 4 file that the Jet 4 writer can carry whole may change: statements change
// the copy, each applying whole or not at all as always, and Save writes the
// whole file back once, when the run ends (genuine_save.h). Every other
// genuine file opens read-only. What such a file holds that cannot be used
// is told by notices (TakeNotices).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/cursor.h"
#include "engine/exec/session.h"
#include "engine/exec/working_copies.h"
#include "engine/insert_shapes.h"
#include "engine/notice.h"
#include "engine/sql/ast.h"
#include "engine/sqlite/connection.h"
#include "engine/statement_summary.h"
#include "engine/status.h"

namespace engine {

// The locale string of Jet's General sort order and code page 1252, with
// which every new database of the program is made.
inline constexpr const char* kGeneralLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// The engine's start and end for the process: StartEngine before the first
// Database is made, StopEngine after the last one is destroyed.
void StartEngine();
void StopEngine();

class Database {
 public:
  // Makes a new database file; fails if `path` exists. `locale` is the Jet
  // locale string (kGeneralLocale, say), kept in the catalog.
  static Result<std::unique_ptr<Database>> Create(const std::string& path,
                                                  const std::string& locale);
  // Opens an existing database file; never creates one. A write-protected
  // file opens read-only, and so does every file when `readOnly` is set. A
  // genuine file that may not change (genuine_change_refusal.h) opens
  // read-only too: every change is refused with a description naming the
  // file and why.
  static Result<std::unique_ptr<Database>> Open(const std::string& path, bool readOnly = false);
  // Makes a new genuine Jet 4 database that answers to `path` and lives in
  // a working copy until Save writes it there as a whole file: nothing at
  // `path` is touched before, and whatever it holds then is replaced.
  static Result<std::unique_ptr<Database>> CreateGenuine(const std::string& path);
  // Makes a new database that answers to `path` (in descriptions, and for an
  // IN "file" that names it) but lives in a draft file beside it, removed
  // when the database closes: nothing at `path` is touched. For a run that
  // only checks its script.
  static Result<std::unique_ptr<Database>> CreateDraft(const std::string& path,
                                                       const std::string& locale);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Closes the file; leaves no side files behind. Further calls fail. A
  // genuine file's changes that Save did not write are dropped.
  Status Close();
  // Writes a genuine database back as a whole Jet 4 file when a statement
  // changed it (and a committed one, under the run's transaction) or it was
  // made by CreateGenuine; does nothing for a file of ours, whose statements
  // committed as they ran. Ok when there was nothing to write. After a save
  // the database is only to be closed: the file it read has been replaced.
  // A failure leaves the file as it was and names it.
  Status Save();
  // A genuine file, read through its working copy.
  bool IsGenuine() const { return copies_ != nullptr && copies_->main() != nullptr; }
  bool IsOpen() const { return connection_ != nullptr; }
  bool IsReadOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }

  // The run's transaction. From BeginRunTransaction on, every change runs as
  // a savepoint inside one transaction that begins with the first change: a
  // statement that fails still changes nothing (its catalog changes
  // included), and nothing reaches the file until EndRunTransaction(true)
  // commits it all. EndRunTransaction(false), or closing, rolls it all back.
  Status BeginRunTransaction();
  Status EndRunTransaction(bool commit);
  bool InRunTransaction() const { return runTransaction_; }
  // Reads the catalog again as this connection sees the file.
  Status ReloadCatalog();
  // Leaves the database as closing and opening its file again would, while
  // the connection stays open: the catalog is read again only when another
  // connection has changed the file since this one last looked (this
  // connection's own statements keep it up to date), and @@IDENTITY starts
  // again from 0 as on a new connection, except inside the run's
  // transaction, which a reopen leaves running.
  Status Refresh();

  // Runs one Jet statement (no ';'); answers the records affected (0 for a
  // schema statement). A SELECT is refused: it is opened with OpenQuery.
  Result<std::int64_t> Execute(std::string_view sql);
  // Opens a cursor on a SELECT, TRANSFORM or stored query text.
  Result<std::unique_ptr<Cursor>> OpenQuery(std::string_view sql);
  // The kind of a statement text and the objects it names, from its first
  // words; for EXECUTE name, that of the procedure's stored statement.
  StatementSummary Summarize(std::string_view sql) const;
  // Stores a query under `name` after checking it against the schema.
  Status CreateQuery(std::string_view name, std::string_view sql);
  Status DeleteQuery(std::string_view name);

  bool TableExists(std::string_view name) const;
  bool QueryExists(std::string_view name) const;
  bool RelationExists(std::string_view name) const;
  bool IndexExists(std::string_view name) const;  // an index of that name in any table

  // What the genuine files read so far hold that cannot be used (a saved
  // query, a field's values), each told once: the notices of the database's
  // own file after Open, and of each file that IN "file" names after the
  // first call that named it.
  std::vector<Notice> TakeNotices();

  const catalog::Catalog& catalog() const { return catalog_; }
  // Changes whenever the catalog may have changed (a schema statement, a
  // stored query, a reading of the catalog): while it stays the same, so do
  // the answers of TableExists and the other lookups.
  std::uint64_t catalogVersion() const { return catalogVersion_; }

  // For the engine's own parts (the statement runners) and their tests.
  sqlite::Connection& connection() { return *connection_; }
  catalog::Catalog& mutableCatalog() { return catalog_; }
  exec::Session session() {
    return {*connection_, catalog_, path_, readOnly_, &lastCounter_, copies_.get()};
  }

 private:
  Database(std::string path, std::unique_ptr<sqlite::Connection> connection, bool readOnly);
  Status NotOpen() const;
  Status ReadOnly() const;
  // Reads the catalog of a file just opened; a failure means a damaged file.
  static Result<std::unique_ptr<Database>> Adopt(const std::string& path,
                                                 std::unique_ptr<sqlite::Connection> connection,
                                                 bool readOnly);
  // Opens a genuine file through the working copy of it made in a private
  // temporary database.
  static Result<std::unique_ptr<Database>> OpenGenuine(const std::string& path, bool readOnly);
  // The genuine file's copy may change (its ChangeRefusal is Ok).
  exec::WorkingCopy* ChangeableCopy();
  // After a change to a genuine file's copy: the file could still be
  // written back whole (a name, a limit or a saved query of the new schema
  // that the Jet 4 file cannot hold fails the statement).
  Status CheckWritable();
  // A statement that changed something has committed (or, in the run's
  // transaction, has been kept until the run ends).
  void NoteChange();
  // The catalog in memory may have changed: the plans of statement shapes,
  // which hold its entries, are forgotten.
  void CatalogChanged();
  // Memory agrees with the file again after a rollback.
  void AfterRollback();
  // Begins a statement's own transaction, or its savepoint inside the run's
  // transaction; a file that stays locked is described as such.
  Status BeginStatement();
  Status UpgradeOnWrite();
  // Execute of a parsed statement; `values` for a procedure's parameters.
  Result<std::int64_t> ExecuteStatement(ast::Statement statement, const std::vector<Value>* values);
  // Ends what BeginStatement began: commits or releases it when `keep`, else
  // rolls it back and reloads the catalog. Answers a commit that failed.
  Status EndStatement(bool keep);
  // Runs `body` in one transaction; on failure rolls back and reloads the
  // catalog so that memory and file agree again.
  template <typename Body>
  auto InTransaction(Body body) -> decltype(body());
  // Reads the catalog from the file and notes the file's data version.
  Status ReadCatalogNow();
  // Reads the catalog again when another connection has committed since it
  // was last read.
  Status ReadCatalogIfChanged();
  // Notes the file's data version: the catalog in memory is the file's.
  Status NoteCatalogCurrent();

  std::string path_;
  std::unique_ptr<sqlite::Connection> connection_;
  bool readOnly_ = false;
  bool runTransaction_ = false;
  std::string draftFile_;  // removed at Close (CreateDraft)
  catalog::Catalog catalog_;
  std::int64_t lastCounter_ = 0;  // @@IDENTITY (see exec::Session)
  // A genuine file's copy holds changes that Save has to write: committed
  // ones, and ones of the run's transaction that its commit keeps.
  bool changed_ = false;
  bool runChanged_ = false;
  bool newGenuineFile_ = false;  // made by CreateGenuine: written even unchanged
  // PRAGMA data_version when the catalog was last read or found current: it
  // changes when another connection commits to the file.
  std::int64_t catalogDataVersion_ = 0;
  // The working copies of the genuine files this connection reads: its own
  // file, when genuine, and those named by IN "file".
  std::unique_ptr<exec::WorkingCopies> copies_;
  // The INSERT statements of one shape that run without being parsed, and
  // the values of the one that runs.
  InsertShapes insertShapes_;
  std::uint64_t catalogVersion_ = 0;
  std::vector<Value> shapeValues_;
};

}  // namespace engine
