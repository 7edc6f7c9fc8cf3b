// InsertShapes: the statements of one shape that a script runs by the
// thousand (INSERT INTO t (a, b) VALUES (1, "x") with other values each
// time) run without being parsed, once one of them was.
//
// A statement's shape is its tokens with the values of its literals left
// out (sql::LexShape). The first statement of a shape is parsed and runs in
// full; when it is an INSERT of literal values that exec::PlanLiteralInsert
// can make ready, its plan is kept under the shape, with where each value
// of its VALUES list comes from: a literal of the text (with the sign before
// it), or a value the shape itself holds (Null, True). A later statement of
// the shape has its literals read as the parser reads them and runs the
// plan; the plan found last is tried first, by sql::MatchShape, which need
// not make the key. A literal that makes no value (a bad date, a number
// beyond a Double) sends the statement the full way, which describes it.
//
// The plans hold the catalog's table entries: Clear them at every schema
// change and every reading of the catalog.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/exec/data_insert.h"
#include "engine/exec/session.h"
#include "engine/sql/ast.h"
#include "engine/sql/sql_lexer.h"
#include "engine/values/value.h"

namespace engine {

class InsertShapes {
 public:
  // The plan for `sql` when a statement of its shape was learned, with the
  // values of its VALUES list put into `values`; nullptr when the statement
  // is to be parsed. Remembers the shape for Learn.
  const exec::LiteralInsertPlan* Find(std::string_view sql, std::vector<Value>& values);
  // After Find answered nullptr for a text that parsed as `insert`: keeps
  // the plan of its shape, when there is one.
  void Learn(const exec::Session& session, const ast::Insert& insert);
  void Clear();

 private:
  // Where one value of the VALUES list comes from.
  struct Source {
    int literal = -1;        // the literal of the text at this index, or -1
    bool afterSign = false;  // the sign before the literal is folded into it
    Value constant;          // for literal -1: the value the shape holds
  };
  struct Plan {
    exec::LiteralInsertPlan insert;
    std::vector<Source> sources;  // one for each value of VALUES, in order
    sql::StatementShape shape;    // of the statement it was learned from
  };
  // The sources of `insert`'s values in the shape's literals; false when a
  // value is not a literal of the shape's kinds, or a literal stands elsewhere.
  bool MapSources(const ast::Insert& insert, std::vector<Source>& sources) const;
  // The values of `sql`'s literals by `plan`; false when one makes no value.
  bool ReadValues(std::string_view sql, const Plan& plan, std::vector<Value>& values) const;

  // So many shapes at most; one more makes room by forgetting them all, so
  // that a script of ever new shapes keeps its memory flat.
  static constexpr std::size_t kMaxShapes = 64;
  std::unordered_map<std::string, Plan> plans_;
  Plan* last_ = nullptr;       // the plan Find found last, tried first
  sql::StatementShape shape_;  // of the text Find saw last
  bool learnable_ = false;     // shape_ is of a text that Find did not find
};

}  // namespace engine
