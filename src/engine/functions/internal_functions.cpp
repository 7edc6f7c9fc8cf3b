/*
 * Two SQLite callbacks sets and the table that hands them to registration. The scalar one turns
 * its eight SQL arguments into a typed value and a column description, converts the one for the
 * other, and reports either the converted value or an error. The aggregate keeps its state in
 * memory that SQLite allocates per group and zeroes, so step and final share nothing else.
 */
#include "engine/functions/internal_functions.h"

#include <string>
#include <string_view>

#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine::functions {

namespace {

JetType TypeArgument(sqlite3_value* argument) { return TypeOfCode(sqlite3_value_int(argument)); }

// The text must be fetched before its byte count, since the fetch may convert the value to UTF-8
// and change its length. The view borrows SQLite's buffer.
std::string_view TextArgument(sqlite3_value* argument) {
  const unsigned char* text = sqlite3_value_text(argument);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_value_bytes(argument))};
}

void Store(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != kStoreArguments) {
    sqlite3_result_error(context, "jet_store takes eight arguments.", -1);
    return;
  }
  Value value = ReadValue(argv[0], TypeArgument(argv[1]));
  StoreTarget target;
  target.type = TypeArgument(argv[2]);
  target.size = sqlite3_value_int(argv[3]);
  target.precision = sqlite3_value_int(argv[4]);
  target.scale = sqlite3_value_int(argv[5]);
  target.required = sqlite3_value_int(argv[6]) != 0;
  target.field = TextArgument(argv[7]);
  Result<Value> stored = ConvertForStore(value, target);
  if (!stored.ok()) {
    const std::string& description = stored.status().description();
    sqlite3_result_error(context, description.c_str(), static_cast<int>(description.size()));
    // Set after the message, because sqlite3_result_error resets the code to SQLITE_ERROR.
    sqlite3_result_error_code(context, SQLITE_CONSTRAINT_FUNCTION);
    return;
  }
  SetResult(context, *stored);
}

// The aggregate's state: the first value seen (a copy), and how many were.
struct SingleRecordState {
  sqlite3_value* value;
  int records;
};

void SingleRecordStep(sqlite3_context* context, int, sqlite3_value** args) {
  auto* state = static_cast<SingleRecordState*>(
      sqlite3_aggregate_context(context, sizeof(SingleRecordState)));
  if (state == nullptr) {
    sqlite3_result_error_nomem(context);
    return;
  }
  // Counts records, not values: Null followed by 5 makes the count 2 and fails.
  if (++state->records > 1) {
    sqlite3_result_error(context, kMoreThanOneRecord, -1);
    return;
  }
  // SQLite's argument lasts only for this call, so final needs a copy of its own.
  state->value = sqlite3_value_dup(args[0]);
  if (state->value == nullptr && sqlite3_value_type(args[0]) != SQLITE_NULL) {
    sqlite3_result_error_nomem(context);
  }
}

void SingleRecordFinal(sqlite3_context* context) {
  // Size 0 allocates nothing, so the state is null when no step ran.
  auto* state = static_cast<SingleRecordState*>(sqlite3_aggregate_context(context, 0));
  if (state == nullptr || state->value == nullptr) {
    sqlite3_result_null(context);
  } else {
    sqlite3_result_value(context, state->value);
  }
  if (state != nullptr) {
    // Also releases the copy after a failed step, as SQLite still calls final then.
    sqlite3_value_free(state->value);
    state->value = nullptr;
  }
}

const FunctionImpl kInternal[] = {
    {.sqliteName = kStore,
     .scalar = Store,
     .operatorName = kStore,
     .operatorArgCount = kStoreArguments,
     .internal = true},
    {.sqliteName = kSingleRecord,
     .step = SingleRecordStep,
     .final = SingleRecordFinal,
     .operatorName = kSingleRecord,
     .operatorArgCount = 1,
     .internal = true},
};

}  // namespace

std::span<const FunctionImpl> InternalFunctions() { return kInternal; }

}  // namespace engine::functions
