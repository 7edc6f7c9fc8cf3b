#include "engine/genuine/writer/row_encoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/genuine/jet_decimal.h"
#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"

namespace engine::genuine::writer {
namespace {

bool KindFits(std::uint8_t type, JetType kind) {
  switch (type) {
    case typeBool:
    case typeByte:
    case typeShort:
    case typeLong:
      return IsIntegerType(kind);
    case typeMoney:
      return kind == JetType::jetCurrency;
    case typeSingle:
    case typeDouble:
      return kind == JetType::jetSingle || kind == JetType::jetDouble;
    case typeDateTime:
      return kind == JetType::jetDateTime;
    case typeText:
    case typeMemo:
    case typeNumeric:
      return IsTextType(kind);
    case typeGuid:
      return kind == JetType::jetGuid;
    default:
      return IsBinaryType(kind) || kind == JetType::jetGuid;
  }
}

std::string TypeName(std::uint8_t type) {
  switch (type) {
    case typeBool:
      return "BIT";
    case typeByte:
      return "BYTE";
    case typeShort:
      return "SHORT";
    case typeLong:
      return "LONG";
    case typeMoney:
      return "CURRENCY";
    case typeSingle:
      return "SINGLE";
    case typeDouble:
      return "DOUBLE";
    case typeDateTime:
      return "DATETIME";
    case typeText:
      return "TEXT";
    case typeMemo:
      return "MEMO";
    case typeNumeric:
      return "DECIMAL";
    case typeGuid:
      return "GUID";
    case typeOle:
      return "LONGBINARY";
    default:
      return "BINARY";
  }
}

}  // namespace

RowEncoder::RowEncoder(const TableDefinition& definition, std::vector<bool> required)
    : definition_(definition), required_(std::move(required)) {
  required_.resize(definition.columns.size(), false);
  for (std::size_t i = 0; i < definition.columns.size(); ++i) {
    const PhysicalColumn& c = definition.columns[i];
    if (c.IsFixed()) {
      fixedSize_ = std::max(fixedSize_, std::size_t{c.fixedOffset} + c.length);
    } else {
      variableOrder_.push_back(i);
    }
    columnCount_ = std::max<std::uint16_t>(columnCount_, static_cast<std::uint16_t>(c.number + 1));
  }
  std::sort(variableOrder_.begin(), variableOrder_.end(), [&](std::size_t a, std::size_t b) {
    return definition.columns[a].varIndex < definition.columns[b].varIndex;
  });
}

Status RowEncoder::Refuse(std::size_t column, const std::string& why) const {
  return Status::Constraint("The value of field '" + definition_.columns[column].name +
                            "' of table '" + definition_.name + "' cannot be written: " + why);
}

// The bytes a non-Null value takes in the row (before a long value goes out).
Result<Bytes> RowEncoder::FieldBytes(std::size_t column, const Value& value) const {
  const PhysicalColumn& c = definition_.columns[column];
  if (!KindFits(c.type, value.type())) {
    return Status::Internal("A " + std::string(JetTypeName(value.type())) +
                            " value was given for the " + TypeName(c.type) + " field '" + c.name +
                            "' of table '" + definition_.name + "'.");
  }
  Bytes out;
  auto integer = [&](std::int64_t low, std::int64_t high, std::size_t bytes) -> Result<Bytes> {
    const std::int64_t v = value.AsInteger();
    if (v < low || v > high) return Refuse(column, std::to_string(v) + " is out of its range.");
    AppendLittleEndian(out, static_cast<std::uint64_t>(v), bytes);
    return out;
  };
  switch (c.type) {
    case typeByte:
      return integer(0, 255, 1);
    case typeShort:
      return integer(std::numeric_limits<std::int16_t>::min(),
                     std::numeric_limits<std::int16_t>::max(), 2);
    case typeLong:
      return integer(std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), 4);
    case typeMoney:
      AppendLittleEndian(out, static_cast<std::uint64_t>(value.CurrencyUnits()), 8);
      return out;
    case typeSingle: {
      const auto f = static_cast<float>(value.AsDouble());
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      AppendLittleEndian(out, bits, 4);
      return out;
    }
    case typeDouble:
    case typeDateTime: {
      const double d = value.AsDouble();
      std::uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      AppendLittleEndian(out, bits, 8);
      return out;
    }
    case typeNumeric: {
      const std::optional<Decimal> d = ColumnDecimal(value.AsText(), c.precision, c.scale);
      if (!d) {
        return Refuse(column, "'" + value.AsText() + "' is no DECIMAL(" +
                                  std::to_string(c.precision) + ", " + std::to_string(c.scale) +
                                  ") value.");
      }
      AppendJetDecimal(*d, out);
      return out;
    }
    case typeText:
    case typeMemo: {
      const std::optional<std::u16string> text = Utf8ToUtf16(value.AsText());
      if (!text) return Refuse(column, "the text is not valid UTF-8.");
      if (c.type == typeText && text->size() * 2 > c.length) {
        return Refuse(column, "the text is longer than the field's " +
                                  std::to_string(c.length / 2) + " characters.");
      }
      const bool compress = (c.extraFlags & jet4::kColumnCompressedUnicode) != 0 &&
                            (c.type == typeText || text->size() <= kMaxCompressedCharacters);
      return EncodeJetText(*text, compress);
    }
    case typeGuid:
      if (value.AsBytes().size() != 16) return Refuse(column, "a GUID takes 16 bytes.");
      return value.AsBytes();
    default: {
      const Bytes& b = value.AsBytes();
      if (c.type == typeBinary && b.size() > c.length) {
        return Refuse(
            column, "the value is longer than the field's " + std::to_string(c.length) + " bytes.");
      }
      if (c.IsFixed() && b.size() != c.length) {
        return Refuse(column, "the field takes exactly " + std::to_string(c.length) + " bytes.");
      }
      return b;
    }
  }
}

