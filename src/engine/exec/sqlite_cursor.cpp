#include "engine/exec/sqlite_cursor.h"

#include <utility>

#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using translate::ResultField;
using translate::TranslatedQuery;

using sqlite::Connection;

namespace {

// A failed step: a function's own description for SQLITE_ERROR, else the
// connection's classification of the error.
Status StepError(Connection& connection, const sqlite::PreparedStatement& statement) {
  if ((statement.resultCode() & 0xff) == SQLITE_ERROR) {
    return Status::Semantic(sqlite3_errmsg(connection.handle()));
  }
  return statement.stepStatus();
}

}  // namespace

SqliteCursor::SqliteCursor(std::unique_ptr<DatabaseHost> host) : host_(std::move(host)) {}

SqliteCursor::~SqliteCursor() { Finish(); }

void SqliteCursor::Finish() {
  eof_ = true;
  statement_ = sqlite::PreparedStatement();
  // The statement is done: files attached for it may go.
  if (host_ != nullptr) (void)host_->DetachFiles();
}

Result<std::unique_ptr<Cursor>> SqliteCursor::Open(std::unique_ptr<DatabaseHost> host,
                                                   const std::vector<Value>& parameters,
                                                   const TranslatedQuery& query) {
  Connection& connection = host->session().connection;
  std::unique_ptr<SqliteCursor> cursor(new SqliteCursor(std::move(host)));
  // Prepared for this cursor alone, not taken from the connection's cache:
  // two cursors may be open on the same text, and a statement that reads an
  // attached file names a schema that lives only as long as the attachment.
  auto statement = connection.PrepareUncached(query.sql, "reading the query");
  if (!statement.ok()) return connection.LastError("preparing a query");
  cursor->statement_ = std::move(*statement);
  BindValues(cursor->statement_.get(), parameters);
  // The kind columns follow the fields, in the fields' order.
  int nextKindColumn = static_cast<int>(query.fields.size());
  for (const ResultField& field : query.fields) {
    cursor->names_.push_back(field.name);
    cursor->types_.push_back(field.type);
    cursor->scales_.push_back(field.type == JetType::jetDecimal ? field.scale : -1);
    cursor->kindColumns_.push_back(field.kindSqlName.empty() ? -1 : nextKindColumn++);
    if (cursor->kindColumns_.back() >= 0 || cursor->scales_.back() >= 0) cursor->plainRow_ = false;
  }
  cursor->row_.resize(query.fields.size());
  cursor->eof_ = false;
  ENGINE_RETURN_IF_ERROR(cursor->MoveNext());
  return std::unique_ptr<Cursor>(std::move(cursor));
}

[[gnu::hot]] Status SqliteCursor::MoveNext() {
  if (eof_) return Status::Ok();
  if (statement_.Step()) {
    if (plainRow_) {
      ReadColumnsInto(statement_.get(), types_, row_);
      return Status::Ok();
    }
    for (std::size_t i = 0; i < row_.size(); ++i) {
      JetType type = types_[i];
      int scale = scales_[i];
      // A value whose kind the data decides: a DECIMAL's kind may carry the
      // scale of the field it came from.
      if (kindColumns_[i] >= 0) {
        const int code = sqlite3_column_int(statement_.get(), kindColumns_[i]);
        type = TypeOfCode(code);
        if (scale < 0) scale = ScaleOfCode(code);
      }
      ReadColumnInto(statement_.get(), static_cast<int>(i), type, row_[i]);
      if (scale >= 0) row_[i] = WithDecimalScale(std::move(row_[i]), scale);
    }
    return Status::Ok();
  }
  Status status = statement_.stepStatus().ok() ? Status::Ok()
                                               : StepError(host_->session().connection, statement_);
  Finish();
  return status;
}

}  // namespace engine::exec
