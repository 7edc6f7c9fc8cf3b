// Decoding one field of a genuine row from its bytes.
//
// The row splitter says where a field's bytes are and whether its null bit is
// set; everything else is read here: little-endian integers and IEEE numbers,
// CURRENCY as ten-thousandths, a date as its serial number (kept as stored,
// so that a date before 12/30/1899 keeps Jet's meaning of its fraction), a
// BIT from its null bit, a GUID as its 16 bytes, DECIMAL as exact decimal
// text, TEXT through the file's text decoder, and MEMO and OLE through their
// long-value header (LongValueSource fetches what lies on other pages).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/genuine/text_decoder.h"
#include "engine/status.h"
#include "engine/values/value.h"

namespace engine::genuine {

struct FieldBytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  bool nullBit = true;  // the null mask's bit is clear: Null, or False for a BIT
};

// The bytes of a long value whose 12-byte header is `header`.
using LongValueSource =
    std::function<Result<std::vector<std::uint8_t>>(const std::uint8_t* header, std::size_t size)>;

struct DecodeContext {
  const TextDecoder& text;
  const LongValueSource& longValues;
};

// Decodes a field of the column type byte `typeByte` (see column_kind.h);
// `scale` is a DECIMAL column's scale. Fails with a description when the bytes
// cannot hold such a value.
Result<Value> DecodeField(int columnType, int scale, const FieldBytes& field,
                          const DecodeContext& context);

// Decodes a calculated field: Access keeps the value it computed after a
// 16-byte head and a 32-bit length, in the form of the field's result type
// (a BIT as a byte, not in the null mask; a MEMO's long value wrapped the
// same way). An empty value is Null (False for a BIT).
Result<Value> DecodeCalculatedField(int columnType, const FieldBytes& field,
                                    const DecodeContext& context);

// The exact decimal text of a DECIMAL field's bytes (jet_decimal.h) with the
// column's `scale`; empty when they hold no DECIMAL value.
std::string DecimalText(const std::uint8_t* bytes, int scale);
// The decimal text of a 64-bit integer.
std::string BigIntText(const std::uint8_t* bytes);

// Where a long value lies, from its 12-byte header.
struct LongValueHeader {
  std::uint32_t length = 0;
  bool inlineValue = false;    // the bytes follow the header
  bool singleRow = false;      // the bytes fill one long-value row
  std::uint32_t firstRow = 0;  // page << 8 | row of the (first) long-value row
};
LongValueHeader ReadLongValueHeader(const std::uint8_t* header);

}  // namespace engine::genuine
