#include "engine/values/ole_date.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

namespace chrono = std::chrono;

// Days from 1/1/1970 to 12/30/1899 is -25569.
constexpr std::int64_t kEpochOffset = 25569;

// <chrono>'s years run from -32767 to 32767; the calendar repeats every 400
// years, which are 146097 days, so far years are moved by whole eras.
constexpr std::int64_t kYearsPerEra = 400;
constexpr std::int64_t kDaysPerEra = 146097;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// Linear seconds of the first and last valid moments (1/1/100 00:00:00 and
// 12/31/9999 23:59:59); constant, computed once.
std::int64_t MinSeconds() {
  static const std::int64_t value = DaysFromCivil(kMinDateYear, 1, 1) * kSecondsPerDay;
  return value;
}
std::int64_t MaxSeconds() {
  static const std::int64_t value =
      DaysFromCivil(kMaxDateYear, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;
  return value;
}

// Serials well beyond the valid range are refused before any integer conversion.
constexpr double kSerialGuard = 4.0e6;

std::optional<std::int64_t> RoundedSeconds(double serial) {
  if (!std::isfinite(serial) || std::fabs(serial) > kSerialGuard) return std::nullopt;
  const double wholeDays = std::trunc(serial);
  const double timeOfDay = std::fabs(serial - wholeDays);
  const auto seconds = static_cast<std::int64_t>(std::llround(timeOfDay * 86400.0));
  return static_cast<std::int64_t>(wholeDays) * kSecondsPerDay + seconds;
}

}  // namespace

bool IsLeapYear(std::int64_t year) {
  return chrono::year(static_cast<int>(FloorMod(year, kYearsPerEra))).is_leap();
}

int DaysInMonth(std::int64_t year, int month) {
  const chrono::year_month_day_last last(
      chrono::year(static_cast<int>(FloorMod(year, kYearsPerEra))),
      chrono::month_day_last(chrono::month(static_cast<unsigned>(month))));
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  const std::int64_t eras = FloorDiv(year, kYearsPerEra);
  const chrono::year_month_day date(chrono::year(static_cast<int>(year - eras * kYearsPerEra)),
                                    chrono::month(static_cast<unsigned>(month)),
                                    chrono::day(static_cast<unsigned>(day)));
  return chrono::sys_days(date).time_since_epoch().count() + kEpochOffset + eras * kDaysPerEra;
}

[[gnu::hot]] DateParts CivilFromDays(std::int64_t dayNumber) {
  const std::int64_t sinceEpoch = dayNumber - kEpochOffset;
  const std::int64_t eras = FloorDiv(sinceEpoch, kDaysPerEra);
  const chrono::year_month_day date(
      chrono::sys_days(chrono::days(sinceEpoch - eras * kDaysPerEra)));
  DateParts parts;
  parts.year = static_cast<int>(int{date.year()} + eras * kYearsPerEra);
  parts.month = static_cast<int>(static_cast<unsigned>(date.month()));
  parts.day = static_cast<int>(static_cast<unsigned>(date.day()));
  return parts;
}

bool IsValidDateSerial(double serial) { return SerialToSeconds(serial).has_value(); }

[[gnu::hot]] std::optional<std::int64_t> SerialToSeconds(double serial) {
  const std::optional<std::int64_t> seconds = RoundedSeconds(serial);
  if (!seconds || *seconds < MinSeconds() || *seconds > MaxSeconds()) return std::nullopt;
  return seconds;
}

double SecondsToSerial(std::int64_t seconds) {
  const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
  return JoinSerial(day, static_cast<double>(seconds - day * kSecondsPerDay));
}

double JoinSerial(std::int64_t dayNumber, double secondOfDay) {
  const double fraction = secondOfDay / 86400.0;
  const auto day = static_cast<double>(dayNumber);
  return dayNumber >= 0 ? day + fraction : day - fraction;
}

std::optional<std::int64_t> DayNumberOf(double serial) {
  const std::optional<std::int64_t> seconds = SerialToSeconds(serial);
  if (!seconds) return std::nullopt;
  return FloorDiv(*seconds, kSecondsPerDay);
}

