// WorkingCopy: a genuine Jet or ACE file as the engine reads it: a database
// of ours, held in a private temporary SQLite database of the connection
// (its "main" when the connection was opened on no file name, or a schema
// attached as ''), that holds the file's catalog from the start and each
// table's rows from the first statement that uses the table. So a large file
// opens in the time of its catalog, and every query runs over it as over a
// file of ours.
//
// SQLite unlinks a private temporary database, and its rollback journal, the
// moment it creates them: they have no name in the file system, so a run
// that is killed leaves nothing behind, and closing the connection frees
// them. Pages beyond the connection's cache go to that unnamed file, so
// memory stays flat however large the tables.
//
// A table is copied once: its SQLite table and rows are made in one
// savepoint, and the SQLite table's presence says that it was. A statement
// that fails and rolls back the savepoint's transaction leaves the table
// unmade, and the next statement that uses it copies it again; a catalog
// that a rollback took away is written again the same way (KeepCatalog).
//
// The copy of the database's own file may be changed, when the file can be
// written back (ChangeRefusal is Ok): statements change the copy, and the
// database writes the whole file from it when the run ends. A table is made
// ready for a change first (MakeChangeable): a copy made only to be read has
// no index and no relation of its own. The file itself is never written
// here; the copy of a file named by IN "file" is never changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/genuine/genuine_reader.h"
#include "engine/notice.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

// The SQLite table of a copied table: every field, in its storage class, and
// no field NOT NULL (a file may hold Null where a later Required property
// forbids it; the engine refuses a new Null in a required field itself).
// Copied to be read, it has no index of its own but the rowid of a LONG
// primary key: the catalog keeps the file's indexes for the questions the
// handlers ask, and a query over the copy scans it (SQLite makes a passing
// index for a join where one pays); making every index of a large table
// would cost more than most runs of a script gain. MakeChangeable adds the
// indexes and relations when a statement is to change the table.
catalog::Table CopiedShape(const catalog::Table& table);

class WorkingCopy {
 public:
  // Takes the schema of a genuine file from `reader` (started with
  // GenuineReader::Start, its schema not yet received) and writes its
  // catalog into the SQLite schema `schema` of `connection`: the user's
  // tables with their fields, types, sizes, required fields, COUNTER fields
  // and indexes, the relations with their flags, and the saved queries as
  // stored queries. What cannot be used becomes a notice (TakeNotices). A
  // file that cannot be read fails with the reader's description, which
  // names it. The connection must outlive the copy.
  static Result<std::unique_ptr<WorkingCopy>> Make(sqlite::Connection& connection,
                                                   std::string schema,
                                                   std::unique_ptr<genuine::GenuineReader> reader);
  // The copy of a genuine Jet 4 file that does not exist yet, in "main": an
  // empty catalog of the General sort order; `path` is where the database
  // will write it.
  static Result<std::unique_ptr<WorkingCopy>> MakeNew(sqlite::Connection& connection,
                                                      const std::string& path);

  const std::string& path() const { return path_; }
  const std::string& schema() const { return schema_; }
  // The copy's catalog, as read back from its catalog tables.
  catalog::Catalog& catalog() { return catalog_; }
  const catalog::Catalog& catalog() const { return catalog_; }
  // The reader of the file; nullptr for a copy made by MakeNew.
  genuine::GenuineReader* reader() { return reader_.get(); }
  const genuine::GenuineReader* reader() const { return reader_.get(); }

  // Ok when the copy may be changed; else the refusal of every change,
  // naming the file and why. A copy refuses changes until the database
  // allows them (SetChangeRefusal): the copy of a file named by IN "file"
  // always refuses them.
  Status ChangeRefusal() const { return refusal_; }
  void SetChangeRefusal(Status refusal) { refusal_ = std::move(refusal); }

  // Writes the catalog again when the rollback of a statement took it away
  // (a copy made inside a statement that failed).
  Status KeepCatalog();

  // Copies the rows of `table`, a table of catalog() (or, for the copy in
  // "main", of the database's catalog), unless a statement already has;
  // the catalog tables need none. A table that cannot be read fails with a
  // description naming the file and the table, and nothing of it stays.
  Status Fill(const catalog::Table& table);

  // Makes `table` of `catalog` (the database's catalog; the copy is "main")
  // ready to be changed, and with it every table that an enforced relation
  // joins to it, whose records a change is checked against or cascades to:
  // each is copied, has a SQLite index for each of its indexes (so unique
  // ones refuse duplicates) and a FOREIGN KEY clause for each enforced
  // relation from it. Runs inside the statement's transaction; a failure
  // (a file's records that break an index or a relation, say) fails the
  // statement and its rollback undoes it all. Tables made ready are
  // remembered until ForgetReadyTables.
  Status MakeChangeable(const catalog::Catalog& catalog, const catalog::Table& table);
  // After any rollback: what was made ready may have been undone.
  void ForgetReadyTables() { ready_.clear(); }
  std::size_t ReadyTables() const { return ready_.size(); }

  // Whether the rows of `table` are in the copy (copied, or made by a
  // statement); a table of the file that is not has rows only in the file.
  bool TableMade(const catalog::Table& table);
  // The file's table that `table` of the copy's catalog (or, for the copy in
  // "main", of the database's catalog) was copied from, told by its catalog
  // id: nullptr for a table that a statement made.
  const genuine::Table* SourceOf(const catalog::Table& table) const;

  // The notices not yet taken.
  std::vector<Notice> TakeNotices();

 private:
  WorkingCopy(sqlite::Connection& connection, std::string schema, std::string path)
      : connection_(connection), schema_(std::move(schema)), path_(std::move(path)) {}
  // Writes the catalog tables from the reader's schema; with
  // `receiveSchema`, takes the schema from the reader once the tables are
  // made (the reader was started, not opened).
  Status WriteCatalog(bool receiveSchema);
  void FindSources();
  Status CopyRows(const catalog::Table& table, const genuine::Table& source);
  void CollectNotices();
  Status AddMissingIndexes(const catalog::Table& table);
  Result<bool> LacksForeignKeys(const catalog::Table& table, const catalog::Catalog& catalog);

  sqlite::Connection& connection_;
  std::string schema_;
  std::string path_;
  std::unique_ptr<genuine::GenuineReader> reader_;
  // The file's tables by the catalog ids of their copies.
  std::map<std::int64_t, const genuine::Table*> sources_;
  catalog::Catalog catalog_;
  std::vector<Notice> notices_;
  Status refusal_;
  std::set<std::int64_t> ready_;  // catalog ids of the tables made ready for changes
};

}  // namespace engine::exec
