#include "engine/functions/registry.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/functions/function_impl.h"
#include "engine/functions/function_state.h"
#include "engine/functions/function_table.h"

namespace engine::functions {

namespace {

using StateHolder = std::shared_ptr<FunctionState>;

// Registered only once the collator is open (CollationNeeded).
int CompareGeneral(void* holder, int lengthA, const void* a, int lengthB, const void* b) {
  const GeneralCollator& collator = *(*static_cast<StateHolder*>(holder))->opened();
  return collator.Compare(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lengthA)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lengthB)));
}

void DestroyHolder(void* holder) { delete static_cast<StateHolder*>(holder); }
void DestroyBinding(void* binding) { delete static_cast<FunctionBinding*>(binding); }

// Reports an exception that escaped a function as that call's failure: out
// of memory as SQLite's own, anything else as a fault of the engine.
template <typename Call>
void Guarded(sqlite3_context* context, Call call) {
  try {
    call();
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception& e) {
    const auto* binding = static_cast<const FunctionBinding*>(sqlite3_user_data(context));
    std::string message =
        "Internal error in function " + std::string(binding->jetName) + ": " + e.what() + ".";
    sqlite3_result_error(context, message.c_str(), -1);
  }
}

const FunctionBinding& BindingOf(sqlite3_context* context) {
  return *static_cast<const FunctionBinding*>(sqlite3_user_data(context));
}

void GuardedScalar(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] { BindingOf(context).scalar(context, argc, argv); });
}
void GuardedStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] { BindingOf(context).step(context, argc, argv); });
}
void GuardedFinal(sqlite3_context* context) {
  Guarded(context, [&] { BindingOf(context).final(context); });
}

Status SqliteFailure(sqlite3* db, std::string_view what) {
  return Status::Internal("Registering " + std::string(what) + " failed: " + sqlite3_errmsg(db) +
                          ".");
}

Status RegisterCollation(sqlite3* db, const StateHolder& state) {
  auto* holder = new StateHolder(state);
  int rc = sqlite3_create_collation_v2(db, kGeneralCollation, SQLITE_UTF8, holder, CompareGeneral,
                                       DestroyHolder);
  if (rc != SQLITE_OK) {
    delete holder;  // SQLite calls no destructor when the registration fails
    return SqliteFailure(db, kGeneralCollation);
  }
  return Status::Ok();
}

// SQLite asks for a collation it does not know while it prepares a statement
// that uses it: the General order is registered then, with its collator
// opened. When the collator cannot be opened the collation stays unknown,
// and the statement fails to prepare.
void CollationNeeded(void* state, sqlite3* db, int, const char* name) {
  if (sqlite3_stricmp(name, kGeneralCollation) != 0) return;
  auto& shared = *static_cast<FunctionState*>(state);
  if (!shared.Collator().ok()) return;
  (void)RegisterCollation(db, shared.shared_from_this());
}

// Registers one implementation for `argCount` SQLite arguments (-1: any).
Status RegisterOne(sqlite3* db, const FunctionImpl& impl, const StateHolder& state,
                   std::string_view jetName, bool withTypes, bool isOperator, int argCount) {
  auto* binding = new FunctionBinding{state,       jetName,   withTypes, isOperator,
                                      impl.scalar, impl.step, impl.final};
  int flags = SQLITE_UTF8 | (impl.internal ? SQLITE_DIRECTONLY : SQLITE_INNOCUOUS);
  if (impl.deterministic) flags |= SQLITE_DETERMINISTIC;
  std::string name(impl.sqliteName);
  // On failure SQLite calls the destructor itself.
  int rc = sqlite3_create_function_v2(
      db, name.c_str(), argCount, flags, binding, impl.scalar != nullptr ? GuardedScalar : nullptr,
      impl.step != nullptr ? GuardedStep : nullptr, impl.final != nullptr ? GuardedFinal : nullptr,
      DestroyBinding);
  if (rc != SQLITE_OK) return SqliteFailure(db, name);
  return Status::Ok();
}

const FunctionImpl* FindImpl(std::string_view sqliteName) {
  for (auto group : {OperatorFunctions(), TextFunctions(), MathFunctions(), ConversionFunctions(),
                     LogicFunctions(), DateFunctions(), FormatFunctions(), AggregateFunctions()}) {
    for (const FunctionImpl& impl : group) {
      if (impl.sqliteName == sqliteName) return &impl;
    }
  }
  return nullptr;
}

// A function of the table is registered once per allowed argument count, so
// that SQLite itself refuses any other count; one without an upper limit
// checks its count itself.
// An aggregate's kind companion (FunctionInfo::kindCompanion) is registered
// the same way, under its own name.
Status RegisterTableFunction(sqlite3* db, const FunctionInfo& info, const StateHolder& state,
                             std::string_view sqliteName) {
  const FunctionImpl* impl = FindImpl(sqliteName);
  if (impl == nullptr) {
    return Status::Internal("Function " + std::string(info.jetName) + " has no implementation.");
  }
  const int perArgument = info.wantsArgTypes ? 2 : 1;
  if (info.maxArgs < 0) {
    return RegisterOne(db, *impl, state, info.jetName, info.wantsArgTypes, false, -1);
  }
  for (int count = info.minArgs; count <= info.maxArgs; ++count) {
    ENGINE_RETURN_IF_ERROR(RegisterOne(db, *impl, state, info.jetName, info.wantsArgTypes, false,
                                       count * perArgument));
  }
  return Status::Ok();
}

}  // namespace

Status RegisterFunctions(sqlite3* db) {
  auto state = std::make_shared<FunctionState>();
  for (auto group : {OperatorFunctions(), DecimalForms()}) {
    for (const FunctionImpl& impl : group) {
      ENGINE_RETURN_IF_ERROR(RegisterOne(db, impl, state, impl.operatorName, impl.operatorWithTypes,
                                         true, impl.operatorArgCount));
    }
  }
  for (const FunctionImpl& impl : InternalFunctions()) {
    ENGINE_RETURN_IF_ERROR(
        RegisterOne(db, impl, state, impl.operatorName, false, false, impl.operatorArgCount));
  }
  for (const FunctionInfo& info : AllFunctions()) {
    ENGINE_RETURN_IF_ERROR(RegisterTableFunction(db, info, state, info.sqliteName));
    if (info.kindCompanion) {
      const std::string companion = std::string(info.sqliteName) + std::string(kKindSuffix);
      ENGINE_RETURN_IF_ERROR(RegisterTableFunction(db, info, state, companion));
    }
  }
  // Last: the functions registered above keep the state alive as long as
  // the connection, which SQLite's request for the collation needs.
  sqlite3_collation_needed(db, state.get(), CollationNeeded);
  return Status::Ok();
}

}  // namespace engine::functions
