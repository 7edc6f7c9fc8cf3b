// FunctionState: what the SQL functions of one connection share (the text
// collator). RegisterFunctions makes one per connection; every function and
// the collation registered on that connection hold a reference to it, so it
// lives until SQLite drops the last of them when the connection closes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/functions/general_collator.h"

namespace engine::functions {

struct FunctionState {
  std::unique_ptr<GeneralCollator> collator;
  // Rnd's generator: the seed of its 24-bit sequence.
  std::uint32_t randomSeed = 0x50000;
};

// The user data of each registered SQL function: the shared state, the name
// that descriptions give the function and whether the translator appends the
// static types of the arguments.
struct FunctionBinding {
  std::shared_ptr<FunctionState> state;
  std::string_view jetName;
  bool withTypes = false;
  bool isOperator = false;  // descriptions say "operator ^", not "function ^"
  // The implementation, which SQLite reaches through the registry's guards
  // so that no C++ exception ever unwinds into SQLite.
  void (*scalar)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*step)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*final)(sqlite3_context*) = nullptr;
};

}  // namespace engine::functions
