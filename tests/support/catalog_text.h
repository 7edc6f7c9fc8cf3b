// The Jet schema of a catalog as text, one line per object, for comparing a
// catalog kept up to date in memory with the catalog read from the file.
#pragma once

#include <string>

#include "engine/catalog/catalog.h"
#include "engine/status.h"

namespace engine::sqlite {
class Connection;
}

namespace kelvra_test {

// Every table with its fields (and their defaults), indexes and CHECK
// constraints, every relation and stored query, and the locale. Of the
// COUNTER only its step: data statements keep its next number ahead of the
// file on purpose (catalog::Table::counterChecked).
std::string DescribeCatalog(const engine::catalog::Catalog& catalog);

// DescribeCatalog of the catalog as `connection` reads it from the file, or
// the description of the failure to read it.
std::string DescribeCatalogInFile(engine::sqlite::Connection& connection);

}  // namespace kelvra_test
