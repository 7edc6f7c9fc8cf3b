// The Format function's formatting of one value by a format text, in US
// English: custom number formats (0 # . , % E+ E- and literals, with up to
// four sections for positive, negative, zero and Null values), custom date
// formats (d dd ddd dddd m mm mmm mmmm y yy yyyy q w ww h hh n nn s ss,
// AM/PM am/pm A/P a/p, c, ddddd, dddddd, ttttt), text formats (@ & < > !),
// "quoted" literals and backslash escapes, and the named formats (General
// Number, Currency, Fixed, Standard, Percent, Scientific, Yes/No,
// True/False, On/Off, General Date, Long Date, Medium Date, Short Date, Long
// Time, Medium Time, Short Time).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/values/ole_date.h"

namespace engine::functions {

struct WeekRules {
  int firstDayOfWeek = 1;  // 1 Sunday .. 7 Saturday
  FirstWeekRule firstWeek = FirstWeekRule::jan1;
};

// A number by a number format (custom or named). A date format applied to a
// number formats it as a date serial.
std::string FormatNumber(double value, std::string_view format, const WeekRules& rules);
// A date serial by a date format (custom or named); a number format formats
// the serial as a number.
std::string FormatDate(double serial, std::string_view format, const WeekRules& rules);
// A text by a text format; the text unchanged for formats of other kinds.
std::string FormatText(std::string_view text, std::string_view format);
// The Null section (the fourth) of a number format; nullopt when there is none.
std::optional<std::string> NullSection(std::string_view format);

// Whether a format (custom or named) formats dates and times, numbers, or text.
enum class FormatKind { date, number, text };
FormatKind KindOfFormat(std::string_view format);

}  // namespace engine::functions
