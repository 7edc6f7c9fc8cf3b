#include "engine/genuine/column_kind.h"

#include <cstdio>

namespace engine::genuine {
namespace {

constexpr int kAutoNumberFlag = 0x04;
constexpr int kCompressedTextFlag = 0x01;
constexpr int kCalculatedFlags = 0xC0;
constexpr int kBitsOfComplex = 0x07;  // what complex columns have in the flags byte

std::string UnknownType(int typeByte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", typeByte);
  return std::string("a field of type ") + hex +
         ", which no Jet type holds; its values are not read";
}

void SetType(Column& c, const ColumnDefinition& d, bool jet3) {
  switch (d.type) {
    case typeBool:
      c.type = JetType::jetBit;
      return;
    case typeByte:
      c.type = JetType::jetByte;
      return;
    case typeShort:
      c.type = JetType::jetShort;
      return;
    case typeLong:
      c.type = JetType::jetLong;
      c.counter = (d.flags & kAutoNumberFlag) != 0;
      return;
    case typeMoney:
      c.type = JetType::jetCurrency;
      return;
    case typeSingle:
      c.type = JetType::jetSingle;
      return;
    case typeDouble:
      c.type = JetType::jetDouble;
      return;
    case typeDateTime:
      c.type = JetType::jetDateTime;
      return;
    case typeBinary:
      c.type = JetType::jetBinary;
      c.size = d.size;
      return;
    case typeText:
      c.type = JetType::jetText;
      c.size = jet3 ? d.size : d.size / 2;
      return;
    case typeOle:
      c.type = JetType::jetLongBinary;
      return;
    case typeMemo:
      c.type = JetType::jetMemo;
      return;
    case typeGuid:
      c.type = JetType::jetGuid;
      return;
    case typeNumeric:
      c.type = JetType::jetText;
      c.decimal = true;
      c.precision = d.firstMisc;
      c.scale = d.secondMisc;
      return;
    case typeBigInt:
      c.type = JetType::jetText;
      c.decimal = true;
      c.precision = kBigIntPrecision;
      c.scale = 0;
      return;
    case typeComplex:
      c.type = JetType::jetLong;
      c.notRead =
          "an attachment, multi-value or version-history field (ACE only); its values "
          "are not read";
      return;
    case typeExtendedDate:
      c.type = JetType::jetDateTime;
      return;
    default:
      c.type = JetType::jetLongBinary;
      c.notRead = UnknownType(d.type);
      return;
  }
}

}  // namespace

bool IsCalculated(const ColumnDefinition& definition, bool jet3) {
  return !jet3 && (definition.extraFlags & kCalculatedFlags) != 0 &&
         definition.flags != kBitsOfComplex;
}

Column ColumnFromDefinition(const ColumnDefinition& definition, bool jet3) {
  Column column;
  column.name = definition.name;
  SetType(column, definition, jet3);
  if (!jet3 && (definition.type == typeText || definition.type == typeMemo)) {
    column.compressedUnicode = (definition.extraFlags & kCompressedTextFlag) != 0;
  }
  if (definition.type == typeText || definition.type == typeMemo) {
    column.sortOrder = definition.firstMisc | definition.secondMisc << 8;
  }
  column.calculated = IsCalculated(definition, jet3);
  if (column.calculated && definition.type == typeNumeric) {
    column.notRead =
        "a calculated DECIMAL field (ACE only), whose values each carry a scale of their own that "
        "no DECIMAL column holds; its values are not read";
  }
  return column;
}

int FixedValueSize(int columnType) {
  switch (columnType) {
    case typeByte:
      return 1;
    case typeShort:
      return 2;
    case typeLong:
    case typeSingle:
      return 4;
    case typeMoney:
    case typeDouble:
    case typeDateTime:
    case typeBigInt:
      return 8;
    case typeGuid:
      return 16;
    case typeNumeric:
      return 17;
    case typeExtendedDate:
      return kExtendedDateSize;
    default:
      return 0;
  }
}

}  // namespace engine::genuine
