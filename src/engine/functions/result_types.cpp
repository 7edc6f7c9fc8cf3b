#include "engine/functions/result_types.h"

namespace engine::functions {

namespace {

bool IsWholeNumber(JetType t) {
  return t == JetType::jetByte || t == JetType::jetShort || t == JetType::jetLong;
}

JetType ChoiceOf(JetType a, JetType b) {
  if (a == b || b == JetType::jetNull) return a;
  if (a == JetType::jetNull) return b;
  if (IsTextType(a) && IsTextType(b)) return JetType::jetMemo;
  if (IsWholeNumber(a) && IsWholeNumber(b)) return WiderNumericType(a, b);
  return JetType::jetVariant;
}

JetType ChoiceAmong(ArgTypes args, std::size_t first, std::size_t step) {
  JetType result = JetType::jetNull;
  for (std::size_t i = first; i < args.size(); i += step) result = ChoiceOf(result, args[i]);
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
  return WiderNumericType(a, b);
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

JetType ChoiceType(ArgTypes types) { return ChoiceAmong(types, 0, 1); }

JetType IIfType(ArgTypes args) { return ChoiceAmong(args, 1, 1); }

JetType SwitchType(ArgTypes args) { return ChoiceAmong(args, 1, 2); }

JetType ChooseType(ArgTypes args) { return ChoiceAmong(args, 1, 1); }

JetType NzType(ArgTypes args) {
  if (args.empty()) return JetType::jetVariant;
  JetType replacement = args.size() > 1 ? args[1] : JetType::jetText;
  return ChoiceOf(args[0], replacement);
}

JetType SumType(ArgTypes args) {
  if (args.empty()) return JetType::jetVariant;
  JetType t = args[0];
  if (IsIntegerType(t) || t == JetType::jetVariant) return JetType::jetVariant;
  if (t == JetType::jetCurrency || t == JetType::jetDecimal) return t;
  return JetType::jetDouble;
}

JetType ArithmeticType(ast::Op op, JetType a, JetType b) {
  if (a == JetType::jetVariant || b == JetType::jetVariant) return JetType::jetVariant;
  const bool dateA = a == JetType::jetDateTime;
  const bool dateB = b == JetType::jetDateTime;
  if (op == ast::Op::add && (dateA || dateB)) return JetType::jetDateTime;
  if (op == ast::Op::subtract && dateA) return dateB ? JetType::jetDouble : JetType::jetDateTime;
  auto numberLike = [](JetType t) { return IsNumericType(t) || t == JetType::jetDateTime; };
  if (!numberLike(a) && a != JetType::jetNull) return JetType::jetDouble;
  if (!numberLike(b) && b != JetType::jetNull) return JetType::jetDouble;
  if (dateA || dateB) return JetType::jetDouble;
  // Both are numbers, or the Null literal, which takes the other's type.
  JetType wider = a == JetType::jetNull ? b : b == JetType::jetNull ? a : WiderNumericType(a, b);
  if (IsIntegerType(wider)) return JetType::jetLong;
  return wider;
}

JetType AvgType(ArgTypes args) {
  // The mean of values whose type the data decides takes the kind of their
  // total (a CURRENCY's is one).
  if (!args.empty() && (args[0] == JetType::jetCurrency || args[0] == JetType::jetDecimal ||
                        args[0] == JetType::jetVariant)) {
    return args[0];
  }
  return JetType::jetDouble;
}

}  // namespace engine::functions
