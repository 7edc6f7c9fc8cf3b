// FunctionImpl: one SQLite function that a group of the engine's functions
// provides (a scalar, or an aggregate's step and final), found by the
// registry through its SQLite name. The registry takes the Jet name and the
// argument-type convention from the function table; operators, which are no
// entries of that table, name themselves.
#pragma once

#include <sqlite3.h>

#include <span>
#include <string_view>

namespace engine::functions {

struct FunctionImpl {
  std::string_view sqliteName;
  void (*scalar)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*step)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*final)(sqlite3_context*) = nullptr;
  bool deterministic = true;
  // For operators and helpers outside the function table: the name in
  // descriptions, and whether the last argument is the operand's type code.
  std::string_view operatorName = {};
  bool operatorWithTypes = false;
  int operatorArgCount = 2;
  // The engine's own helpers (internal_functions.h): usable only directly
  // in statements, never from a schema, view or trigger.
  bool internal = false;
};

// The implementations of each group; each lives in the group's source file.
std::span<const FunctionImpl> OperatorFunctions();
std::span<const FunctionImpl> DecimalForms();
std::span<const FunctionImpl> TextFunctions();
std::span<const FunctionImpl> MathFunctions();
std::span<const FunctionImpl> ConversionFunctions();
std::span<const FunctionImpl> LogicFunctions();
std::span<const FunctionImpl> DateFunctions();
std::span<const FunctionImpl> FormatFunctions();
std::span<const FunctionImpl> AggregateFunctions();
std::span<const FunctionImpl> InternalFunctions();

}  // namespace engine::functions