Result<Bytes> RowEncoder::Encode(const Row& row, LongValueSink& longValues) const {
  if (row.size() != definition_.columns.size()) {
    return Status::Internal("A row of table '" + definition_.name + "' has " +
                            std::to_string(row.size()) + " values for " +
                            std::to_string(definition_.columns.size()) + " fields.");
  }
  Bytes mask((columnCount_ + 7u) / 8u, 0);
  std::vector<Bytes> fields(definition_.columns.size());
  ENGINE_RETURN_IF_ERROR(EncodeFields(row, fields, mask));
  const std::size_t trailer = variableOrder_.empty() ? 0 : 4 + 2 * variableOrder_.size();
  std::size_t size = 2 + fixedSize_ + trailer + mask.size();
  for (std::size_t i : variableOrder_) {
    if (row[i].IsNull()) continue;
    size += definition_.columns[i].IsLongValue() ? jet4::kLongValueFieldSize : fields[i].size();
  }
  ENGINE_RETURN_IF_ERROR(PlaceLongValues(row, fields, size, longValues));
  if (size > jet4::kMaxRowSize) {
    return Status::Constraint("A record of table '" + definition_.name + "' takes " +
                              std::to_string(size) + " bytes; a Jet 4 record holds at most " +
                              std::to_string(jet4::kMaxRowSize) + ".");
  }
  return Assemble(fields, mask, size);
}

// Each value's bytes, and the null mask (which holds the BIT values too).
Status RowEncoder::EncodeFields(const Row& row, std::vector<Bytes>& fields, Bytes& mask) const {
  auto markPresent = [&](const PhysicalColumn& c) {
    mask[c.number / 8u] = static_cast<std::uint8_t>(mask[c.number / 8u] | (1u << (c.number % 8u)));
  };
  for (std::size_t i = 0; i < definition_.columns.size(); ++i) {
    const PhysicalColumn& c = definition_.columns[i];
    if (c.IsBoolean()) {
      if (!row[i].IsNull() && !KindFits(c.type, row[i].type()))
        return FieldBytes(i, row[i]).status();
      if (!row[i].IsNull() && row[i].AsInteger() != 0) markPresent(c);
      continue;
    }
    if (row[i].IsNull()) {
      if (required_[i]) return Refuse(i, "the field is required and the value is Null.");
      continue;
    }
    Result<Bytes> bytes = FieldBytes(i, row[i]);
    if (!bytes.ok()) return bytes.status();
    fields[i] = std::move(*bytes);
    markPresent(c);
  }
  return Status::Ok();
}

// Long values stay in the row when small and the row has room (`size`
// grows by them), else go to long-value pages; either way the field becomes
// the 12-byte long-value header (and the value, when it stays).
Status RowEncoder::PlaceLongValues(const Row& row, std::vector<Bytes>& fields, std::size_t& size,
                                   LongValueSink& longValues) const {
  for (std::size_t i : variableOrder_) {
    if (!definition_.columns[i].IsLongValue() || row[i].IsNull()) continue;
    Bytes& value = fields[i];
    if (value.size() <= jet4::kMaxInlineLongValue && size + value.size() <= jet4::kMaxRowSize) {
      ByteBuffer field;
      field.U32(static_cast<std::uint32_t>(value.size()) | std::uint32_t{jet4::kLongValueInline}
                                                               << 24);
      field.Zeros(8);
      field.Append(value);
      size += value.size();
      value = field.Take();
    } else {
      Result<Bytes> field = longValues.Store(value);
      if (!field.ok()) return field.status();
      value = std::move(*field);
    }
  }
  return Status::Ok();
}

Bytes RowEncoder::Assemble(const std::vector<Bytes>& fields, const Bytes& mask,
                           std::size_t size) const {
  ByteBuffer out(size);
  out.U16(columnCount_);
  out.Zeros(fixedSize_);
  for (std::size_t i = 0; i < definition_.columns.size(); ++i) {
    const PhysicalColumn& c = definition_.columns[i];
    if (!c.IsFixed() || c.IsBoolean() || fields[i].empty()) continue;
    std::copy(fields[i].begin(), fields[i].end(), out.bytes().begin() + 2 + c.fixedOffset);
  }
  if (!variableOrder_.empty()) {
    std::vector<std::uint16_t> offsets;
    for (std::size_t i : variableOrder_) {
      offsets.push_back(static_cast<std::uint16_t>(out.size()));
      out.Append(fields[i]);
    }
    out.U16(static_cast<std::uint32_t>(out.size()));
    for (std::size_t k = offsets.size(); k-- > 0;) out.U16(offsets[k]);
    out.U16(static_cast<std::uint32_t>(offsets.size()));
  }
  out.Append(mask);
  return out.Take();
}

}  // namespace engine::genuine::writer
