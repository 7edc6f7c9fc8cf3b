// COleVariant: one field value as the recordset hands it out, tagged with the
// variant type code of its Jet type.
//
// Text is UTF-8. A byte array (BINARY, LONGBINARY) has the code
// VT_ARRAY | VT_UI1. A GUID comes as text {xxxxxxxx-...}. A DECIMAL comes
// as VT_DECIMAL in the OLE DECIMAL layout: a 96-bit coefficient, its scale
// (the digits after the point, as its field has them) and its sign.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/values/value.h"

using VARTYPE = std::uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_DECIMAL = 14;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_ARRAY = 0x2000;

// The OLE DECIMAL: the number is (Hi32 * 2^64 + Lo64) / 10^scale, negative
// when sign is DECIMAL_NEG.
struct DECIMAL {
  std::uint16_t wReserved = 0;
  std::uint8_t scale = 0;
  std::uint8_t sign = 0;
  std::uint32_t Hi32 = 0;
  std::uint64_t Lo64 = 0;
};
inline constexpr std::uint8_t DECIMAL_NEG = 0x80;

class COleVariant {
 public:
  COleVariant() = default;  // VT_EMPTY
  // The variant for an engine value.
  explicit COleVariant(const engine::Value& value);
  virtual ~COleVariant() = default;
  COleVariant(const COleVariant&) = default;
  COleVariant& operator=(const COleVariant&) = default;

  void Clear();

  VARTYPE vt = VT_EMPTY;
  std::uint8_t bVal = 0;
  std::int16_t iVal = 0;
  std::int32_t lVal = 0;
  float fltVal = 0;
  double dblVal = 0;
  std::int16_t boolVal = 0;  // -1 true, 0 false
  double date = 0;
  std::int64_t cyVal = 0;  // currency: amount * 10000
  DECIMAL decVal;
  std::string bstrVal;
  std::vector<std::uint8_t> parray;
};
