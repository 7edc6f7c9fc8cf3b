#include "engine/sqlite/prepared_statement.h"

#include <utility>

#include "engine/sqlite/connection.h"

namespace engine::sqlite {

PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : connection_(other.connection_),
      statement_(std::exchange(other.statement_, nullptr)),
      ownership_(other.ownership_),
      what_(other.what_),
      status_(std::move(other.status_)),
      resultCode_(other.resultCode_) {}

PreparedStatement& PreparedStatement::operator=(PreparedStatement&& other) noexcept {
  if (this != &other) {
    Release();
    connection_ = other.connection_;
    statement_ = std::exchange(other.statement_, nullptr);
    ownership_ = other.ownership_;
    what_ = other.what_;
    status_ = std::move(other.status_);
    resultCode_ = other.resultCode_;
  }
  return *this;
}

PreparedStatement::~PreparedStatement() { Release(); }

void PreparedStatement::Release() {
  if (statement_ == nullptr) return;
  if (ownership_ == Ownership::cached) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  } else {
    sqlite3_finalize(statement_);
  }
  statement_ = nullptr;
}

PreparedStatement& PreparedStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
  return *this;
}

PreparedStatement& PreparedStatement::Bind(int index, std::string_view value) {
  sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

[[gnu::hot]] bool PreparedStatement::Step() {
  if (!status_.ok()) return false;
  resultCode_ = sqlite3_step(statement_);
  if (resultCode_ == SQLITE_ROW) return true;
  if (resultCode_ != SQLITE_DONE) status_ = connection_->ErrorFor(resultCode_, what_);
  return false;
}

Status PreparedStatement::Run() {
  while (Step()) {
  }
  return status_;
}

void PreparedStatement::Reset() {
  sqlite3_reset(statement_);
  status_ = Status::Ok();
  resultCode_ = SQLITE_OK;
}

std::string PreparedStatement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace engine::sqlite
