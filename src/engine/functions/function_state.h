// FunctionState: what the SQL functions of one connection share (the text
// collator). RegisterFunctions makes one per connection; every function and
// the collation registered on that connection hold a reference to it, so it
// lives until SQLite drops the last of them when the connection closes.
//
// The collator is opened by the first statement or call that compares text,
// not with the connection: opening ICU's root collation is a good part of
// the cost of opening a database, and a run that compares no text (an empty
// script, INSERTs into tables without text keys) never needs it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/functions/general_collator.h"

namespace engine::functions {

class FunctionState : public std::enable_shared_from_this<FunctionState> {
 public:
  // The collator, opened by the first call; fails as GeneralCollator::Open
  // does, and a later call tries again.
  Result<const GeneralCollator*> Collator() {
    if (collator_ == nullptr) {
      auto opened = GeneralCollator::Open();
      if (!opened.ok()) return opened.status();
      collator_ = std::move(opened.value());
    }
    return collator_.get();
  }
  // The collator once Collator() has opened it, else nullptr.
  const GeneralCollator* opened() const { return collator_.get(); }

  // Rnd's generator: the seed of its 24-bit sequence.
  std::uint32_t randomSeed = 0x50000;

 private:
  std::unique_ptr<GeneralCollator> collator_;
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
