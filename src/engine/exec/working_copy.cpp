#include "engine/exec/working_copy.h"

#include <utility>

#include "engine/catalog/catalog_store.h"
#include "engine/catalog/sqlite_names.h"
#include "engine/exec/batched_insert.h"
#include "engine/exec/schema_rules.h"
#include "engine/exec/table_sql.h"
#include "engine/genuine_change_refusal.h"
#include "engine/sql/parser.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/values/conversion.h"

namespace engine::exec {

using sqlite::Connection;
using sqlite::QuoteIdentifier;

namespace {

std::string Quote(std::string_view name) { return "'" + std::string(name) + "'"; }

// Runs `body` in a savepoint of its own: its own transaction outside one,
// nested inside a statement's. A failure undoes what it did.
template <typename Body>
Status InSavepoint(Connection& connection, Body body) {
  ENGINE_RETURN_IF_ERROR(connection.StepOnce("SAVEPOINT working_copy", "copying a genuine file"));
  Status done = body();
  if (done.ok()) done = connection.StepOnce("RELEASE working_copy", "copying a genuine file");
  if (!done.ok()) {
    (void)connection.StepOnce("ROLLBACK TO working_copy", "");
    (void)connection.StepOnce("RELEASE working_copy", "");
  }
  return done;
}

// ---- The genuine schema as our catalog --------------------------------------

catalog::Column CatalogColumn(const genuine::Column& source) {
  catalog::Column column;
  column.name = source.name;
  column.sqliteName = catalog::SqliteColumnName(source.name);
  // A DECIMAL column's values come as their exact text; the copy keeps them
  // as DECIMAL(precision, scale).
  column.type = source.decimal ? JetType::jetDecimal : source.type;
  if (source.decimal) {
    column.precision = source.precision;
    column.scale = source.scale;
  }
  column.counter = source.counter;
  const bool sized = column.type == JetType::jetText || column.type == JetType::jetBinary;
  column.size = sized ? source.size : 0;
  column.notNull = source.required;
  return column;
}

catalog::Index CatalogIndex(const catalog::Table& table, const genuine::Index& source) {
  catalog::Index index;
  index.name = source.name;
  index.sqliteName = catalog::SqliteIndexName(table.sqliteName, source.name);
  for (const genuine::IndexColumn& column : source.columns) {
    index.columns.push_back({column.name, column.descending});
  }
  index.primary = source.primary;
  index.unique = source.unique;
  index.disallowNull = source.required;
  index.ignoreNulls = source.ignoreNulls;
  index.foreign = source.foreign;
  return index;
}

catalog::Table CatalogTable(const genuine::Table& source) {
  catalog::Table table;
  table.name = source.name;
  table.sqliteName = catalog::SqliteTableName(source.name);
  table.nextCounter = source.nextCounter;
  for (const genuine::Column& column : source.columns) {
    table.columns.push_back(CatalogColumn(column));
  }
  for (const genuine::Index& index : source.indexes) {
    if (table.FindIndex(index.name) == nullptr) table.indexes.push_back(CatalogIndex(table, index));
  }
  return table;
}

catalog::Relation CatalogRelation(const genuine::Relation& source) {
  catalog::Relation relation;
  relation.name = source.name;
  relation.table = source.table;
  relation.columns = source.columns;
  relation.referencedTable = source.referencedTable;
  relation.referencedColumns = source.referencedColumns;
  relation.enforced = source.enforced;
  relation.cascadeUpdate = source.cascadeUpdate;
  relation.cascadeDelete = source.cascadeDelete;
  relation.cascadeNull = source.cascadeNull;
  return relation;
}

// The locale of the copy: the General sort order and the file's code page.
std::string LocaleOf(int codePage) {
  return ";LANGID=0x0409;CP=" + std::to_string(codePage) + ";COUNTRY=0";
}

// ---- The SQLite table of a copied table ---------------------------------------

// The refusal of a change to a genuine file that a statement names with
// IN "file": only the database's own file is written back, and only a Jet 4
// file at that.
Status RefusedThroughIn(const std::string& path, genuine::FileVersion version) {
  if (version != genuine::FileVersion::jet4) return GenuineVersionRefusal(path, version);
  return Status::Error(StatusCode::readOnly,
                       Quote(path) +
                           " is a Jet 4 file named with IN; Kelvra changes a genuine file only "
                           "when it is the database that the script runs against.");
}

}  // namespace

Result<std::unique_ptr<WorkingCopy>> WorkingCopy::Make(
    Connection& connection, std::string schema, std::unique_ptr<genuine::GenuineReader> reader) {
  std::unique_ptr<WorkingCopy> copy(new WorkingCopy(connection, std::move(schema), reader->path()));
  copy->reader_ = std::move(reader);
  ENGINE_RETURN_IF_ERROR(copy->WriteCatalog(true));
  copy->refusal_ = RefusedThroughIn(copy->path_, copy->reader_->schema().version);
  copy->FindSources();
  copy->CollectNotices();
  return copy;
}

Result<std::unique_ptr<WorkingCopy>> WorkingCopy::MakeNew(Connection& connection,
                                                          const std::string& path) {
  std::unique_ptr<WorkingCopy> copy(new WorkingCopy(connection, "main", path));
  Status made = InSavepoint(
      connection, [&] { return catalog::CreateCatalog(connection, LocaleOf(1252), "main"); });
  if (made.ok()) made = catalog::ReadCatalog(connection, copy->catalog_, "main");
  if (!made.ok()) return made;
  return copy;
}

void WorkingCopy::FindSources() {
  for (const genuine::Table& table : reader_->schema().tables) {
    const catalog::Table* copied = catalog_.FindTable(table.name);
    if (copied != nullptr) sources_.emplace(copied->id, &table);
  }
}

const genuine::Table* WorkingCopy::SourceOf(const catalog::Table& table) const {
  const auto source = sources_.find(table.id);
  return source != sources_.end() ? source->second : nullptr;
}

Status WorkingCopy::WriteCatalog(bool receiveSchema) {
  Status schemaRead;
  Status written = InSavepoint(connection_, [&]() -> Status {
    ENGINE_RETURN_IF_ERROR(
        catalog::CreateCatalog(connection_, LocaleOf(reader_->header().codePage), schema_));
    // The reading process reads the file's schema while the catalog tables
    // are made.
    if (receiveSchema) {
      schemaRead = reader_->ReceiveSchema();
      ENGINE_RETURN_IF_ERROR(schemaRead);
    }
    const genuine::Schema& schema = reader_->schema();
    for (const genuine::Table& source : schema.tables) {
      catalog::Table table = CatalogTable(source);
      ENGINE_RETURN_IF_ERROR(catalog::InsertTable(connection_, table, schema_));
    }
    for (const genuine::Relation& relation : schema.relations) {
      ENGINE_RETURN_IF_ERROR(
          catalog::InsertRelation(connection_, CatalogRelation(relation), schema_));
    }
    for (const genuine::Query& source : schema.queries) {
      if (source.kind == genuine::QueryKind::passThrough) continue;  // not Jet SQL
      catalog::StoredQuery query{0, source.name, source.sql};
      ENGINE_RETURN_IF_ERROR(catalog::InsertQuery(connection_, query, schema_));
    }
    return Status::Ok();
  });
  if (!schemaRead.ok()) return schemaRead;  // the reader's description names the file
  if (written.ok()) written = catalog::ReadCatalog(connection_, catalog_, schema_);
  if (!written.ok()) {
    return Status::Error(written.code(), "The catalog of " + Quote(path_) +
                                             " cannot be copied: " + written.description());
  }
  return Status::Ok();
}

Status WorkingCopy::KeepCatalog() {
  auto present = connection_.Prepare("SELECT 1 FROM " + QuoteIdentifier(schema_) +
                                     ".sqlite_schema WHERE name = 'MSysObjects'");
  if (!present.ok()) return present.status();
  if (present->Step()) return Status::Ok();
  ENGINE_RETURN_IF_ERROR(present->stepStatus());
  return WriteCatalog(false);
}

bool WorkingCopy::TableMade(const catalog::Table& table) {
  auto made = connection_.Prepare("SELECT 1 FROM " + QuoteIdentifier(schema_) +
                                  ".sqlite_schema WHERE type = 'table' AND name = ?1");
  if (!made.ok()) return false;
  made->Bind(1, table.sqliteName);
  return made->Step();
}

Status WorkingCopy::Fill(const catalog::Table& table) {
  if (table.system) return Status::Ok();
  const genuine::Table* source = SourceOf(table);
  if (source == nullptr || TableMade(table)) return Status::Ok();
  // A table of the file may bear a catalog name (MSysCompactError): the
  // copy's own code writes it.
  sqlite::CatalogWriteScope scope(connection_);
  return InSavepoint(connection_, [&] { return CopyRows(table, *source); });
}

Status WorkingCopy::CopyRows(const catalog::Table& table, const genuine::Table& source) {
  auto failed = [&](const std::string& why) {
    return Status::File("The table " + Quote(table.name) + " of " + Quote(path_) +
                        " cannot be read: " + why);
  };
  if (source.columns.size() != table.columns.size()) {
    return Status::Internal("The working copy of table " + Quote(table.name) +
                            " does not have the fields of the file's table.");
  }
  const catalog::Table shape = CopiedShape(table);
  Status created = connection_.Exec(SqliteTableSql(shape, {}, schema_));
  if (!created.ok()) return failed(created.description());
  BatchedInsert insert(connection_, schema_, table);
  const catalog::Column* rowid = RowidColumn(shape);
  const auto rowidAt = rowid != nullptr ? static_cast<std::size_t>(rowid - shape.columns.data())
                                        : table.columns.size();
  Status read = reader_->ForEachRow(source, [&](const genuine::Row& row) -> Status {
    if (row.size() != table.columns.size()) return failed("a row has the wrong number of fields.");
    std::vector<Value>& kept = insert.Next();
    kept = row;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Value& value = row[i];
      const catalog::Column& column = table.columns[i];
      if (i == rowidAt && value.IsNull()) {
        return failed("its primary key field " + Quote(column.name) + " holds Null.");
      }
      if (column.type == JetType::jetDecimal && !value.IsNull()) {
        // The exact text becomes the DECIMAL it spells; a text that is none,
        // or that does not fit the column, is refused, never rounded.
        StoreTarget target{JetType::jetDecimal, 0, false, column.name};
        target.precision = column.precision;
        target.scale = column.scale;
        auto converted = ConvertForStore(value, target);
        if (!converted.ok()) return failed(converted.status().description());
        kept[i] = std::move(converted).value();
      }
    }
    Status stored = insert.Add();
    return stored.ok() ? stored : failed(stored.description());
  });
  if (read.ok()) {
    read = insert.Finish();
    if (!read.ok()) return failed(read.description());
  }
  return read;
}

