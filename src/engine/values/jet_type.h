// JetType: the type of a column, of an expression and of every value the
// engine hands out, with the names and rules of the Jet engine.
//
// Every fact about a type is one row of the types table (JetTypeInfo): its
// name, how a STRICT SQLite table stores it, how the recordset hands its
// values out for the listing, what kind of value it is, and its place in the
// one widening order by which numeric types combine.
//
// A COUNTER column is a jetLong column with the counter attribute (see
// catalog::Column); jetNull is the type of the Null literal, and jetVariant
// marks an expression whose type depends on the data (IIf with branches of
// different types): the value's own kind decides.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class JetType {
  jetNull,
  jetBit,
  jetByte,
  jetShort,
  jetLong,
  jetCurrency,
  jetSingle,
  jetDouble,
  jetDateTime,
  jetText,
  jetMemo,
  jetBinary,
  jetLongBinary,
  jetGuid,
  jetDecimal,
  jetVariant,
};

// How a STRICT SQLite table stores values of a type (none: no field has it).
enum class StorageClass { none, integer, real, text, blob };

// How the recordset hands a value of the type out, which decides how the
// listing prints it: the variant types of the engine interface (VT_BOOL,
// VT_UI1, VT_I2, VT_I4, VT_CY, VT_R4, VT_R8, VT_DATE, VT_BSTR, VT_DECIMAL, a
// byte array), Null, and an empty variant for a value of no type.
enum class ListingKind {
  null,
  empty,
  boolean,
  byte,
  shortInteger,
  longInteger,
  currency,
  single,
  doubleNumber,
  date,
  text,
  guidText,  // a GUID as its text {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
  bytes,
  decimal,
};

enum class TypeKind { null, integer, number, date, text, binary, guid, variant };

struct JetTypeInfo {
  JetType type;
  // The name in descriptions, and the name by which the catalog stores a
  // field's type ("LONG", "TEXT", ...).
  std::string_view name;
  bool fieldType;  // a field may have it (every type but Null and Variant)
  StorageClass storage;
  ListingKind listing;
  TypeKind kind;  // integer: BIT, BYTE, SHORT, LONG; number: CURRENCY, SINGLE, DOUBLE, DECIMAL
  // The place in Jet's widening order of numbers: BYTE < SHORT < LONG <
  // CURRENCY < SINGLE < DOUBLE < DECIMAL (the Variant's most precise type,
  // which any number joins). BIT ranks with SHORT: True is the Integer
  // -1, so BIT with BYTE needs a signed type. Dates, texts and the rest
  // stand outside the order (-1): a date with a number has no common numeric
  // type, and date arithmetic has rules of its own.
  int wideningRank;
};

// The types table, one row per JetType in enumerator order.
inline constexpr std::array<JetTypeInfo, 16> kJetTypes = {{
    {JetType::jetNull, "NULL", false, StorageClass::none, ListingKind::null, TypeKind::null, -1},
    {JetType::jetBit, "BIT", true, StorageClass::integer, ListingKind::boolean, TypeKind::integer,
     1},
    {JetType::jetByte, "BYTE", true, StorageClass::integer, ListingKind::byte, TypeKind::integer,
     0},
    {JetType::jetShort, "SHORT", true, StorageClass::integer, ListingKind::shortInteger,
     TypeKind::integer, 1},
    {JetType::jetLong, "LONG", true, StorageClass::integer, ListingKind::longInteger,
     TypeKind::integer, 2},
    {JetType::jetCurrency, "CURRENCY", true, StorageClass::integer, ListingKind::currency,
     TypeKind::number, 3},
    {JetType::jetSingle, "SINGLE", true, StorageClass::real, ListingKind::single, TypeKind::number,
     4},
    {JetType::jetDouble, "DOUBLE", true, StorageClass::real, ListingKind::doubleNumber,
     TypeKind::number, 5},
    {JetType::jetDateTime, "DATETIME", true, StorageClass::real, ListingKind::date, TypeKind::date,
     -1},
    {JetType::jetText, "TEXT", true, StorageClass::text, ListingKind::text, TypeKind::text, -1},
    {JetType::jetMemo, "MEMO", true, StorageClass::text, ListingKind::text, TypeKind::text, -1},
    {JetType::jetBinary, "BINARY", true, StorageClass::blob, ListingKind::bytes, TypeKind::binary,
     -1},
    {JetType::jetLongBinary, "LONGBINARY", true, StorageClass::blob, ListingKind::bytes,
     TypeKind::binary, -1},
    {JetType::jetGuid, "GUID", true, StorageClass::blob, ListingKind::guidText, TypeKind::guid, -1},
    // A DECIMAL is kept as its storage key (Decimal::Key), whose bytes order
    // as the numbers, so that SQLite's own comparison of blobs compares,
    // sorts, groups and indexes them by value.
    {JetType::jetDecimal, "DECIMAL", true, StorageClass::blob, ListingKind::decimal,
     TypeKind::number, 6},
    {JetType::jetVariant, "VARIANT", false, StorageClass::none, ListingKind::empty,
     TypeKind::variant, -1},
}};

