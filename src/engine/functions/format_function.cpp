// Format(value[, format[, firstdayofweek[, firstweekofyear]]]): the value as
// text by a format (see value_format.h). Dates are told from numbers by the
// argument's static type; a text that reads as a number or a date is
// formatted as one by a number or date format. Without a format, the value's
// text form. Null gives Null, or the Null section of a number format.
//
// FormatNumber, FormatCurrency and FormatPercent(value[, decimals[,
// leading digit[, parentheses[, grouping]]]]) and FormatDateTime(date[,
// named format]) give the US locale's forms through the same formats.
#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/functions/value_format.h"
#include "engine/values/conversion.h"
#include "engine/values/locale_number.h"
#include "engine/values/text_form.h"

namespace engine::functions {

namespace {

std::optional<WeekRules> ReadWeekRules(const FunctionArgs& args) {
  WeekRules rules;
  if (args.Has(2) && !args.IsNull(2)) {
    std::optional<std::int64_t> day = args.Integer(2, "the first day of the week", 0, 7);
    if (!day) return std::nullopt;
    rules.firstDayOfWeek = *day == 0 ? 1 : static_cast<int>(*day);
  }
  if (args.Has(3) && !args.IsNull(3)) {
    std::optional<std::int64_t> rule = args.Integer(3, "the first week of the year", 0, 3);
    if (!rule) return std::nullopt;
    rules.firstWeek = *rule == 0 ? FirstWeekRule::jan1 : static_cast<FirstWeekRule>(*rule);
  }
  return rules;
}

std::string FormatTextValue(std::string_view text, std::string_view format,
                            const WeekRules& rules) {
  switch (KindOfFormat(format)) {
    case FormatKind::text:
      return FormatText(text, format);
    case FormatKind::number:
      if (std::optional<double> number = ParseLocaleNumberText(text)) {
        return FormatNumber(*number, format, rules);
      }
      break;
    case FormatKind::date:
      if (std::optional<double> serial = ParseDateText(text)) {
        return FormatDate(*serial, format, rules);
      }
      if (std::optional<double> number = ParseNumberText(text)) {
        return FormatDate(*number, format, rules);
      }
      break;
  }
  return std::string(text);
}

void Format(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<WeekRules> rules = ReadWeekRules(args);
  if (!rules) return;
  std::string format = args.Has(1) ? args.Text(1) : std::string();
  if (args.IsNull(0)) {
    if (std::optional<std::string> section = NullSection(format)) {
      return ResultText(context, *section);
    }
    return sqlite3_result_null(context);
  }
  if (format.empty()) return ResultText(context, args.Text(0));
  int storage = sqlite3_value_type(args.raw(0));
  if (storage == SQLITE_TEXT) {
    return ResultText(context, FormatTextValue(args.TextView(0), format, *rules));
  }
  if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) {
    return ResultText(context, args.Text(0));
  }
  std::optional<double> stored = args.Number(0);  // a CURRENCY as its amount
  if (!stored) return;
  const double number = *stored;
  if (KindOfFormat(format) == FormatKind::text) {
    return ResultText(context, FormatText(args.Text(0), format));
  }
  if (args.TypeOf(0) == JetType::jetDateTime) {
    return ResultText(context, FormatDate(number, format, *rules));
  }
  ResultText(context, FormatNumber(number, format, *rules));
}

// The settings of FormatNumber, FormatCurrency and FormatPercent, with the US
// locale's defaults: two decimals, a 0 before the point, digits grouped by
// thousands, and a leading minus for negative numbers, where a currency
// amount is put in parentheses, as the named format Currency does.
enum class Figure { number, currency, percent };

// A tristate setting: -1 (vbTrue), 0 (vbFalse) or -2 (vbUseDefault).
std::optional<bool> Tristate(const FunctionArgs& args, int i, std::string_view what,
                             bool fallback) {
  if (!args.Has(i) || args.IsNull(i)) return fallback;
  std::optional<std::int64_t> setting = args.Integer(i, what, -2, 0);
  if (!setting) return std::nullopt;
  return *setting == -2 ? fallback : *setting == -1;
}

// The custom format that the settings stand for: $#,##0.00;($#,##0.00) for
// FormatCurrency's defaults.
std::optional<std::string> FigureFormat(const FunctionArgs& args, Figure figure) {
  std::int64_t decimals = 2;
  if (args.Has(1) && !args.IsNull(1)) {
    std::optional<std::int64_t> given = args.Integer(1, "the number of decimals", -1, 99);
    if (!given) return std::nullopt;
    if (*given >= 0) decimals = *given;
  }
  std::optional<bool> leading = Tristate(args, 2, "the leading digit setting", true);
  if (!leading) return std::nullopt;
  std::optional<bool> parentheses =
      Tristate(args, 3, "the parentheses setting", figure == Figure::currency);
  if (!parentheses) return std::nullopt;
  std::optional<bool> grouping = Tristate(args, 4, "the grouping setting", true);
  if (!grouping) return std::nullopt;
  // Without decimals there is no point for a leading digit to stand before.
  bool zero = *leading || decimals == 0;
  std::string digits = *grouping ? (zero ? "#,##0" : "#,###") : (zero ? "0" : "#");
  if (decimals > 0) digits += "." + std::string(static_cast<std::size_t>(decimals), '0');
  std::string positive =
      (figure == Figure::currency ? "$" : "") + digits + (figure == Figure::percent ? "%" : "");
  return *parentheses ? positive + ";(" + positive + ")" : positive;
}

template <Figure figure>
void FormatFigure(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<std::string> format = FigureFormat(args, figure);
  if (!format) return;
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> number = args.Number(0);
  if (!number) return;
  ResultText(context, FormatNumber(*number, *format, WeekRules{}));
}

// FormatDateTime(date[, named format]): 0 vbGeneralDate (the default), 1
// vbLongDate, 2 vbShortDate, 3 vbLongTime, 4 vbShortTime.
void FormatDateTime(sqlite3_context* context, int argc, sqlite3_value** argv) {
  static constexpr const char* kNamedFormats[] = {"General Date", "Long Date", "Short Date",
                                                  "Long Time", "Short Time"};
  FunctionArgs args(context, argc, argv);
  std::int64_t named = 0;
  if (args.Has(1) && !args.IsNull(1)) {
    std::optional<std::int64_t> given = args.Integer(1, "the named format", 0, 4);
    if (!given) return;
    named = *given;
  }
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<double> serial = args.Date(0);
  if (!serial) return;
  ResultText(context,
             FormatDate(*serial, kNamedFormats[static_cast<std::size_t>(named)], WeekRules{}));
}

const FunctionImpl kFormatFunctions[] = {
    {"jet_format", Format},
    {"jet_formatnumber", FormatFigure<Figure::number>},
    {"jet_formatcurrency", FormatFigure<Figure::currency>},
    {"jet_formatpercent", FormatFigure<Figure::percent>},
    {"jet_formatdatetime", FormatDateTime},
};

}  // namespace

std::span<const FunctionImpl> FormatFunctions() { return kFormatFunctions; }

}  // namespace engine::functions
