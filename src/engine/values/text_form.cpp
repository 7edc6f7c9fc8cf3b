#include "engine/values/text_form.h"

namespace engine {

std::string DateTimeText(double) { return "?date"; }
std::string CurrencyText(std::int64_t) { return "?currency"; }
std::string GuidText(const Value::Bytes&) { return "?guid"; }
std::string VariantText(const Value&) { return "?text"; }

}  // namespace engine
