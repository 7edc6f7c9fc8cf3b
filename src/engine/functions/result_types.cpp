#include "engine/functions/result_types.h"

namespace engine::functions {

namespace {

// The rank of a number type in Jet's widening order; -1 for other types.
int NumberRank(JetType t) {
  switch (t) {
    case JetType::jetBit:
    case JetType::jetByte:
      return 0;
    case JetType::jetShort:
      return 1;
    case JetType::jetLong:
      return 2;
    case JetType::jetCurrency:
      return 3;
    case JetType::jetSingle:
      return 4;
    case JetType::jetDouble:
      return 5;
    default:
      return -1;
  }
}

JetType CommonOf(ArgTypes args, std::size_t first, std::size_t step) {
  JetType result = JetType::jetNull;
  for (std::size_t i = first; i < args.size(); i += step) result = CommonType(result, args[i]);
  return result;
}

}  // namespace

JetType CommonType(JetType a, JetType b) {
  if (a == b) return a;
  if (a == JetType::jetNull) return b;
  if (b == JetType::jetNull) return a;
  if (a == JetType::jetVariant || b == JetType::jetVariant) return JetType::jetVariant;
  if (IsTextType(a) && IsTextType(b)) return JetType::jetMemo;
  if (IsBinaryType(a) && IsBinaryType(b)) return JetType::jetLongBinary;
  int ra = NumberRank(a);
  int rb = NumberRank(b);
  if (ra < 0 || rb < 0) return JetType::jetVariant;
  if (a == JetType::jetBit || b == JetType::jetBit) {
    // True is -1: BIT with BYTE needs a signed type.
    JetType other = a == JetType::jetBit ? b : a;
    return other == JetType::jetByte ? JetType::jetShort : other;
  }
  JetType wider = ra > rb ? a : b;
  bool withCurrency = a == JetType::jetCurrency || b == JetType::jetCurrency;
  if (withCurrency && wider == JetType::jetSingle) return JetType::jetDouble;
  return wider;
}

JetType NumberLikeFirst(ArgTypes args) {
  if (args.empty()) return JetType::jetVariant;
  JetType t = args[0];
  if (t == JetType::jetBit) return JetType::jetShort;
  if (IsNumericType(t) || t == JetType::jetDateTime || t == JetType::jetNull ||
      t == JetType::jetVariant) {
    return t;
  }
  return JetType::jetDouble;
}

JetType SameAsFirst(ArgTypes args) { return args.empty() ? JetType::jetVariant : args[0]; }

JetType IIfType(ArgTypes args) { return CommonOf(args, 1, 1); }

JetType SwitchType(ArgTypes args) { return CommonOf(args, 1, 2); }

JetType ChooseType(ArgTypes args) { return CommonOf(args, 1, 1); }

JetType NzType(ArgTypes args) {
  if (args.empty()) return JetType::jetVariant;
  JetType replacement = args.size() > 1 ? args[1] : JetType::jetText;
  return CommonType(args[0], replacement);
}

JetType SumType(ArgTypes args) {
  if (args.empty()) return JetType::jetVariant;
  JetType t = args[0];
  if (IsIntegerType(t) || t == JetType::jetVariant) return JetType::jetVariant;
  if (t == JetType::jetCurrency) return JetType::jetCurrency;
  return JetType::jetDouble;
}

JetType AvgType(ArgTypes args) {
  if (!args.empty() && args[0] == JetType::jetCurrency) return JetType::jetCurrency;
  return JetType::jetDouble;
}

}  // namespace engine::functions
