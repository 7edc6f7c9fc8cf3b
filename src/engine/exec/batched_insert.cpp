#include "engine/exec/batched_insert.h"

#include <algorithm>
#include <utility>

#include "engine/sqlite/quote_identifier.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {
namespace {

constexpr std::size_t kRowsPerInsert = 16;
// A batch binds about this many values at the most.
constexpr std::size_t kValuesPerInsert = 512;

std::size_t RowsPerInsert(const catalog::Table& table) {
  return std::clamp<std::size_t>(kValuesPerInsert / table.columns.size(), 1, kRowsPerInsert);
}

// INSERT of `rows` records, their values numbered in order.
std::string InsertSql(const std::string& schema, const catalog::Table& table, std::size_t rows) {
  std::string sql = "INSERT INTO " + sqlite::QuoteQualified(schema, table.sqliteName) + " VALUES ";
  std::size_t number = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    sql += row > 0 ? ", (" : "(";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      sql += (i > 0 ? ", ?" : "?") + std::to_string(++number);
    }
    sql += ")";
  }
  return sql;
}

}  // namespace

BatchedInsert::BatchedInsert(sqlite::Connection& connection, const std::string& schema,
                             const catalog::Table& table)
    : connection_(connection), schema_(schema), table_(table), pending_(RowsPerInsert(table)) {}

Status BatchedInsert::Add() {
  if (++held_ < pending_.size()) return Status::Ok();
  if (!batch_) {
    auto prepared = Prepare(pending_.size());
    if (!prepared.ok()) return prepared.status();
    batch_.emplace(std::move(prepared).value());
  }
  held_ = 0;
  return Store(*batch_, 0, pending_.size());
}

Status BatchedInsert::Finish() {
  if (held_ == 0) return Status::Ok();
  auto single = Prepare(1);
  if (!single.ok()) return single.status();
  for (std::size_t row = 0; row < held_; ++row) ENGINE_RETURN_IF_ERROR(Store(*single, row, 1));
  held_ = 0;
  return Status::Ok();
}

Result<sqlite::PreparedStatement> BatchedInsert::Prepare(std::size_t rows) {
  return connection_.PrepareUncached(InsertSql(schema_, table_, rows), "copying rows");
}

Status BatchedInsert::Store(sqlite::PreparedStatement& insert, std::size_t first,
                            std::size_t count) {
  int number = 0;
  for (std::size_t row = first; row < first + count; ++row) {
    for (const Value& value : pending_[row]) BindValue(insert.get(), ++number, value);
  }
  Status stored = insert.Run();
  insert.Reset();
  return stored;
}

}  // namespace engine::exec
