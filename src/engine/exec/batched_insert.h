// BatchedInsert: rows stored into a SQLite table a batch at a time, one
// INSERT statement a batch (fewer rows for a table of many fields), so that
// what a statement costs apart from its rows (its cursor, the search for the
// table's last rowid, its end) is paid once a batch rather than once a row.
// The working copy of a genuine file (working_copy.h) copies a table's rows
// with it.
//
// The caller fills the row that Next gives and calls Add, which stores the
// batch once it is full; Finish stores the rows left over, one at a time.
// The values are bound as they are: each must already have its field's
// storage form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/catalog/catalog.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::exec {

class BatchedInsert {
 public:
  // Stores into the SQLite table of `table` in `schema`; the connection,
  // the schema name and the table must outlive it.
  BatchedInsert(sqlite::Connection& connection, const std::string& schema,
                const catalog::Table& table);

  // The row to fill next: a value per field, in table order.
  std::vector<Value>& Next() { return pending_[held_]; }
  // Takes the row that Next gave. A failure answers SQLite's description;
  // the caller's savepoint undoes what was stored.
  Status Add();
  Status Finish();

 private:
  Result<sqlite::PreparedStatement> Prepare(std::size_t rows);
  Status Store(sqlite::PreparedStatement& insert, std::size_t first, std::size_t count);

  sqlite::Connection& connection_;
  const std::string& schema_;
  const catalog::Table& table_;
  std::vector<std::vector<Value>> pending_;  // the rows taken and not yet stored
  std::size_t held_ = 0;
  std::optional<sqlite::PreparedStatement> batch_;
};

}  // namespace engine::exec
