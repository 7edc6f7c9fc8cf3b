// SqlStatement: one SQLite statement of the catalog's own code, prepared on
// construction and finalized on destruction (not cached: schema work is rare).
//
// Usage: SqlStatement s(connection, "SELECT ... WHERE x = ?1"); s.Bind(1, v);
// then `while (s.Step()) ... s.Text(0) ...; return s.status();` for rows, or
// `return s.Run();` for a statement without rows. A failed prepare or step is
// kept in status(); Step then answers false and Run the failure.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/connection.h"
#include "engine/status.h"

namespace engine::catalog {

class SqlStatement {
 public:
  SqlStatement(Connection& connection, std::string_view sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  SqlStatement& Bind(int index, std::int64_t value);
  SqlStatement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
  SqlStatement& Bind(int index, double value);
  SqlStatement& Bind(int index, std::string_view value);
  SqlStatement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  SqlStatement& Bind(int index, const std::string& value) {
    return Bind(index, std::string_view(value));
  }

  // Moves to the next row; false at the end or on failure (see status()).
  bool Step();
  // Runs a statement that returns no rows.
  Status Run();

  std::int64_t Integer(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

  const Status& status() const { return status_; }

 private:
  Connection& connection_;
  sqlite3_stmt* statement_ = nullptr;
  Status status_;
};

}  // namespace engine::catalog
