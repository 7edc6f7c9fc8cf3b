#include "engine/functions/function_args.h"

#include <strings.h>

#include <cmath>

#include "engine/values/conversion.h"
#include "engine/values/locale_number.h"
#include "engine/values/sqlite_value.h"
#include "engine/values/text_form.h"
#include "engine/values/utf8_text.h"

namespace engine::functions {

namespace {

std::string NumberForDescription(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return buffer;
}

}  // namespace

FunctionArgs::FunctionArgs(sqlite3_context* context, int argc, sqlite3_value** argv)
    : context_(context),
      argv_(argv),
      count_(argc),
      binding_(static_cast<const FunctionBinding*>(sqlite3_user_data(context))) {
  if (binding_->withTypes) count_ = argc / 2;
}

bool FunctionArgs::AnyNull() const {
  for (int i = 0; i < count_; ++i) {
    if (IsNull(i)) return true;
  }
  return false;
}

JetType FunctionArgs::TypeOf(int i) const {
  if (!binding_->withTypes) return JetType::jetVariant;
  return TypeOfCode(sqlite3_value_int(argv_[count_ + i]));
}

int FunctionArgs::ScaleOf(int i) const {
  if (!binding_->withTypes) return -1;
  return ScaleOfCode(sqlite3_value_int(argv_[count_ + i]));
}

Value FunctionArgs::Read(int i) const {
  return WithDecimalScale(ReadValue(argv_[i], TypeOf(i)), ScaleOf(i));
}

double FunctionArgs::StoredNumber(int i) const {
  if (sqlite3_value_type(argv_[i]) == SQLITE_INTEGER) {
    const auto stored = static_cast<double>(sqlite3_value_int64(argv_[i]));
    return TypeOf(i) == JetType::jetCurrency ? stored / 10000.0 : stored;
  }
  return sqlite3_value_double(argv_[i]);
}

std::optional<double> FunctionArgs::Number(int i) const {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return StoredNumber(i);
    case SQLITE_TEXT: {
      std::string_view text = TextView(i);
      if (std::optional<double> number = ParseLocaleNumberText(text)) return number;
      Fail(Quoted(text) + " is not a number");
      return std::nullopt;
    }
    case SQLITE_NULL:
      Fail("Null is not a number");
      return std::nullopt;
    default:
      if (const Value value = Read(i); value.type() == JetType::jetDecimal) {
        return value.AsDecimal().ToDouble();
      }
      Fail("a binary value is not a number");
      return std::nullopt;
  }
}

std::optional<std::int64_t> FunctionArgs::Integer(int i, std::string_view what, std::int64_t low,
                                                  std::int64_t high) const {
  std::optional<double> number = Number(i);
  if (!number) return std::nullopt;
  double rounded = RoundHalfEven(*number);
  if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) {
    bool negative = low == 0 && rounded < 0;
    Fail(std::string(what) + " " + NumberForDescription(*number) +
         (negative ? " is negative" : " is out of range"));
    return std::nullopt;
  }
  return static_cast<std::int64_t>(rounded);
}

std::string_view FunctionArgs::TextView(int i) const {
  const unsigned char* text = sqlite3_value_text(argv_[i]);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_value_bytes(argv_[i]))};
}

std::string FunctionArgs::Text(int i) const {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_NULL:
      return {};
    case SQLITE_TEXT:
      return std::string(TextView(i));
    default:
      return VariantText(Read(i));
  }
}

std::optional<double> FunctionArgs::Date(int i) const {
  double serial = 0;
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      serial = StoredNumber(i);
      break;
    case SQLITE_TEXT: {
      std::string_view text = TextView(i);
      std::optional<double> parsed = ParseDateText(text);
      if (!parsed) {
        Fail(Quoted(text) + " is not a date");
        return std::nullopt;
      }
      serial = *parsed;
      break;
    }
    case SQLITE_NULL:
      Fail("Null is not a date");
      return std::nullopt;
    default:
      Fail("a binary value is not a date");
      return std::nullopt;
  }
  if (!(serial >= kMinDateSerial && serial < kMaxDateSerial + 1e-6)) {
    Fail("the date " + NumberForDescription(serial) +
         " is outside the range of dates (1/1/100 to 12/31/9999)");
    return std::nullopt;
  }
  return serial;
}

std::optional<bool> FunctionArgs::Truth(int i) const {
  if (IsText(i)) {
    std::string_view text = TextView(i);
    std::string trimmed(text);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
    if (strcasecmp(trimmed.c_str(), "true") == 0) return true;
    if (strcasecmp(trimmed.c_str(), "false") == 0) return false;
  }
  std::optional<double> number = Number(i);
  if (!number) return std::nullopt;
  return *number != 0;
}

void FunctionArgs::Fail(std::string_view detail) const {
  std::string message =
      binding_->isOperator ? "Invalid operand of operator " : "Invalid argument to function ";
  message += name();
  message += ": ";
  message += detail;
  message += ".";
  FailWith(message);
}

void FunctionArgs::Overflow() const {
  std::string message = binding_->isOperator ? "Overflow in operator " : "Overflow in function ";
  message += name();
  message += ".";
  FailWith(message);
}

const GeneralCollator* FunctionArgs::Collator() const {
  if (const GeneralCollator* opened = state().opened()) return opened;  // every call but the first
  auto collator = state().Collator();
  if (!collator.ok()) {
    FailWith(collator.status().description());
    return nullptr;
  }
  return collator.value();
}

void FunctionArgs::FailWith(std::string_view description) const {
  sqlite3_result_error(context_, description.data(), static_cast<int>(description.size()));
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kMaxShown = 40;
  if (text.size() <= kMaxShown) return "'" + std::string(text) + "'";
  return "'" + std::string(CutUtf8(text, kMaxShown)) + "...'";
}

void ResultDouble(const FunctionArgs& args, double value) {
  if (!std::isfinite(value)) {
    args.Overflow();
    return;
  }
  sqlite3_result_double(args.context(), value);
}

void ResultText(sqlite3_context* context, std::string_view text) {
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace engine::functions
