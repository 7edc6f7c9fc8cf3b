#include "engine/values/jet_type.h"

namespace engine {

std::string_view JetTypeName(JetType type) {
  switch (type) {
    case JetType::jetNull:
      return "NULL";
    case JetType::jetBit:
      return "BIT";
    case JetType::jetByte:
      return "BYTE";
    case JetType::jetShort:
      return "SHORT";
    case JetType::jetLong:
      return "LONG";
    case JetType::jetCurrency:
      return "CURRENCY";
    case JetType::jetSingle:
      return "SINGLE";
    case JetType::jetDouble:
      return "DOUBLE";
    case JetType::jetDateTime:
      return "DATETIME";
    case JetType::jetText:
      return "TEXT";
    case JetType::jetMemo:
      return "MEMO";
    case JetType::jetBinary:
      return "BINARY";
    case JetType::jetLongBinary:
      return "LONGBINARY";
    case JetType::jetGuid:
      return "GUID";
    case JetType::jetVariant:
      return "VARIANT";
  }
  return "?";
}

}  // namespace engine
