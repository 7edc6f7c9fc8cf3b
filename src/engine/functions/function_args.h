// FunctionArgs: the arguments of one call of a Jet function inside its SQLite
// implementation, read with Jet's conversion rules, and the failures that the
// call reports.
//
// When the function's table entry sets wantsArgTypes, the translator appends
// one integer per argument (the JetType's number: the static type, or the
// value's own kind; a DECIMAL's with its field's scale, jet_type.h);
// FunctionArgs hides them, so that size() is the number of Jet arguments and
// TypeOf(i) the type (jetVariant when the call carries none). A CURRENCY
// argument is its INTEGER count of ten-thousandths and a DECIMAL its storage
// key; the readers below take them as their numbers. (A call without types
// gets them as REAL amounts from the translator.) Every reader that can fail
// reports "Invalid argument to function <Name>: <what>." on the context and
// returns nullopt; the caller then returns at once without a result.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/functions/function_state.h"
#include "engine/values/value.h"

namespace engine::functions {

class FunctionArgs {
 public:
  FunctionArgs(sqlite3_context* context, int argc, sqlite3_value** argv);

  int size() const { return count_; }
  bool Has(int i) const { return i < count_; }
  bool IsNull(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_NULL; }
  bool AnyNull() const;
  bool IsText(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_TEXT; }
  sqlite3_value* raw(int i) const { return argv_[i]; }
  JetType TypeOf(int i) const;
  // The scale of a DECIMAL argument of a field (values/jet_type.h); -1 when none.
  int ScaleOf(int i) const;
  sqlite3_context* context() const { return context_; }
  std::string_view name() const { return binding_->jetName; }
  FunctionState& state() const { return *binding_->state; }
  // The connection's collator, opened on first use; nullptr after reporting
  // on the context why it cannot be opened.
  const GeneralCollator* Collator() const;

  // The argument as a typed value (its static type, or its storage class); a
  // DECIMAL with its field's scale when the call carries one.
  Value Read(int i) const;
  // A number: integers and reals as they are, numeric text converted
  // (values/locale_number.h: "1,000" and "$5" too), True -1.
  std::optional<double> Number(int i) const;
  // A whole number: a number rounded half to even, within [low, high]
  // ("<what> -1 is negative" when low is 0, "<what> 7 is out of range").
  std::optional<std::int64_t> Integer(int i, std::string_view what, std::int64_t low,
                                      std::int64_t high) const;
  // The argument's text form: text as it is, other values as Jet's Variant
  // converts them.
  std::string Text(int i) const;
  // Text without a copy; valid until the next call that reads argument i.
  std::string_view TextView(int i) const;
  // A date serial: a date or number as it is, a date text parsed; within
  // 1/1/100 to 12/31/9999.
  std::optional<double> Date(int i) const;
  // True or False: a nonzero number is True; "True"/"False" texts are accepted.
  std::optional<bool> Truth(int i) const;

  // Reports "Invalid argument to function <Name>: <detail>." on the context
  // ("Invalid operand of operator <op>: <detail>." for an operator).
  void Fail(std::string_view detail) const;
  // Reports "Overflow in function <Name>." (or "in operator <op>").
  void Overflow() const;
  // Reports a description as it is.
  void FailWith(std::string_view description) const;

 private:
  // An INTEGER or REAL argument as a number: a CURRENCY as its amount.
  double StoredNumber(int i) const;

  sqlite3_context* context_;
  sqlite3_value** argv_;
  int count_;
  const FunctionBinding* binding_;
};

// Quotes a text for a description: 'abc', shortened beyond 40 characters.
std::string Quoted(std::string_view text);

// The date serials of 1/1/100 and 12/31/9999, the range of DATETIME.
inline constexpr double kMinDateSerial = -657434.0;
inline constexpr double kMaxDateSerial = 2958465.999988426;

// Sets a REAL result; a result that is not finite reports Overflow().
void ResultDouble(const FunctionArgs& args, double value);
// Sets a UTF-8 text result.
void ResultText(sqlite3_context* context, std::string_view text);

}  // namespace engine::functions
