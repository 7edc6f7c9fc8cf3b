#include "engine/functions/function_table.h"

#include <strings.h>

#include <string>

#include "engine/functions/result_types.h"

namespace engine::functions {

namespace {

using enum JetType;

constexpr bool kTypes = true;  // the translator appends the arguments' type codes
constexpr bool kKind = true;   // an aggregate with a companion that answers its kind

// clang-format off
const FunctionInfo kFunctions[] = {
    // Choices and tests
    {"IIf", "jet_iif", 3, 3, false, IIfType},
    {"Switch", "jet_switch", 2, -1, false, SwitchType},
    {"Choose", "jet_choose", 2, -1, false, ChooseType, false, 1},
    {"IsNull", "jet_isnull", 1, 1, false, Always<jetBit>},
    {"IsNumeric", "jet_isnumeric", 1, 1, false, Always<jetBit>, kTypes},
    {"IsDate", "jet_isdate", 1, 1, false, Always<jetBit>, kTypes},
    {"Nz", "jet_nz", 1, 2, false, NzType, false, 0},
    // Text
    {"Len", "jet_len", 1, 1, false, Always<jetLong>, kTypes},
    {"Left", "jet_left", 2, 2, false, Always<jetText>, kTypes},
    {"Right", "jet_right", 2, 2, false, Always<jetText>, kTypes},
    {"Mid", "jet_mid", 2, 3, false, Always<jetText>, kTypes},
    {"InStr", "jet_instr", 2, 4, false, Always<jetLong>, kTypes},
    {"InStrRev", "jet_instrrev", 2, 4, false, Always<jetLong>, kTypes},
    {"UCase", "jet_ucase", 1, 1, false, Always<jetText>, kTypes},
    {"LCase", "jet_lcase", 1, 1, false, Always<jetText>, kTypes},
    {"Trim", "jet_trim", 1, 1, false, Always<jetText>, kTypes},
    {"LTrim", "jet_ltrim", 1, 1, false, Always<jetText>, kTypes},
    {"RTrim", "jet_rtrim", 1, 1, false, Always<jetText>, kTypes},
    {"Space", "jet_space", 1, 1, false, Always<jetText>},
    {"String", "jet_string", 2, 2, false, Always<jetText>, kTypes},
    {"Replace", "jet_replace", 3, 6, false, Always<jetText>, kTypes},
    {"StrComp", "jet_strcomp", 2, 3, false, Always<jetShort>, kTypes},
    {"StrReverse", "jet_strreverse", 1, 1, false, Always<jetText>, kTypes},
    {"Chr", "jet_chr", 1, 1, false, Always<jetText>},
    {"Asc", "jet_asc", 1, 1, false, Always<jetLong>, kTypes},
    {"ChrW", "jet_chrw", 1, 1, false, Always<jetText>},
    {"AscW", "jet_ascw", 1, 1, false, Always<jetShort>, kTypes},
    {"StrConv", "jet_strconv", 2, 3, false, Always<jetText>, kTypes},
    {"Val", "jet_val", 1, 1, false, Always<jetDouble>, kTypes},
    {"Str", "jet_str", 1, 1, false, Always<jetText>, kTypes},
    {"Hex", "jet_hex", 1, 1, false, Always<jetText>, kTypes},
    {"Oct", "jet_oct", 1, 1, false, Always<jetText>, kTypes},
    {"Format", "jet_format", 1, 4, false, Always<jetText>, kTypes},
    {"FormatNumber", "jet_formatnumber", 1, 5, false, Always<jetText>},
    {"FormatCurrency", "jet_formatcurrency", 1, 5, false, Always<jetText>},
    {"FormatPercent", "jet_formatpercent", 1, 5, false, Always<jetText>},
    {"FormatDateTime", "jet_formatdatetime", 1, 2, false, Always<jetText>},
    // Conversions
    {"CStr", "jet_cstr", 1, 1, false, Always<jetText>, kTypes},
    {"CInt", "jet_cint", 1, 1, false, Always<jetShort>},
    {"CLng", "jet_clng", 1, 1, false, Always<jetLong>},
    {"CSng", "jet_csng", 1, 1, false, Always<jetSingle>},
    {"CDbl", "jet_cdbl", 1, 1, false, Always<jetDouble>},
    {"CCur", "jet_ccur", 1, 1, false, Always<jetCurrency>, kTypes},
    {"CDec", "jet_cdec", 1, 1, false, Always<jetDecimal>, kTypes},
    {"CDate", "jet_cdate", 1, 1, false, Always<jetDateTime>},
    {"CBool", "jet_cbool", 1, 1, false, Always<jetBit>},
    {"CByte", "jet_cbyte", 1, 1, false, Always<jetByte>},
    {"CVDate", "jet_cvdate", 1, 1, false, Always<jetDateTime>},
    {"CVar", "jet_cvar", 1, 1, false, SameAsFirst, false, 0},
    // Numbers
    {"Int", "jet_int", 1, 1, false, NumberLikeFirst, kTypes},
    {"Fix", "jet_fix", 1, 1, false, NumberLikeFirst, kTypes},
    {"Abs", "jet_abs", 1, 1, false, NumberLikeFirst, kTypes},
    {"Round", "jet_round", 1, 2, false, NumberLikeFirst, kTypes},
    {"Sgn", "jet_sgn", 1, 1, false, Always<jetShort>},
    {"Sqr", "jet_sqr", 1, 1, false, Always<jetDouble>},
    {"Exp", "jet_exp", 1, 1, false, Always<jetDouble>},
    {"Log", "jet_log", 1, 1, false, Always<jetDouble>},
    {"Sin", "jet_sin", 1, 1, false, Always<jetDouble>},
    {"Cos", "jet_cos", 1, 1, false, Always<jetDouble>},
    {"Tan", "jet_tan", 1, 1, false, Always<jetDouble>},
    {"Atn", "jet_atn", 1, 1, false, Always<jetDouble>},
    {"Rnd", "jet_rnd", 0, 1, false, Always<jetSingle>},
    {"Partition", "jet_partition", 4, 4, false, Always<jetText>},
    // Dates and times
    {"Now", "jet_now", 0, 0, false, Always<jetDateTime>},
    {"Date", "jet_date", 0, 0, false, Always<jetDateTime>},
    {"Time", "jet_time", 0, 0, false, Always<jetDateTime>},
    {"Year", "jet_year", 1, 1, false, Always<jetShort>},
    {"Month", "jet_month", 1, 1, false, Always<jetShort>},
    {"Day", "jet_day", 1, 1, false, Always<jetShort>},
    {"Hour", "jet_hour", 1, 1, false, Always<jetShort>},
    {"Minute", "jet_minute", 1, 1, false, Always<jetShort>},
    {"Second", "jet_second", 1, 1, false, Always<jetShort>},
    {"Weekday", "jet_weekday", 1, 2, false, Always<jetShort>},
    {"DateAdd", "jet_dateadd", 3, 3, false, Always<jetDateTime>},
    {"DateDiff", "jet_datediff", 3, 5, false, Always<jetLong>},
    {"DatePart", "jet_datepart", 2, 4, false, Always<jetShort>},
    {"DateSerial", "jet_dateserial", 3, 3, false, Always<jetDateTime>},
    {"TimeSerial", "jet_timeserial", 3, 3, false, Always<jetDateTime>},
    {"DateValue", "jet_datevalue", 1, 1, false, Always<jetDateTime>},
    {"TimeValue", "jet_timevalue", 1, 1, false, Always<jetDateTime>},
    {"MonthName", "jet_monthname", 1, 2, false, Always<jetText>},
    {"WeekdayName", "jet_weekdayname", 1, 3, false, Always<jetText>},
    // Aggregates
    {"Count", "jet_count", 1, 1, true, Always<jetLong>},
    {"Sum", "jet_sum", 1, 1, true, SumType, kTypes, -1, kKind},
    {"Avg", "jet_avg", 1, 1, true, AvgType, kTypes, -1, kKind},
    {"Min", "jet_min", 1, 1, true, SameAsFirst, kTypes, -1, kKind},
    {"Max", "jet_max", 1, 1, true, SameAsFirst, kTypes, -1, kKind},
    {"First", "jet_first", 1, 1, true, SameAsFirst, kTypes, -1, kKind},
    {"Last", "jet_last", 1, 1, true, SameAsFirst, kTypes, -1, kKind},
    {"StDev", "jet_stdev", 1, 1, true, Always<jetDouble>},
    {"StDevP", "jet_stdevp", 1, 1, true, Always<jetDouble>},
    {"Var", "jet_var", 1, 1, true, Always<jetDouble>},
    {"VarP", "jet_varp", 1, 1, true, Always<jetDouble>},
};
// clang-format on

}  // namespace

namespace {

const FunctionInfo* FindExactly(std::string_view jetName) {
  for (const FunctionInfo& info : kFunctions) {
    if (info.jetName.size() == jetName.size() &&
        strncasecmp(info.jetName.data(), jetName.data(), jetName.size()) == 0) {
      return &info;
    }
  }
  return nullptr;
}

// The functions that Jet also knows with a '$' (Left$, Mid$, Format$, ...),
// the forms that always answer text.
bool HasDollarForm(std::string_view jetName) {
  static constexpr std::string_view kDollarForms[] = {
      "Chr", "ChrW",  "Format", "Hex",   "LCase", "Left",   "LTrim", "Mid",
      "Oct", "Right", "RTrim",  "Space", "Str",   "String", "Trim",  "UCase"};
  for (std::string_view name : kDollarForms) {
    if (name.size() == jetName.size() &&
        strncasecmp(name.data(), jetName.data(), jetName.size()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

const FunctionInfo* FindFunction(std::string_view jetName) {
  if (const FunctionInfo* info = FindExactly(jetName)) return info;
  if (jetName.size() > 1 && jetName.back() == '$') {
    std::string_view base = jetName.substr(0, jetName.size() - 1);
    if (HasDollarForm(base)) return FindExactly(base);
  }
  return nullptr;
}

std::span<const FunctionInfo> AllFunctions() { return kFunctions; }

}  // namespace engine::functions
