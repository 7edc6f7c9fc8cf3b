// How values travel in the translated SQL, and how the translator gives two
// values one form where they meet.
//
// Most values travel as they are stored. A CURRENCY travels as its INTEGER
// count of ten-thousandths, exact over its whole range, so that CURRENCY
// with CURRENCY compares, sorts and groups as stored. Where a CURRENCY meets
// a value of another type, one of the two changes its form: an integer
// becomes ten-thousandths (exact), a CURRENCY with any other number becomes
// its REAL amount, as Jet goes through DOUBLE there. A DECIMAL travels as
// its storage key (a BLOB that orders as the numbers); any number it meets
// becomes a DECIMAL too (the Variant's most precise type), and where a
// DECIMAL must be a plain number it becomes a DOUBLE. Functions that take
// the static types of their arguments read CURRENCY and DECIMAL in their own
// forms.
#pragma once

#include <span>
#include <string>

#include "engine/values/jet_type.h"

namespace engine::translate {

// The SQL of a value of type `from` in the form in which values of type `to`
// travel (a LONG as ten-thousandths for a CURRENCY, a CURRENCY as its amount
// for a DOUBLE or a value whose type the data decides); `sql` unchanged when
// the two forms are one. `kind`, when not empty, is the SQL of each value's
// own kind (a value whose type the data decides, a CURRENCY among them as
// ten-thousandths): such a value becomes a DECIMAL by its kind, or for any
// other `to` its plain form (a CURRENCY or DECIMAL as its REAL amount).
std::string InForm(const std::string& sql, JetType from, JetType to, const std::string& kind = {});

// The type whose form values of these types take to be compared (in =, <,
// IN, BETWEEN, ...): DECIMAL when one is DECIMAL; CURRENCY when one is CURRENCY and the others are
// CURRENCY, integers or Null; DOUBLE when one is CURRENCY and another is any
// other type; else jetVariant: each as it is.
JetType ComparisonForm(std::span<const JetType> types);

}  // namespace engine::translate