inline const JetTypeInfo& TypeInfo(JetType type) {
  return kJetTypes[static_cast<std::size_t>(type)];
}

// The widening order itself: kWideningOrder[wideningRank] is the type that a
// combination of that rank gives.
inline constexpr std::array<JetType, 7> kWideningOrder = {
    JetType::jetByte,   JetType::jetShort,  JetType::jetLong,    JetType::jetCurrency,
    JetType::jetSingle, JetType::jetDouble, JetType::jetDecimal,
};

// Type codes: how the engine's SQL passes types along, to the functions
// that take the types of their arguments and beside the values whose kind
// the data decides. A code is the enumerator's number; a DECIMAL whose scale
// the query knows (a field's, DECIMAL(10, 2)) carries that scale too, so that
// its value reads with the decimals its field shows (1.50, not 1.5).
inline constexpr int kScaleStep = 64;  // above every JetType's number

// `scale` -1: none known.
constexpr int ArgumentTypeCode(JetType type, int scale) {
  const int code = static_cast<int>(type);
  if (type != JetType::jetDecimal || scale < 0) return code;
  return code + kScaleStep * (scale + 1);
}

// The JetType of a type code; jetVariant for any number that is no code.
constexpr JetType TypeOfCode(int code) {
  if (code < 0) return JetType::jetVariant;
  const int type = code % kScaleStep;
  if (type >= static_cast<int>(kJetTypes.size())) return JetType::jetVariant;
  if (code >= kScaleStep && type != static_cast<int>(JetType::jetDecimal)) {
    return JetType::jetVariant;
  }
  return static_cast<JetType>(type);
}

// The scale a type code carries; -1 when none.
constexpr int ScaleOfCode(int code) { return code >= kScaleStep ? code / kScaleStep - 1 : -1; }

// The Jet name of the type as descriptions print it ("LONG", "TEXT", ...).
inline std::string_view JetTypeName(JetType type) { return TypeInfo(type).name; }

// The field type the catalog stores under `name`; nullopt for any other text.
std::optional<JetType> FieldTypeNamed(std::string_view name);

// The SQLite column type of a storage class: INTEGER, REAL, TEXT or BLOB.
std::string_view StorageClassName(StorageClass storage);

inline bool IsIntegerType(JetType t) { return TypeInfo(t).kind == TypeKind::integer; }
inline bool IsNumericType(JetType t) {
  return IsIntegerType(t) || TypeInfo(t).kind == TypeKind::number;
}
inline bool IsTextType(JetType t) { return TypeInfo(t).kind == TypeKind::text; }
inline bool IsBinaryType(JetType t) { return TypeInfo(t).kind == TypeKind::binary; }

// The wider of two numeric types by the widening order (BIT with BIT stays
// BIT); jetVariant when either stands outside the order. A CURRENCY with a
// SINGLE gives DOUBLE, by Jet's Variant rules, since a SINGLE cannot hold
// every amount.
JetType WiderNumericType(JetType a, JetType b);

}  // namespace engine
