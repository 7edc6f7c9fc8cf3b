#include "db/ole_variant.h"

#include "engine/values/text_form.h"

using engine::JetType;

COleVariant::COleVariant(const engine::Value& value) {
  switch (value.type()) {
    case JetType::jetNull:
      vt = VT_NULL;
      break;
    case JetType::jetBit:
      vt = VT_BOOL;
      boolVal = value.AsInteger() != 0 ? -1 : 0;
      break;
    case JetType::jetByte:
      vt = VT_UI1;
      bVal = static_cast<std::uint8_t>(value.AsInteger());
      break;
    case JetType::jetShort:
      vt = VT_I2;
      iVal = static_cast<std::int16_t>(value.AsInteger());
      break;
    case JetType::jetLong:
      vt = VT_I4;
      lVal = static_cast<std::int32_t>(value.AsInteger());
      break;
    case JetType::jetCurrency:
      vt = VT_CY;
      cyVal = value.CurrencyUnits();
      break;
    case JetType::jetSingle:
      vt = VT_R4;
      fltVal = static_cast<float>(value.AsDouble());
      break;
    case JetType::jetDouble:
      vt = VT_R8;
      dblVal = value.AsDouble();
      break;
    case JetType::jetDateTime:
      vt = VT_DATE;
      date = value.AsDouble();
      break;
    case JetType::jetText:
    case JetType::jetMemo:
      vt = VT_BSTR;
      bstrVal = value.AsText();
      break;
    case JetType::jetGuid:
      vt = VT_BSTR;
      bstrVal = engine::GuidText(value.AsBytes());
      break;
    case JetType::jetBinary:
    case JetType::jetLongBinary:
      vt = VT_ARRAY | VT_UI1;
      parray = value.AsBytes();
      break;
    case JetType::jetVariant:
      vt = VT_EMPTY;
      break;
  }
}

void COleVariant::Clear() { *this = COleVariant(); }
