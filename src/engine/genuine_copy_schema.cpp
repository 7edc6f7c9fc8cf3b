#include "engine/genuine_copy_schema.h"

#include <algorithm>
#include <map>

#include "engine/sqlite/quote_identifier.h"

namespace engine {
namespace {

using catalog::FoldName;

// The type a genuine column says for a catalog column's type: a DECIMAL
// field is jetText with `decimal` set (genuine_schema.h).
JetType GenuineType(JetType type) { return type == JetType::jetDecimal ? JetType::jetText : type; }

// The file's column that `column` was copied from: the same name and the
// same kind.
const genuine::Column* SourceColumn(const genuine::Table* source, const catalog::Column& column) {
  if (source == nullptr) return nullptr;
  const bool decimal = column.type == JetType::jetDecimal;
  for (const genuine::Column& candidate : source->columns) {
    if (FoldName(candidate.name) == FoldName(column.name) && candidate.decimal == decimal &&
        candidate.type == GenuineType(column.type) && candidate.counter == column.counter) {
      return &candidate;
    }
  }
  return nullptr;
}

genuine::Column ColumnToWrite(const catalog::Column& column, const genuine::Column* source) {
  genuine::Column out;
  if (source != nullptr) {
    out = *source;
  } else if (IsTextType(column.type)) {
    out.compressedUnicode = true;  // as Access makes text fields
    out.sortOrder = genuine::kGeneralSortOrder;
  }
  out.name = column.name;
  out.type = GenuineType(column.type);
  out.counter = column.counter;
  out.decimal = column.type == JetType::jetDecimal;
  if (out.decimal) {
    out.precision = column.precision;
    out.scale = column.scale;
  } else {
    out.size = column.size;
  }
  out.required = column.notNull;
  return out;
}

genuine::Index IndexToWrite(const catalog::Index& index) {
  genuine::Index out;
  out.name = index.name;
  for (const catalog::IndexColumn& column : index.columns) {
    out.columns.push_back({column.name, column.descending});
  }
  out.primary = index.primary;
  out.unique = index.unique;
  out.required = index.disallowNull;
  out.ignoreNulls = index.ignoreNulls;
  out.foreign = index.foreign;
  return out;
}

// One past the highest COUNTER number that the copy of `table` holds, or
// the catalog's next number when that is higher (numbers are never reused).
Result<std::int64_t> NextCounter(sqlite::Connection& connection, const catalog::Table& table,
                                 bool inCopy) {
  const catalog::Column* counter = table.CounterColumn();
  if (counter == nullptr || !inCopy) return table.nextCounter;
  auto highest = connection.QueryInteger(
      "SELECT coalesce(max(" + sqlite::QuoteIdentifier(counter->sqliteName) + "), 0) FROM main." +
      sqlite::QuoteIdentifier(table.sqliteName));
  if (!highest.ok()) return highest.status();
  return std::max(table.nextCounter, *highest + 1);
}

Result<genuine::Table> TableToWrite(sqlite::Connection& connection, const catalog::Table& table,
                                    const genuine::Table* source, bool inCopy) {
  genuine::Table out;
  out.name = table.name;
  for (const catalog::Column& column : table.columns) {
    out.columns.push_back(ColumnToWrite(column, SourceColumn(source, column)));
  }
  for (const catalog::Index& index : table.indexes) out.indexes.push_back(IndexToWrite(index));
  // The names of the file's relation keys on the referenced side, which the
  // writer gives the relations that still reference the table.
  if (source != nullptr) {
    out.indexes.insert(out.indexes.end(), source->referencedKeys.begin(),
                       source->referencedKeys.end());
  }
  auto next = NextCounter(connection, table, inCopy);
  if (!next.ok()) return next.status();
  out.nextCounter = *next;
  if (source != nullptr) out.definitionPage = source->definitionPage;
  return out;
}

genuine::Relation RelationToWrite(const catalog::Relation& relation) {
  genuine::Relation out;
  out.name = relation.name;
  out.table = relation.table;
  out.columns = relation.columns;
  out.referencedTable = relation.referencedTable;
  out.referencedColumns = relation.referencedColumns;
  out.enforced = relation.enforced;
  out.cascadeUpdate = relation.cascadeUpdate;
  out.cascadeDelete = relation.cascadeDelete;
  out.cascadeNull = relation.cascadeNull;
  return out;
}

// The file's position of each of its objects, by folded name: the tables'
// and the saved queries' own orders.
template <typename Object>
std::map<std::string, std::size_t> PositionsOf(const std::vector<Object>& objects) {
  std::map<std::string, std::size_t> positions;
  for (std::size_t i = 0; i < objects.size(); ++i) positions.emplace(FoldName(objects[i].name), i);
  return positions;
}

// `objects` in the file's order (by `positions`), then by catalog id.
template <typename Object>
void SortAsInFile(std::vector<const Object*>& objects,
                  const std::map<std::string, std::size_t>& positions) {
  auto key = [&](const Object* object) {
    const auto at = positions.find(FoldName(object->name));
    return std::make_pair(at != positions.end() ? at->second : positions.size(), object->id);
  };
  std::stable_sort(objects.begin(), objects.end(),
                   [&](const Object* a, const Object* b) { return key(a) < key(b); });
}

void AddQueries(const catalog::Catalog& catalog, const genuine::Schema* file,
                genuine::Schema& schema) {
  std::vector<const catalog::StoredQuery*> queries = catalog.AllQueries();
  std::map<std::string, std::size_t> positions;
  if (file != nullptr) positions = PositionsOf(file->queries);
  SortAsInFile(queries, positions);
  for (const catalog::StoredQuery* query : queries) {
    genuine::Query out{query->name, genuine::QueryKind::select, query->sql};
    const auto at = positions.find(FoldName(query->name));
    // A saved query of the file keeps its kind while its SQL is the same.
    if (at != positions.end() && file->queries[at->second].sql == query->sql) {
      out.kind = file->queries[at->second].kind;
    }
    schema.queries.push_back(std::move(out));
  }
}

}  // namespace

Result<CopySchema> SchemaToWrite(sqlite::Connection& connection, const catalog::Catalog& catalog,
                                 exec::WorkingCopy& copy) {
  const genuine::Schema* file = copy.reader() != nullptr ? &copy.reader()->schema() : nullptr;
  CopySchema out;
  std::vector<const catalog::Table*> tables;
  for (const catalog::Table* table : catalog.AllTables()) {
    if (!table->system) tables.push_back(table);
  }
  std::map<std::string, std::size_t> positions;
  if (file != nullptr) positions = PositionsOf(file->tables);
  SortAsInFile(tables, positions);
  for (const catalog::Table* table : tables) {
    const genuine::Table* source = copy.SourceOf(*table);
    const bool inCopy = source == nullptr || copy.TableMade(*table);
    auto written = TableToWrite(connection, *table, source, inCopy);
    if (!written.ok()) return written.status();
    out.schema.tables.push_back(std::move(*written));
    out.tables.push_back(table);
    out.streamedFrom.push_back(inCopy ? nullptr : source);
  }
  for (const catalog::Relation* relation : catalog.AllRelations()) {
    out.schema.relations.push_back(RelationToWrite(*relation));
  }
  AddQueries(catalog, file, out.schema);
  return out;
}

}  // namespace engine
