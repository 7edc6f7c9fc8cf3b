// SqliteCursor: a Cursor over a translated query, streaming its rows from
// one SQLite statement.
//
// The cursor holds only the current row: each column is read by the static
// Jet type of its result field (a DECIMAL with its field's scale), or, for
// a field whose values differ in kind, by the kind that the query gives
// beside each value. A runtime error of the statement (a function's
// description, such as "Division by zero.") ends the cursor and comes back
// as the Status of Open or MoveNext. The cursor owns the host of its
// translation, so that files attached for IN "file" stay attached while it
// reads and are detached after its statement is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/cursor.h"
#include "engine/exec/database_host.h"
#include "engine/sqlite/prepared_statement.h"
#include "engine/translate/query_translator.h"

namespace engine::exec {

class SqliteCursor final : public Cursor {
 public:
  // Prepares the query, binds its parameters and steps to the first row.
  static Result<std::unique_ptr<Cursor>> Open(std::unique_ptr<DatabaseHost> host,
                                              const std::vector<Value>& parameters,
                                              const translate::TranslatedQuery& query);
  ~SqliteCursor() override;
  SqliteCursor(const SqliteCursor&) = delete;
  SqliteCursor& operator=(const SqliteCursor&) = delete;

  int FieldCount() const override { return static_cast<int>(names_.size()); }
  const std::string& FieldName(int i) const override { return names_[static_cast<std::size_t>(i)]; }
  JetType FieldType(int i) const override { return types_[static_cast<std::size_t>(i)]; }
  bool IsEof() const override { return eof_; }
  const Value& FieldValue(int i) const override { return row_[static_cast<std::size_t>(i)]; }
  Status MoveNext() override;

 private:
  explicit SqliteCursor(std::unique_ptr<DatabaseHost> host);
  void Finish();

  std::unique_ptr<DatabaseHost> host_;
  sqlite::PreparedStatement statement_;
  std::vector<std::string> names_;
  std::vector<JetType> types_;
  std::vector<int> kindColumns_;  // per field: the column of its values' kinds, or -1
  // A DECIMAL field's scale, with which its values are handed out (its
  // storage keeps no trailing zeros); -1 for the other fields.
  std::vector<int> scales_;
  // No field has a kind column or a scale: each value is read by its
  // field's type alone.
  bool plainRow_ = true;
  std::vector<Value> row_;
  bool eof_ = true;
};

}  // namespace engine::exec
