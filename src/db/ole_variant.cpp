#include "db/ole_variant.h"

#include "engine/values/text_form.h"

using engine::ListingKind;

COleVariant::COleVariant(const engine::Value& value) {
  switch (engine::TypeInfo(value.type()).listing) {
    case ListingKind::null:
      vt = VT_NULL;
      break;
    case ListingKind::boolean:
      vt = VT_BOOL;
      boolVal = value.AsInteger() != 0 ? -1 : 0;
      break;
    case ListingKind::byte:
      vt = VT_UI1;
      bVal = static_cast<std::uint8_t>(value.AsInteger());
      break;
    case ListingKind::shortInteger:
      vt = VT_I2;
      iVal = static_cast<std::int16_t>(value.AsInteger());
      break;
    case ListingKind::longInteger:
      vt = VT_I4;
      lVal = static_cast<std::int32_t>(value.AsInteger());
      break;
    case ListingKind::currency:
      vt = VT_CY;
      cyVal = value.CurrencyUnits();
      break;
    case ListingKind::single:
      vt = VT_R4;
      fltVal = static_cast<float>(value.AsDouble());
      break;
    case ListingKind::doubleNumber:
      vt = VT_R8;
      dblVal = value.AsDouble();
      break;
    case ListingKind::date:
      vt = VT_DATE;
      date = value.AsDouble();
      break;
    case ListingKind::text:
      vt = VT_BSTR;
      bstrVal = value.AsText();
      break;
    case ListingKind::guidText:
      vt = VT_BSTR;
      bstrVal = engine::GuidText(value.AsBytes());
      break;
    case ListingKind::bytes:
      vt = VT_ARRAY | VT_UI1;
      parray = value.AsBytes();
      break;
    case ListingKind::decimal: {
      const engine::Decimal& d = value.AsDecimal();
      vt = VT_DECIMAL;
      decVal.scale = static_cast<std::uint8_t>(d.scale());
      decVal.sign = d.negative() ? DECIMAL_NEG : 0;
      decVal.Hi32 = d.high();
      decVal.Lo64 = d.low();
      break;
    }
    case ListingKind::empty:
      vt = VT_EMPTY;
      break;
  }
}

void COleVariant::Clear() { *this = COleVariant(); }
