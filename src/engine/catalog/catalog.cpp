#include "engine/catalog/catalog.h"

#include "engine/values/utf8_text.h"

namespace engine::catalog {

namespace {

template <typename Map>
auto* FindIn(Map& map, std::string_view name) {
  auto found = map.find(FoldName(name));
  return found == map.end() ? nullptr : &found->second;
}

// Every value of a map of the catalog, in the map's order (by folded name).
template <typename Map>
std::vector<const typename Map::mapped_type*> ValuesOf(const Map& map) {
  std::vector<const typename Map::mapped_type*> all;
  all.reserve(map.size());
  for (const auto& [key, value] : map) all.push_back(&value);
  return all;
}

}  // namespace

std::string FoldName(std::string_view name) { return FoldCase(name); }

// An ASCII character folds to itself in lower case, one for one, whatever
// follows it: the first ASCII pair that differs in lower case tells two names
// apart; a name with any other character is folded whole.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    if (IsAscii(a) && IsAscii(b)) return false;
    return FoldName(a) == FoldName(b);
  }
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if ((x | y) >= 0x80) return FoldName(a) == FoldName(b);
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

void DeriveRequired(Table& table) {
  for (Column& column : table.columns) column.required = column.notNull;
  for (const Index& index : table.indexes) {
    if (!index.primary && !index.disallowNull) continue;
    for (const IndexColumn& indexColumn : index.columns) {
      std::string folded = FoldName(indexColumn.name);
      for (Column& column : table.columns) {
        if (FoldName(column.name) == folded) column.required = true;
      }
    }
  }
}

const Column* Table::FindColumn(std::string_view columnName) const {
  for (const Column& column : columns) {
    if (SameName(column.name, columnName)) return &column;
  }
  return nullptr;
}

const Index* Table::FindIndex(std::string_view indexName) const {
  for (const Index& index : indexes) {
    if (SameName(index.name, indexName)) return &index;
  }
  return nullptr;
}

const Index* Table::PrimaryKey() const {
  for (const Index& index : indexes) {
    if (index.primary) return &index;
  }
  return nullptr;
}

const Column* Table::CounterColumn() const {
  for (const Column& column : columns) {
    if (column.counter) return &column;
  }
  return nullptr;
}

const CheckConstraint* Table::FindCheck(std::string_view checkName) const {
  std::string folded = FoldName(checkName);
  for (const CheckConstraint& check : checks) {
    if (FoldName(check.name) == folded) return &check;
  }
  return nullptr;
}

const Table* Catalog::FindTable(std::string_view name) const { return FindIn(tables_, name); }

const StoredQuery* Catalog::FindQuery(std::string_view name) const {
  return FindIn(queries_, name);
}

const Relation* Catalog::FindRelation(std::string_view name) const {
  return FindIn(relations_, name);
}

const Index* Catalog::FindIndexAnyTable(std::string_view name) const {
  for (const auto& [key, table] : tables_) {
    if (const Index* index = table.FindIndex(name)) return index;
  }
  return nullptr;
}

bool Catalog::NameInUse(std::string_view name) const {
  std::string folded = FoldName(name);
  return tables_.count(folded) != 0 || queries_.count(folded) != 0 || relations_.count(folded) != 0;
}

std::vector<const Relation*> Catalog::RelationsFrom(std::string_view table) const {
  std::string folded = FoldName(table);
  std::vector<const Relation*> found;
  for (const auto& [key, relation] : relations_) {
    if (FoldName(relation.table) == folded) found.push_back(&relation);
  }
  return found;
}

std::vector<const Relation*> Catalog::RelationsTo(std::string_view table) const {
  std::string folded = FoldName(table);
  std::vector<const Relation*> found;
  for (const auto& [key, relation] : relations_) {
    if (FoldName(relation.referencedTable) == folded) found.push_back(&relation);
  }
  return found;
}

std::vector<const Table*> Catalog::AllTables() const { return ValuesOf(tables_); }

std::vector<const Relation*> Catalog::AllRelations() const { return ValuesOf(relations_); }

std::vector<const StoredQuery*> Catalog::AllQueries() const { return ValuesOf(queries_); }

Table* Catalog::MutableTable(std::string_view name) { return FindIn(tables_, name); }

void Catalog::PutTable(Table table) {
  std::string key = FoldName(table.name);
  tables_.insert_or_assign(std::move(key), std::move(table));
}

void Catalog::RemoveTable(std::string_view name) { tables_.erase(FoldName(name)); }

void Catalog::PutQuery(StoredQuery query) {
  std::string key = FoldName(query.name);
  queries_.insert_or_assign(std::move(key), std::move(query));
}

void Catalog::RemoveQuery(std::string_view name) { queries_.erase(FoldName(name)); }

void Catalog::PutRelation(Relation relation) {
  std::string key = FoldName(relation.name);
  relations_.insert_or_assign(std::move(key), std::move(relation));
}

void Catalog::RemoveRelation(std::string_view name) { relations_.erase(FoldName(name)); }

void Catalog::Clear() {
  tables_.clear();
  queries_.clear();
  relations_.clear();
  locale.clear();
  fileVersion = 0;
}

}  // namespace engine::catalog
