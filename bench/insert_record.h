// Record i of the INSERT benchmarks: the scripts of Kelvra and the shell and
// the INSERT floor program all store these values, so that the check can
// compare what each of them stored.
#pragma once

namespace bench {

inline constexpr const char* kInsertTable = "bench";
inline constexpr const char* kInsertFields = "(name, num, x, d, c)";

// name is "name " followed by num.
struct InsertRecord {
  long num;
  double x;
  double date;      // a DATETIME as days since 12/30/1899
  double currency;  // the amount; a file keeps it as currencyUnits
  long long currencyUnits;
};

inline InsertRecord InsertRecordOf(long i) {
  return {i, static_cast<double>(i) + 0.5, 36000.0 + static_cast<double>(i % 5000),
          static_cast<double>(i % 100000) + 0.25, (i % 100000) * 10000LL + 2500};
}

}  // namespace bench
