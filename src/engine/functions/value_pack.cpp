#include "engine/functions/value_pack.h"

#include <cstdint>
#include <cstring>

namespace engine::functions {

namespace {

// Each value: its JetType (one byte), then its payload by the kind of data
// the type holds: 8 bytes of an integer or a double, or a 4-byte length and
// the bytes of a text or blob (of a DECIMAL: its storage key).
enum class Payload : std::uint8_t { none, integer, real, bytes };

Payload PayloadOf(JetType type) {
  switch (TypeInfo(type).storage) {
    case StorageClass::integer:
      return Payload::integer;
    case StorageClass::real:
      return type == JetType::jetCurrency ? Payload::integer : Payload::real;
    case StorageClass::text:
    case StorageClass::blob:
      return Payload::bytes;
    case StorageClass::none:
      break;
  }
  return Payload::none;
}

template <typename T>
void AppendRaw(std::string& pack, T v) {
  char raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  pack.append(raw, sizeof v);
}

class PackReader {
 public:
  PackReader(const void* bytes, int size)
      : at_(static_cast<const char*>(bytes)),
        left_(size > 0 ? static_cast<std::size_t>(size) : 0) {}

  bool AtEnd() const { return left_ == 0; }

  template <typename T>
  bool Raw(T& v) {
    if (left_ < sizeof v) return false;
    std::memcpy(&v, at_, sizeof v);
    Skip(sizeof v);
    return true;
  }

  bool Bytes(std::string& out) {
    std::uint32_t size = 0;
    if (!Raw(size) || left_ < size) return false;
    out.assign(at_, size);
    Skip(size);
    return true;
  }

 private:
  void Skip(std::size_t n) {
    at_ += n;
    left_ -= n;
  }
  const char* at_;
  std::size_t left_;
};

bool ReadOne(PackReader& reader, std::vector<Value>& values) {
  std::uint8_t code = 0;
  if (!reader.Raw(code) || code >= kJetTypes.size()) return false;
  const auto type = static_cast<JetType>(code);
  switch (PayloadOf(type)) {
    case Payload::none:
      values.push_back(Value::Null());
      return true;
    case Payload::integer: {
      std::int64_t v = 0;
      if (!reader.Raw(v)) return false;
      if (type == JetType::jetCurrency) {
        values.push_back(Value::Currency(v));
      } else if (type == JetType::jetBit) {
        values.push_back(Value::Bit(v != 0));
      } else if (type == JetType::jetByte && v >= 0 && v <= 255) {
        values.push_back(Value::Byte(static_cast<std::uint8_t>(v)));
      } else if (type == JetType::jetShort && v >= INT16_MIN && v <= INT16_MAX) {
        values.push_back(Value::Short(static_cast<std::int16_t>(v)));
      } else if (type == JetType::jetLong && v >= INT32_MIN && v <= INT32_MAX) {
        values.push_back(Value::Long(static_cast<std::int32_t>(v)));
      } else {
        return false;
      }
      return true;
    }
    case Payload::real: {
      double v = 0;
      if (!reader.Raw(v)) return false;
      if (type == JetType::jetSingle) {
        values.push_back(Value::Single(static_cast<float>(v)));
      } else if (type == JetType::jetDateTime) {
        values.push_back(Value::DateTime(v));
      } else {
        values.push_back(Value::Double(v));
      }
      return true;
    }
    case Payload::bytes: {
      std::string bytes;
      if (!reader.Bytes(bytes)) return false;
      if (type == JetType::jetText) {
        values.push_back(Value::Text(std::move(bytes)));
      } else if (type == JetType::jetDecimal) {
        const Value::Bytes key(bytes.begin(), bytes.end());
        std::optional<Decimal> d = Decimal::FromKey(key);
        if (!d) return false;
        values.push_back(Value::Decimal(*d));
      } else if (type == JetType::jetMemo) {
        values.push_back(Value::Memo(std::move(bytes)));
      } else {
        Value::Bytes b(bytes.begin(), bytes.end());
        values.push_back(type == JetType::jetBinary ? Value::Binary(std::move(b))
                         : type == JetType::jetGuid ? Value::Guid(std::move(b))
                                                    : Value::LongBinary(std::move(b)));
      }
      return true;
    }
  }
  return false;
}

}  // namespace

void AppendToPack(std::string& pack, const Value& value) {
  pack += static_cast<char>(static_cast<std::uint8_t>(value.type()));
  switch (PayloadOf(value.type())) {
    case Payload::none:
      return;
    case Payload::integer:
      AppendRaw(pack,
                value.type() == JetType::jetCurrency ? value.CurrencyUnits() : value.AsInteger());
      return;
    case Payload::real:
      AppendRaw(pack, value.AsDouble());
      return;
    case Payload::bytes:
      if (IsTextType(value.type())) {
        AppendRaw(pack, static_cast<std::uint32_t>(value.AsText().size()));
        pack += value.AsText();
      } else if (value.type() == JetType::jetDecimal) {
        const auto key = value.AsDecimal().Key();  // its number, not its scale
        AppendRaw(pack, static_cast<std::uint32_t>(key.size()));
        pack.append(key.begin(), key.end());
      } else {
        const Value::Bytes& bytes = value.AsBytes();
        AppendRaw(pack, static_cast<std::uint32_t>(bytes.size()));
        pack.append(bytes.begin(), bytes.end());
      }
      return;
  }
}

bool UnpackValues(const void* bytes, int size, std::vector<Value>& values) {
  PackReader reader(bytes, size);
  while (!reader.AtEnd()) {
    if (!ReadOne(reader, values)) return false;
  }
  return true;
}

}  // namespace engine::functions
