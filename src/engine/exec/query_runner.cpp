#include "engine/exec/query_runner.h"

#include <utility>

#include "engine/exec/database_host.h"
#include "engine/exec/sqlite_cursor.h"
#include "engine/translate/query_translator.h"

namespace engine::exec {

using translate::TranslateSelectStatement;
using translate::TranslationContext;

Result<std::unique_ptr<Cursor>> OpenCursor(const Session& session,
                                           const ast::SelectStatement& query,
                                           const std::vector<Value>* values) {
  auto host = std::make_unique<DatabaseHost>(session);
  TranslationContext context(*host);
  translate::ParameterBinding binding;
  if (values != nullptr) binding = {translate::ParameterBinding::Mode::values, values};
  auto translated = TranslateSelectStatement(query, context, binding);
  if (!translated.ok()) return translated.status();
  translated->sql = context.WithCommonTables(translated->sql);
  return SqliteCursor::Open(std::move(host), context.parameters(), *translated);
}

Status CheckQuery(const Session& session, const ast::SelectStatement& query) {
  DatabaseHost host(session);
  TranslationContext context(host);
  auto translated = TranslateSelectStatement(
      query, context, translate::ParameterBinding{translate::ParameterBinding::Mode::asFields});
  if (!translated.ok()) return translated.status();
  // The parameters have no values to run with; their names were checked.
  if (!query.parameters.empty()) return Status::Ok();
  // Preparing it proves that the SQL is sound without reading a record.
  sqlite::Connection& connection = session.connection;
  auto statement = connection.PrepareUncached(context.WithCommonTables(translated->sql));
  if (!statement.ok()) {
    // A statement too complex to run is the user's to change; anything
    // else that does not prepare is the translator's fault.
    if (statement.status().code() == StatusCode::syntaxError) return statement.status();
    return Status::Internal(std::string("The query does not prepare: ") +
                            sqlite3_errmsg(connection.handle()));
  }
  return Status::Ok();
}

}  // namespace engine::exec