[[gnu::hot]] std::optional<DateParts> SerialToParts(double serial) {
  const std::optional<std::int64_t> seconds = SerialToSeconds(serial);
  if (!seconds) return std::nullopt;
  const std::int64_t day = FloorDiv(*seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = *seconds - day * kSecondsPerDay;
  DateParts parts = CivilFromDays(day);
  parts.hour = static_cast<int>(secondOfDay / 3600);
  parts.minute = static_cast<int>(secondOfDay / 60 % 60);
  parts.second = static_cast<int>(secondOfDay % 60);
  return parts;
}

std::optional<double> PartsToSerial(const DateParts& p) {
  if (p.year < kMinDateYear || p.year > kMaxDateYear || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59) {
    return std::nullopt;
  }
  const std::int64_t secondOfDay = p.hour * 3600 + p.minute * 60 + p.second;
  return JoinSerial(DaysFromCivil(p.year, p.month, p.day), static_cast<double>(secondOfDay));
}

std::optional<double> DateSerialOf(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Parts far outside any valid date are refused before the arithmetic can overflow.
  constexpr std::int64_t kGuard = 100'000'000;
  if (year < -kGuard || year > kGuard || month < -kGuard || month > kGuard || day < -kGuard ||
      day > kGuard) {
    return std::nullopt;
  }
  const std::int64_t monthIndex = year * 12 + (month - 1);
  const std::int64_t normalYear = FloorDiv(monthIndex, 12);
  const auto normalMonth = static_cast<int>(FloorMod(monthIndex, 12) + 1);
  const std::int64_t dayNumber = DaysFromCivil(normalYear, normalMonth, 1) + (day - 1);
  const double serial = static_cast<double>(dayNumber);
  if (!IsValidDateSerial(serial)) return std::nullopt;
  return serial;
}

std::optional<double> AddMonths(double serial, std::int64_t months) {
  const std::optional<std::int64_t> seconds = SerialToSeconds(serial);
  if (!seconds || months < -200'000 || months > 200'000) return std::nullopt;
  const std::int64_t day = FloorDiv(*seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = *seconds - day * kSecondsPerDay;
  const DateParts date = CivilFromDays(day);
  const std::int64_t monthIndex = std::int64_t{date.year} * 12 + (date.month - 1) + months;
  const std::int64_t year = FloorDiv(monthIndex, 12);
  const auto month = static_cast<int>(FloorMod(monthIndex, 12) + 1);
  if (year < kMinDateYear || year > kMaxDateYear) return std::nullopt;
  const int dayOfMonth = date.day < DaysInMonth(year, month) ? date.day : DaysInMonth(year, month);
  return JoinSerial(DaysFromCivil(year, month, dayOfMonth), static_cast<double>(secondOfDay));
}

int WeekdayOfDay(std::int64_t dayNumber, int firstDayOfWeek) {
  const chrono::weekday weekday{chrono::sys_days(chrono::days(dayNumber - kEpochOffset))};
  const std::int64_t sundayBased = weekday.c_encoding() + 1;
  return static_cast<int>(FloorMod(sundayBased - firstDayOfWeek, 7) + 1);
}

std::optional<int> Weekday(double serial, int firstDayOfWeek) {
  const std::optional<std::int64_t> seconds = SerialToSeconds(serial);
  if (!seconds) return std::nullopt;
  return WeekdayOfDay(FloorDiv(*seconds, kSecondsPerDay), firstDayOfWeek);
}

int DayOfYear(const DateParts& parts) {
  return static_cast<int>(DaysFromCivil(parts.year, parts.month, parts.day) -
                          DaysFromCivil(parts.year, 1, 1) + 1);
}

std::int64_t WeekStart(std::int64_t dayNumber, int firstDayOfWeek) {
  return dayNumber - (WeekdayOfDay(dayNumber, firstDayOfWeek) - 1);
}

namespace {

// The day on which week 1 of `year` starts under the rule.
std::int64_t FirstWeekStart(std::int64_t year, int firstDayOfWeek, FirstWeekRule rule) {
  const std::int64_t jan1 = DaysFromCivil(year, 1, 1);
  const std::int64_t start = WeekStart(jan1, firstDayOfWeek);
  const std::int64_t daysInNewYear = start + 7 - jan1;  // days of that week in the new year
  switch (rule) {
    case FirstWeekRule::jan1:
      return start;
    case FirstWeekRule::firstFourDays:
      return daysInNewYear >= 4 ? start : start + 7;
    case FirstWeekRule::firstFullWeek:
      return daysInNewYear == 7 ? start : start + 7;
  }
  return start;
}

}  // namespace

int WeekOfYear(std::int64_t dayNumber, int firstDayOfWeek, FirstWeekRule rule) {
  const std::int64_t year = CivilFromDays(dayNumber).year;
  // Under the January 1 rule the weeks count on to the year's end (up to 54),
  // as Jet counts them; under the other rules the last days of December may
  // already be week 1 of the next year.
  std::int64_t start = rule == FirstWeekRule::jan1 ? FirstWeekStart(year, firstDayOfWeek, rule)
                                                   : FirstWeekStart(year + 1, firstDayOfWeek, rule);
  if (dayNumber < start) start = FirstWeekStart(year, firstDayOfWeek, rule);
  if (dayNumber < start) start = FirstWeekStart(year - 1, firstDayOfWeek, rule);
  return static_cast<int>((dayNumber - start) / 7 + 1);
}

}  // namespace engine
