// Fuzz target for the value conversions: random bytes become texts, numbers
// and dates that are parsed, converted to every Jet type on store and turned
// back into text. Nothing may crash or trip a sanitizer, whatever the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "engine/values/conversion.h"
#include "engine/values/text_form.h"
#include "engine/values/value.h"

namespace {

constexpr engine::JetType kTargets[] = {
    engine::JetType::jetBit,    engine::JetType::jetByte,     engine::JetType::jetShort,
    engine::JetType::jetLong,   engine::JetType::jetCurrency, engine::JetType::jetSingle,
    engine::JetType::jetDouble, engine::JetType::jetDateTime, engine::JetType::jetText,
    engine::JetType::jetMemo,   engine::JetType::jetBinary,   engine::JetType::jetLongBinary,
    engine::JetType::jetGuid,   engine::JetType::jetDecimal,
};

void ConvertToEveryType(const engine::Value& value) {
  for (engine::JetType target : kTargets) {
    engine::StoreTarget store;
    store.type = target;
    store.size = target == engine::JetType::jetText ? 10 : 16;
    store.field = "f";
    store.precision = 10;
    store.scale = 2;
    auto converted = engine::ConvertForStore(value, store);
    if (converted.ok()) (void)engine::VariantText(*converted);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)engine::ParseDateText(text);
  (void)engine::ParseNumberText(text);
  ConvertToEveryType(engine::Value::Text(std::string(text)));
  ConvertToEveryType(engine::Value::LongBinary(engine::Value::Bytes(data, data + size)));
  // A DECIMAL read from text or from a storage key converts and keys again alike.
  for (auto decimal :
       {engine::Decimal::Parse(text), engine::Decimal::FromKey(std::span(data, size))}) {
    if (!decimal) continue;
    if (engine::Decimal::FromKey(decimal->Key()) == std::nullopt) __builtin_trap();
    ConvertToEveryType(engine::Value::Decimal(*decimal));
  }
  if (size >= sizeof(double)) {
    double number = 0;
    std::memcpy(&number, data, sizeof number);
    (void)engine::DateTimeText(number);
    ConvertToEveryType(engine::Value::Double(number));
    ConvertToEveryType(engine::Value::DateTime(number));
    std::int64_t units = 0;
    std::memcpy(&units, data, sizeof units);
    (void)engine::CurrencyText(units);
    ConvertToEveryType(engine::Value::Currency(units));
    ConvertToEveryType(engine::Value::Long(static_cast<std::int32_t>(units)));
  }
  return 0;
}
