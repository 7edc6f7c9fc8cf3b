// The table of Jet's built-in functions and aggregates as the translator sees
// them: for each Jet name, the SQLite function that implements it (registered
// by RegisterFunctions), how many arguments it takes and the static Jet type
// of its result.
//
// The translator emits a call of `sqliteName` with the translated arguments;
// it never emits a Jet function name itself. Conventions of the calls:
// - each function is registered for exactly the argument counts of its entry
//   (twice as many SQLite arguments when wantsArgTypes is set), so a call
//   outside them fails in SQLite's prepare;
// - with wantsArgTypes, the type codes follow all the arguments, in order:
//   jet_left(x, n, 9, 4) for Left(x, n) with x TEXT and n LONG;
// - without wantsArgTypes, a CURRENCY argument comes as its REAL amount
//   (with it, as its INTEGER count of ten-thousandths, as it is stored);
// - Count(*) and Count(x) are SQLite's own count(); jet_count(x) counts
//   the same way;
// - IIf and Switch are best emitted as CASE, so that only the chosen branch
//   is evaluated; jet_iif and jet_switch evaluate every argument;
// - runtime failures (a wrong kind or range of argument) come back as
//   SQLite errors whose message is the description to report, e.g.
//   "Invalid argument to function Left: the length -1 is out of range.".
#pragma once

#include <span>
#include <string_view>

#include "engine/values/jet_type.h"

namespace engine::functions {

struct FunctionInfo {
  std::string_view jetName;     // as Jet spells it: "Left", "DateAdd", "Count"
  std::string_view sqliteName;  // "jet_left", ...
  int minArgs = 0;
  int maxArgs = 0;  // -1: no limit (Switch, Choose)
  bool aggregate = false;
  // The static result type for the given argument types (jetNull for a Null
  // literal argument, jetVariant when unknown).
  JetType (*resultType)(std::span<const JetType> argTypes) = nullptr;
  // When set, the translator appends one integer argument per argument: the
  // JetType of that argument (its enumerator's number), the static type or,
  // for a value chosen at run time, the value's own kind row by row; for
  // functions whose result depends on it (Format of a date, CStr of a
  // currency, ...).
  bool wantsArgTypes = false;
  // For a function that answers one of its arguments as it is (Nz, Choose):
  // the first of those arguments, -1 for other functions. They reach the
  // function in the form of the result type (a LONG that Nz answers for a
  // CURRENCY as a count of ten-thousandths).
  int resultArgsFrom = -1;
  // For an aggregate that answers a value of its argument's kind (Sum, Min,
  // First, ...): it has a companion, named with kKindSuffix, that takes the
  // same arguments and answers the type code of its result's kind, for an
  // argument whose type the data decides (Sum(Nz(c, 0))).
  bool kindCompanion = false;
};

inline constexpr std::string_view kKindSuffix = "_kind";

// The entry for a Jet function name, compared without regard to case; nullptr
// for an unknown name.
const FunctionInfo* FindFunction(std::string_view jetName);

// Every entry, for registration and tests.
std::span<const FunctionInfo> AllFunctions();

}  // namespace engine::functions
