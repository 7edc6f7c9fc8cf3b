#include "engine/values/sqlite_value.h"

namespace engine {

void BindValue(sqlite3_stmt* statement, int index, const Value&) {
  sqlite3_bind_null(statement, index);
}
void SetResult(sqlite3_context* context, const Value&) { sqlite3_result_null(context); }
Value ReadValue(sqlite3_value*, JetType) { return Value::Null(); }
Value ReadColumn(sqlite3_stmt*, int, JetType) { return Value::Null(); }

}  // namespace engine
