#include "engine/values/conversion.h"

#include <cmath>

namespace engine {

Result<Value> ConvertForStore(const Value& value, const StoreTarget&) { return value; }

std::optional<double> ParseDateText(std::string_view) { return std::nullopt; }

std::optional<double> ParseNumberText(std::string_view) { return std::nullopt; }

double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace engine
