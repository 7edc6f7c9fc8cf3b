#include "db/ole_date_time.h"

#include "engine/values/text_form.h"

std::string COleDateTime::Format(unsigned long, unsigned long) const {
  return engine::DateTimeText(m_dt);
}

std::string COleCurrency::Format(unsigned long, unsigned long) const {
  return engine::CurrencyText(m_cur);
}
