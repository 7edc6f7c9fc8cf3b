#include "engine/catalog/catalog.h"

namespace engine::catalog {

std::string FoldName(std::string_view name) { return std::string(name); }

const Table* Catalog::FindTable(std::string_view) const { return nullptr; }
const StoredQuery* Catalog::FindQuery(std::string_view) const { return nullptr; }
const Relation* Catalog::FindRelation(std::string_view) const { return nullptr; }
const Index* Catalog::FindIndexAnyTable(std::string_view) const { return nullptr; }
void Catalog::Clear() {
  tables_.clear();
  queries_.clear();
  relations_.clear();
}

}  // namespace engine::catalog
