// Cursor: the rows of an open query, read forwards one at a time.
//
// A cursor stands on its first row when it is opened (or at the end when
// there is none). Rows stream from SQLite: a cursor never holds more than the
// current row. Every field has a static Jet type, known before the first row;
// a field of type jetVariant hands out values whose type the data decides.
#pragma once

#include <string>

#include "engine/status.h"
#include "engine/values/jet_type.h"
#include "engine/values/value.h"

namespace engine {

class Cursor {
 public:
  virtual ~Cursor() = default;

  virtual int FieldCount() const = 0;
  // The result name of field i (0 <= i < FieldCount()): the field's own name,
  // its alias, table.field when two sources share a name, or Expr1000, ...
  virtual const std::string& FieldName(int i) const = 0;
  virtual JetType FieldType(int i) const = 0;

  virtual bool IsEof() const = 0;
  // The value of field i in the current row; valid until MoveNext. Must not be
  // called at the end.
  virtual const Value& FieldValue(int i) const = 0;
  // Moves to the next row; a failure (a value that does not convert, a
  // runtime error of a function) leaves the cursor at the end.
  virtual Status MoveNext() = 0;
};

}  // namespace engine
