// The one bound on how deeply a statement may nest, shared by every stage
// that walks a statement recursively: the parser refuses a statement that
// nests deeper, and the translator and the tree printer, which recurse along
// the same tree (the translator also into the stored queries a statement
// uses), hold to the same bound. So no statement can overflow the stack of
// any stage, in the sanitizer build too, whose frames are larger.
//
// A level is a parenthesis, a call, a sign, a Not, a comparison, a
// subquery, a join or a query used as a source; the operators of one chain
// (a & b & c, a + b - c) make one level however many they are, and a list
// (IN, the SELECT list, a call's arguments) is width, not depth.
//
// Usage: a stage counts its depth with a NestingGuard per level and fails
// with TooComplex() when the guard says TooDeep().
#pragma once

#include <string>

#include "engine/status.h"

namespace engine::sql {

inline constexpr int kMaxNesting = 250;

// The tree printer's bound. The parser counts an operator's level only once
// it meets the operator, after its left operand is parsed, so a tree may
// nest up to one level per operator deeper than the levels the parser
// counted (in +...+a + 1 = 1 the signs stand two levels deeper in the tree).
// Twice the bound holds every tree the parser builds and still keeps the
// printer's recursion bounded.
inline constexpr int kMaxPrintedNesting = 2 * kMaxNesting;

// "The statement is too complex: its expressions, joins or subqueries nest
// more than 250 levels deep." (a syntaxError)
inline Status TooComplex() {
  return Status::Syntax(
      "The statement is too complex: its expressions, joins or subqueries nest more than " +
      std::to_string(kMaxNesting) + " levels deep.");
}

// Counts `levels` more levels of `depth` for its lifetime.
class NestingGuard {
 public:
  explicit NestingGuard(int& depth, int levels = 1) : depth_(depth), levels_(levels) {
    depth_ += levels_;
  }
  ~NestingGuard() { depth_ -= levels_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  // One more level, until the guard ends (each link of a join chain).
  void Deepen() {
    ++depth_;
    ++levels_;
  }
  bool TooDeep(int limit = kMaxNesting) const { return depth_ > limit; }

 private:
  int& depth_;
  int levels_;
};

}  // namespace engine::sql
