// Reading dates and times written as text in the US forms that Jet accepts in
// #date# literals, in CDate and in a text stored into a DATETIME field.
//
// A date, a time, or a date followed by a time:
//   dates  1/15/2000  1-15-2000  2000-01-15  2000/1/15  15-Jan-2000  15 January 2000
//          Jan 15, 2000  January 15 2000  1/15 and Jan 15 (the current year)
//   times  10:30  10:30:15  10:30 PM  10 PM  (AM/PM in any case)
// Month and day are in US order; a date impossible in that order (2/30/2000,
// 13/1/2000) is no date: it is not read day first, which would give a
// different date for 1/12 than the writer of 12/1 may have meant. A year of
// one or two digits is 2000-2029 for 00-29 and 1930-1999 for 30-99; three or
// four digits are the year itself. Valid dates run from 1/1/100 to 12/31/9999.
// A time alone is a time on day 0 (12/30/1899).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The serial of the date text, `currentYear` standing for a date written
// without its year; nullopt when the text is no date.
std::optional<double> ReadDateText(std::string_view text, int currentYear);

// The year of today's local date, for dates written without their year.
int CurrentLocalYear();

}  // namespace engine
