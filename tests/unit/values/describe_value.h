// Describe: a value as one line of test output, its Jet type and its payload
// exactly as held ("CURRENCY 123450", "TEXT 'x'", "BINARY 01ff").
#pragma once

#include <cstdio>
#include <string>

#include "engine/values/value.h"

namespace engine {

inline std::string Describe(const Value& v) {
  std::string out(JetTypeName(v.type()));
  char buffer[64];
  switch (v.type()) {
    case JetType::jetNull:
    case JetType::jetVariant:
      return out;
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
    case JetType::jetCurrency:
      return out + " " + std::to_string(v.AsInteger());
    case JetType::jetSingle:
    case JetType::jetDouble:
    case JetType::jetDateTime:
      std::snprintf(buffer, sizeof buffer, " %.17g", v.AsDouble());
      return out + buffer;
    case JetType::jetText:
    case JetType::jetMemo:
      return out + " '" + v.AsText() + "'";
    case JetType::jetDecimal:
      return out + " " + v.AsDecimal().Text();
    case JetType::jetBinary:
    case JetType::jetLongBinary:
    case JetType::jetGuid:
      out += ' ';
      for (std::uint8_t b : v.AsBytes()) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        out += buffer;
      }
      return out;
  }
  return out;
}

}  // namespace engine
