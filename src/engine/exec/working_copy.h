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
// The genuine file itself is never written.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/genuine/genuine_reader.h"
#include "engine/notice.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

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

  const std::string& path() const { return path_; }
  const std::string& schema() const { return schema_; }
  // The copy's catalog, as read back from its catalog tables.
  catalog::Catalog& catalog() { return catalog_; }
  const catalog::Catalog& catalog() const { return catalog_; }

  // The refusal of every change to the file, naming it and its kind
  // ("'x.mdb' is a Jet 4 file; Kelvra reads it but does not change it yet.").
  Status ChangeRefusal() const;

  // Writes the catalog again when the rollback of a statement took it away
  // (a copy made inside a statement that failed).
  Status KeepCatalog();

  // Copies the rows of `table`, a table of catalog() (or, for the copy in
  // "main", of the database's catalog), unless a statement already has;
  // the catalog tables need none. A table that cannot be read fails with a
  // description naming the file and the table, and nothing of it stays.
  Status Fill(const catalog::Table& table);

  // The notices not yet taken.
  std::vector<Notice> TakeNotices();

 private:
  WorkingCopy(sqlite::Connection& connection, std::string schema, std::string path)
      : connection_(connection), schema_(std::move(schema)), path_(std::move(path)) {}
  // Writes the catalog tables from the reader's schema; with
  // `receiveSchema`, takes the schema from the reader once the tables are
  // made (the reader was started, not opened).
  Status WriteCatalog(bool receiveSchema);
  bool TableMade(const catalog::Table& table);
  Status CopyRows(const catalog::Table& table, const genuine::Table& source);
  void CollectNotices();

  sqlite::Connection& connection_;
  std::string schema_;
  std::string path_;
  std::unique_ptr<genuine::GenuineReader> reader_;
  // The file's tables by their folded names (catalog::FoldName).
  std::map<std::string, const genuine::Table*, std::less<>> sources_;
  catalog::Catalog catalog_;
  std::vector<Notice> notices_;
};

}  // namespace engine::exec
