// The SQLite functions that help carry Jet's operators, beside the operator
// functions named in the operators table (sql/operator_table.h).
// Registered by RegisterFunctions; the translator emits them by these names.
#pragma once

namespace engine::functions {

// jet_text(value, typeCode): the text form of a value of JetType typeCode
// (its enumerator's number) as & joins it: 1/15/2000, 12.5, -1. The
// translator wraps the operand of LIKE and a UNION's value that is no text
// in it.
inline constexpr const char* kText = "jet_text";
inline constexpr const char* kLike = "jet_like";  // jet_like(value, pattern): -1, 0 or Null
// jet_pack(x1, ..., xn, k1, ..., kn): the operands of a long operator chain
// as one pack for jet_chain (value_pack.h).
inline constexpr const char* kPack = "jet_pack";
// jet_chain_kind(operators, x1, ..., xn, k1, ..., kn) and jet_neg_kind(x, k):
// the type code of the kind of what jet_chain and jet_neg answer for the same
// arguments, beside a result whose type the data decides.
inline constexpr const char* kChainKind = "jet_chain_kind";
inline constexpr const char* kNegateKind = "jet_neg_kind";
// jet_plain(x, k): x read as kind k, a CURRENCY or DECIMAL as its REAL
// amount, any other value as it is; how a value whose type the data decides
// is compared where no DECIMAL is.
inline constexpr const char* kPlain = "jet_plain";
// jet_result_kind('Name', k1, ..., kn): the type code of the kind of what the
// Jet function Name answers for arguments of kinds k1 ... kn, by the same
// rule that gives its static type; for a result whose type the data decides.
inline constexpr const char* kResultKind = "jet_result_kind";

}  // namespace engine::functions
