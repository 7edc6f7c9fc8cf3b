#include "engine/translate/type_rules.h"

#include <algorithm>

#include "engine/functions/result_types.h"

namespace engine::translate {

namespace {

// Order of widening; CURRENCY stands beside LONG (an integer with a currency gives CURRENCY).
int Rank(JetType t) {
  switch (t) {
    case JetType::jetByte:
      return 0;
    case JetType::jetBit:
    case JetType::jetShort:
      return 1;
    case JetType::jetLong:
      return 2;
    case JetType::jetCurrency:
      return 3;
    case JetType::jetSingle:
      return 4;
    case JetType::jetDouble:
    case JetType::jetDateTime:
      return 5;
    default:
      return 5;
  }
}

JetType FromRank(int rank) {
  switch (rank) {
    case 0:
      return JetType::jetByte;
    case 1:
      return JetType::jetShort;
    case 2:
      return JetType::jetLong;
    case 3:
      return JetType::jetCurrency;
    case 4:
      return JetType::jetSingle;
    default:
      return JetType::jetDouble;
  }
}

bool IsNumberLike(JetType t) { return IsNumericType(t) || t == JetType::jetDateTime; }

}  // namespace

JetType WiderNumericType(JetType a, JetType b) {
  if (a == JetType::jetNull) return b;
  if (b == JetType::jetNull) return a;
  if (a == JetType::jetVariant || b == JetType::jetVariant) return JetType::jetVariant;
  bool currency = a == JetType::jetCurrency || b == JetType::jetCurrency;
  int rank = std::max(Rank(a), Rank(b));
  // A currency with a SINGLE or DOUBLE gives DOUBLE, by the Variant rules.
  if (currency && rank == 4) rank = 5;
  return FromRank(rank);
}

JetType ArithmeticType(ast::Op op, JetType a, JetType b) {
  if (a == JetType::jetVariant || b == JetType::jetVariant) return JetType::jetVariant;
  bool dateA = a == JetType::jetDateTime;
  bool dateB = b == JetType::jetDateTime;
  if (op == ast::Op::add && (dateA || dateB)) return JetType::jetDateTime;
  if (op == ast::Op::subtract && dateA) {
    return dateB ? JetType::jetDouble : JetType::jetDateTime;
  }
  if (!IsNumberLike(a) && a != JetType::jetNull) return JetType::jetDouble;
  if (!IsNumberLike(b) && b != JetType::jetNull) return JetType::jetDouble;
  if (dateA || dateB) return JetType::jetDouble;
  JetType wider = WiderNumericType(a, b);
  if (IsIntegerType(wider) || wider == JetType::jetByte) return JetType::jetLong;
  return wider;
}

JetType NegateType(JetType a) {
  if (a == JetType::jetBit || a == JetType::jetByte) return JetType::jetShort;
  if (IsTextType(a)) return JetType::jetDouble;
  return a;
}

bool Comparable(JetType a, JetType b) {
  // A GUID compares only with a GUID ({guid {...}}), not with its text or a number.
  if (a == JetType::jetGuid || b == JetType::jetGuid) {
    JetType other = a == JetType::jetGuid ? b : a;
    return other == JetType::jetGuid || other == JetType::jetNull || other == JetType::jetVariant;
  }
  if (IsTextType(a)) return !IsNumberLike(b);
  if (IsTextType(b)) return !IsNumberLike(a);
  return true;
}

JetType UnionType(JetType a, JetType b) { return functions::CommonType(a, b); }

}  // namespace engine::translate
