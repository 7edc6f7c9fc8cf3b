#include "engine/translate/single_record_function.h"

#include <string>

namespace engine::translate {

namespace {

// The aggregate's state: the first value seen (a copy), and whether one was.
struct SingleRecord {
  sqlite3_value* value;
  int records;
};

void Step(sqlite3_context* context, int, sqlite3_value** args) {
  auto* state =
      static_cast<SingleRecord*>(sqlite3_aggregate_context(context, sizeof(SingleRecord)));
  if (state == nullptr) {
    sqlite3_result_error_nomem(context);
    return;
  }
  if (++state->records > 1) {
    sqlite3_result_error(context, kMoreThanOneRecord, -1);
    return;
  }
  state->value = sqlite3_value_dup(args[0]);
  if (state->value == nullptr && sqlite3_value_type(args[0]) != SQLITE_NULL) {
    sqlite3_result_error_nomem(context);
  }
}

void Final(sqlite3_context* context) {
  auto* state = static_cast<SingleRecord*>(sqlite3_aggregate_context(context, 0));
  if (state == nullptr || state->value == nullptr) {
    sqlite3_result_null(context);
  } else {
    sqlite3_result_value(context, state->value);
  }
  if (state != nullptr) {
    sqlite3_value_free(state->value);
    state->value = nullptr;
  }
}

bool Known(sqlite3* db) {
  std::string probe = std::string("SELECT ") + kSingleRecordFunction + "(NULL)";
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, probe.c_str(), -1, &statement, nullptr);
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

}  // namespace

Status EnsureSingleRecordFunction(sqlite3* db) {
  if (Known(db)) return Status::Ok();
  int rc =
      sqlite3_create_function_v2(db, kSingleRecordFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, nullptr, Step, Final, nullptr);
  if (rc != SQLITE_OK) {
    return Status::Internal(std::string("Registering ") + kSingleRecordFunction +
                            " failed: " + sqlite3_errmsg(db));
  }
  return Status::Ok();
}

}  // namespace engine::translate