void WorkingCopy::CollectNotices() {
  const genuine::Schema& schema = reader_->schema();
  for (const genuine::Table& table : schema.tables) {
    for (const genuine::Column& column : table.columns) {
      if (column.notRead.empty()) continue;
      notices_.push_back({NoticeKind::fieldNotRead, path_, table.name + "." + column.name,
                          "The field " + Quote(column.name) + " of table " + Quote(table.name) +
                              " in " + Quote(path_) + " is " + column.notRead +
                              ", so it lists as Null."});
    }
  }
  auto query = [&](const std::string& name, const std::string& why) {
    notices_.push_back(
        {NoticeKind::queryNotAvailable, path_, name,
         "The saved query " + Quote(name) + " in " + Quote(path_) + " cannot be used: " + why});
  };
  for (const genuine::NotRead& notRead : schema.queriesNotRead) {
    query(notRead.name, notRead.reason + ".");
  }
  for (const genuine::Query& source : schema.queries) {
    if (source.kind == genuine::QueryKind::passThrough) {
      query(source.name, "it is a pass-through query, whose SQL is for another database server.");
    } else if (auto parsed = sql::ParseStatement(source.sql); !parsed.ok()) {
      query(source.name, "its SQL is not understood. " + parsed.status().description());
    }
  }
}

std::vector<Notice> WorkingCopy::TakeNotices() { return std::exchange(notices_, {}); }

}  // namespace engine::exec
