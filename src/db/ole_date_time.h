// COleDateTime and COleCurrency: a date and a currency amount with the text
// forms of the database's locale (US English): 1/15/2000 10:30:00 PM and 12.5.
#pragma once

#include <cstdint>
#include <string>

inline constexpr unsigned long LANG_USER_DEFAULT = 0x0400;

class COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };
  COleDateTime() = default;
  explicit COleDateTime(double serial) : m_dt(serial) {}
  virtual ~COleDateTime() = default;
  std::string Format(unsigned long flags = 0, unsigned long locale = LANG_USER_DEFAULT) const;

  double m_dt = 0;
  DateTimeStatus m_status = valid;
};

class COleCurrency {
 public:
  enum CurrencyStatus { valid = 0, invalid = 1, null = 2 };
  COleCurrency() = default;
  explicit COleCurrency(std::int64_t units) : m_cur(units) {}
  virtual ~COleCurrency() = default;
  std::string Format(unsigned long flags = 0, unsigned long locale = LANG_USER_DEFAULT) const;

  std::int64_t m_cur = 0;  // amount * 10000
  CurrencyStatus m_status = valid;
};
