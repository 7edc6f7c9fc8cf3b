// OLE date arithmetic: the date serial numbers that Jet keeps (days since
// 12/30/1899, the fraction the time of day) and the calendar they stand for.
//
// Serials before 12/30/1899 are not a plain time line: the integer part counts
// days back from 12/30/1899 and the fraction, taken as its absolute value, is
// the time of day on that day, so -1.25 is 12/29/1899 06:00:00 (and -0.25 is the
// same moment as 0.25). Arithmetic that moves along time (adding hours, counting
// the seconds between two dates) therefore goes through whole seconds on a
// linear time line (SerialToSeconds, SecondsToSerial), where every moment has
// one number and later moments have larger ones.
//
// The calendar is the proleptic Gregorian one; valid dates run from 1/1/100
// 00:00:00 to 12/31/9999 23:59:59. Times are taken to the nearest whole second,
// as the listing shows them.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

inline constexpr int kMinDateYear = 100;
inline constexpr int kMaxDateYear = 9999;
inline constexpr std::int64_t kSecondsPerDay = 86400;

// A calendar date and a time of day, every part within its natural range
// (month 1-12, day 1-31, hour 0-23, minute and second 0-59).
struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateParts&, const DateParts&) = default;
};

bool IsLeapYear(std::int64_t year);
// 28 to 31; month must be 1-12.
int DaysInMonth(std::int64_t year, int month);

// The day number (days since 12/30/1899, negative before it) of a calendar
// date. Month 1-12 and day 1-31 are expected; no range check of the year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
// The calendar date of a day number (only year, month and day are set).
DateParts CivilFromDays(std::int64_t dayNumber);

// True when the serial is finite and, taken to the nearest second, lies
// within 1/1/100 00:00:00 and 12/31/9999 23:59:59.
bool IsValidDateSerial(double serial);

// The moment of a serial as whole seconds since 12/30/1899 00:00:00 on the
// linear time line (the nearest second, halves away from zero); nullopt when
// the serial is no valid date.
std::optional<std::int64_t> SerialToSeconds(double serial);
// The serial of a moment given as seconds on the linear time line. No range
// check: IsValidDateSerial tells whether the result is a valid date.
double SecondsToSerial(std::int64_t seconds);

// The serial of day `dayNumber` at `secondOfDay` (0 <= secondOfDay < 86400,
// fractions allowed) with Jet's sign rule for days before 12/30/1899.
double JoinSerial(std::int64_t dayNumber, double secondOfDay);

// The day number of the (rounded) moment of a serial: -1 for -1.25, 0 for
// -0.25 and 0.25; nullopt when the serial is no valid date.
std::optional<std::int64_t> DayNumberOf(double serial);

// The calendar parts of a serial, taken to the nearest second (23:59:59.6
// becomes 00:00:00 of the next day); nullopt when the serial is no valid date.
std::optional<DateParts> SerialToParts(double serial);
// The serial of exact parts; nullopt when a part is outside its range (2/30,
// 25:00) or the date is outside 1/1/100 to 12/31/9999.
std::optional<double> PartsToSerial(const DateParts& parts);

// The serial of a date built the way DateSerial builds it: months beyond 12 or
// below 1 move into the following or previous years (2000, 14, 1 is 2/1/2001;
// 2000, 0, 1 is 12/1/1999) and days beyond the month's end or below 1 move
// into the following or previous months (day 0 is the last day of the
// previous month). The year is taken as given (the two-digit year rule is the
// caller's). nullopt when the date lands outside 1/1/100 to 12/31/9999.
std::optional<double> DateSerialOf(std::int64_t year, std::int64_t month, std::int64_t day);

// The serial moved by a number of months keeping the time of day, the day
// clamped to the end of a shorter month (1/31/2000 plus one month is
// 2/29/2000); nullopt when the serial or the result is no valid date.
std::optional<double> AddMonths(double serial, std::int64_t months);

// The day of the week, 1 to 7, counted from `firstDayOfWeek` (1 Sunday, the
// default, to 7 Saturday): 12/30/1899 is a Saturday, 7 with the default.
int WeekdayOfDay(std::int64_t dayNumber, int firstDayOfWeek = 1);
// nullopt when the serial is no valid date.
std::optional<int> Weekday(double serial, int firstDayOfWeek = 1);

// 1 to 366.
int DayOfYear(const DateParts& parts);

// How the first week of a year is chosen: the week holding January 1, the
// first week with at least four days of the new year, or the first full week.
enum class FirstWeekRule { jan1 = 1, firstFourDays = 2, firstFullWeek = 3 };

// The day number on which the week holding `dayNumber` starts.
std::int64_t WeekStart(std::int64_t dayNumber, int firstDayOfWeek = 1);
// The week of the year of a day. Under the January 1 rule the week holding
// January 1 is week 1 and the count runs on to December 31 (up to 54). Under
// the other rules a day before the year's first week belongs to the last week
// of the previous year (52 or 53), and the last days of December may be week 1
// of the next year.
int WeekOfYear(std::int64_t dayNumber, int firstDayOfWeek = 1,
               FirstWeekRule rule = FirstWeekRule::jan1);

}  // namespace engine
