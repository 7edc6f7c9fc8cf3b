// The syntax tree of one Jet SQL statement, as the parser builds it and the
// translator and the schema executor read it.
//
// The tree owns everything below it (unique_ptr and vectors); nothing points
// back into the statement text, so a tree may outlive the text it was parsed
// from. Names keep the spelling the statement used, without their brackets or
// grave quotes; comparing names without regard to case is the reader's job.
// `position` is the byte offset in the statement text where a node begins
// (-1 when unknown); descriptions use it to say where a problem is.
//
// Literals as the parser makes them: an integer is Long, or Double when it
// does not fit; a real is Double; a sign written before a number literal is
// folded into it (-5 is the literal -5, while -x is unary negate, and -2^2 is
// negate of 2^2); a string is Text; #date# is DateTime; True and False are
// Bit; Null is Null; {guid {...}} is Guid with its 16 bytes laid out as
// ParseGuidText (values/conversion.h) lays out a GUID text stored in a field. Parentheses leave no
// node: the tree's shape is the grouping.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/values/jet_type.h"
#include "engine/values/value.h"

namespace engine::ast {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind {
  literal,     // literal: a number, text, #date#, True, False or Null
  name,        // name: [qualifier, ...] field, e.g. {"t", "a"} for t.a
  star,        // * or t.*: name holds the qualifier, if any
  unary,       // op with args[0]
  binary,      // args[0] op args[1] [chainOps[0] args[2] ...], left to right
  call,        // function (or aggregate) with args; Count(*) has a star argument
  inList,      // args[0] [NOT] IN (args[1], ...)
  between,     // args[0] [NOT] BETWEEN args[1] AND args[2]
  like,        // args[0] [NOT] LIKE args[1]
  isNull,      // args[0] IS [NOT] NULL
  subquery,    // (SELECT ...) as a scalar value
  exists,      // [NOT] EXISTS (subquery)
  inSubquery,  // args[0] [NOT] IN (subquery)
  quantified,  // args[0] op ANY | SOME | ALL (subquery)
};

enum class Op {
  negate,      // unary -
  identity,    // unary +
  logicalNot,  // NOT
  power,       // ^
  multiply,
  divide,         // /
  integerDivide,  // backslash
  modulo,         // Mod
  add,
  subtract,
  concat,  // &
  equal,
  notEqual,
  less,
  greater,
  lessEqual,
  greaterEqual,
  logicalAnd,
  logicalOr,
  logicalXor,
  logicalEqv,
  logicalImp,
};

enum class Quantifier { any, some, all };

struct Expr {
  ExprKind kind = ExprKind::literal;
  int position = -1;
  Value literal;                  // literal
  std::vector<std::string> name;  // name, star (qualifier only)
  Op op = Op::equal;              // unary, binary (its first link), quantified
  // binary: a chain of operators of one precedence level, as the statement
  // wrote it without parentheses (a & b & c, a + b - c): chainOps[i] joins
  // the value of the links before it with args[i + 2]. A chain is one node
  // however long it is, so that its length never becomes depth.
  std::vector<Op> chainOps;
  std::string function;       // call: the name as written
  std::vector<ExprPtr> args;  // operands as listed at ExprKind
  bool negated = false;       // NOT IN, NOT BETWEEN, NOT LIKE, IS NOT NULL, NOT EXISTS
  Quantifier quantifier = Quantifier::any;  // quantified
  std::unique_ptr<Query> subquery;          // subquery, exists, inSubquery, quantified
};

// The operator of link i of a binary node: op for the first, then chainOps.
inline Op LinkOp(const Expr& expr, std::size_t link) {
  return link == 0 ? expr.op : expr.chainOps[link - 1];
}

// ---- Queries -------------------------------------------------------------

enum class SourceKind { table, join, derived };
enum class JoinKind { inner, left, right };

// One element of a FROM list: a table (or stored query), a join of two
// sources, or a parenthesised query with an alias.
struct Source {
  SourceKind kind = SourceKind::table;
  int position = -1;
  std::string table;                // table: the table or stored query name
  std::optional<std::string> file;  // table: IN "file"
  std::unique_ptr<Query> derived;   // derived: the query
  std::string alias;                // table, derived: AS alias (empty when none)
  JoinKind join = JoinKind::inner;  // join
  std::unique_ptr<Source> left, right;
  ExprPtr on;
};
using SourcePtr = std::unique_ptr<Source>;

struct SelectItem {
  ExprPtr expr;       // may be ExprKind::star
  std::string alias;  // AS alias (empty when none)
};

enum class SetQuantifier { all, distinct, distinctRow };

struct Top {
  double count = 0;  // TOP n (an integer unless percent)
  bool percent = false;
};

// One SELECT ... [FROM ...] [WHERE] [GROUP BY] [HAVING].
struct Select {
  int position = -1;
  SetQuantifier quantifier = SetQuantifier::all;
  std::optional<Top> top;
  std::vector<SelectItem> items;
  std::optional<std::string> intoTable;  // SELECT ... INTO table (a make-table query)
  std::optional<std::string> intoFile;   // INTO table IN "file"
  std::vector<SourcePtr> from;           // comma-separated sources
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
};

struct OrderItem {
  ExprPtr expr;
  bool descending = false;
};

// A query: one or more SELECTs joined by UNION [ALL], with the ORDER BY that
// closes the whole (Jet writes it after the last SELECT).
struct Query {
  std::vector<Select> selects;  // at least one
  std::vector<bool> unionAll;   // selects.size() - 1 entries: UNION ALL (true) or UNION
  std::vector<OrderItem> orderBy;
};

// PARAMETERS name type, ...;
struct Parameter {
  std::string name;
  JetType type = JetType::jetVariant;
  int size = 0;  // TEXT(n)
};

// TRANSFORM aggregate SELECT ... GROUP BY ... PIVOT expr [IN (values)]
struct Transform {
  ExprPtr aggregate;
  std::string aggregateAlias;  // TRANSFORM Sum(x) AS alias (empty when none)
  Query select;
  ExprPtr pivot;                 // above the comparisons, so that IN belongs to PIVOT
  std::vector<ExprPtr> pivotIn;  // empty: one column per pivot value found
};

// ---- Schema statements ---------------------------------------------------

// A field type as written. The type names and synonyms map to JetType as
// Jet maps them (VARCHAR, CHAR, STRING, ALPHANUMERIC are TEXT; NOTE and
// LONGTEXT are MEMO; COUNTER and AUTOINCREMENT are LONG with `counter`; ...).
struct TypeSpec {
  JetType type = JetType::jetLong;  // jetVariant for VALUE
  bool counter = false;             // COUNTER, AUTOINCREMENT, IDENTITY
  // COUNTER(seed, increment): the first number and the step (both written,
  // or neither: 1 and 1).
  bool hasSeed = false;
  std::int64_t seed = 1;
  std::int64_t increment = 1;
  bool valueType = false;  // VALUE: not a field type; CREATE TABLE refuses it
  // TEXT and BINARY (and their synonyms): the size written, or 255 when
  // none is written (TEXT means TEXT(255)). A written size is kept as it
  // stands, so TEXT(0) has size 0 and the executor refuses it; a size beyond
  // an int is INT_MAX. 0 for every other type.
  int size = 0;
  bool hasSize = false;  // (n) was written
  std::string keyword;   // the type name as written ("VARCHAR")
  // DECIMAL (and NUMERIC): the precision and scale written, or Jet's
  // defaults DECIMAL(18, 0); kept as written for the executor to check.
  int precision = 0;
  int scale = 0;
};

enum class ConstraintKind { primaryKey, unique, notNull, references, foreignKey, check };

// What a relation does to the related records when a referenced record's key
// changes or the record goes: ON UPDATE | ON DELETE  CASCADE | SET NULL, or
// refuse the change while related records exist (the default, NO ACTION).
enum class ReferentialAction { noAction, cascade, setNull };

struct Constraint {
  int position = -1;
  std::string name;  // empty: written without CONSTRAINT name; the executor names it
  ConstraintKind kind = ConstraintKind::primaryKey;
  std::vector<std::string> columns;  // table constraints; a column constraint leaves it empty
  std::string referencedTable;       // references, foreignKey
  std::vector<std::string> referencedColumns;                // empty: the referenced primary key
  ReferentialAction onUpdate = ReferentialAction::noAction;  // references, foreignKey
  ReferentialAction onDelete = ReferentialAction::noAction;
  ExprPtr check;          // check: the condition every record must meet
  std::string checkText;  // check: the condition as the statement wrote it
};

struct ColumnDef {
  int position = -1;
  std::string name;
  TypeSpec type;
  bool notNull = false;  // NOT NULL written after the type
  // Column constraints: CONSTRAINT name ..., or PRIMARY KEY, UNIQUE,
  // REFERENCES and CHECK written without a name.
  std::vector<Constraint> constraints;
  ExprPtr defaultValue;     // DEFAULT value: what a new record that leaves it out gets
  std::string defaultText;  // the value as the statement wrote it
};

struct CreateTable {
  std::string table;
  std::vector<ColumnDef> columns;
  std::vector<Constraint> constraints;  // table constraints
};

enum class IndexOption { none, primary, disallowNull, ignoreNull };

struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct CreateIndex {
  bool unique = false;
  std::string index;
  std::string table;
  std::vector<IndexColumn> columns;
  IndexOption option = IndexOption::none;
};

enum class DropKind { table, index, view, procedure };  // a procedure is a stored query too

struct Drop {
  DropKind kind = DropKind::table;
  std::string name;
  std::string table;  // DROP INDEX name ON table
};

// ALTER TABLE table ADD [COLUMN] column, ... | ALTER [COLUMN] column
//   | DROP [COLUMN] field, ... | ADD constraint | DROP CONSTRAINT name
enum class AlterKind { addColumns, alterColumn, dropColumns, addConstraint, dropConstraint };

struct AlterTable {
  std::string table;
  AlterKind kind = AlterKind::addColumns;
  std::vector<ColumnDef> columns;  // addColumns; alterColumn: the one new definition
  std::vector<std::string> names;  // dropColumns: the fields; dropConstraint: the constraint
  Constraint constraint;           // addConstraint
};

// CREATE VIEW name AS query, or CREATE PROCEDURE name [(parameters)] AS
// statement: a stored query, kept as Jet keeps it, as its SQL text. A
// procedure's parameters become the PARAMETERS declaration of that text.
struct CreateQuery {
  bool procedure = false;
  std::string name;
  std::string text;                   // the stored text: the query, or "PARAMETERS ...; statement"
  std::string body;                   // the query or statement after AS, as written
  std::vector<Parameter> parameters;  // procedure
};

// EXECUTE procedure [value, ...]: runs a stored query with a value for each
// of its parameters, in their order.
struct Execute {
  std::string procedure;
  std::vector<ExprPtr> values;  // literals
};

// ---- Data statements -----------------------------------------------------

struct Insert {
  std::vector<Parameter> parameters;  // PARAMETERS ...; before the statement
  std::string table;
  std::optional<std::string> file;   // INSERT INTO t IN "file"
  std::vector<std::string> columns;  // empty: no field list
  std::vector<ExprPtr> values;       // VALUES (...)
  std::unique_ptr<Query> select;     // or INSERT INTO ... SELECT
};

struct Assignment {
  ExprPtr target;  // a name
  ExprPtr value;
};

struct Update {
  std::vector<Parameter> parameters;  // PARAMETERS ...; before the statement
  SourcePtr target;                   // a table, or a join of tables
  std::vector<Assignment> assignments;
  ExprPtr where;
};

struct Delete {
  std::vector<Parameter> parameters;  // PARAMETERS ...; before the statement
  std::vector<std::string> tables;    // DELETE t.*, u.* FROM ...
  bool star = false;                  // DELETE * FROM ...
  std::vector<SourcePtr> from;
  ExprPtr where;
};

struct SelectStatement {
  std::vector<Parameter> parameters;  // PARAMETERS ...; before the query
  std::variant<Query, Transform> body;
};

using Statement = std::variant<CreateTable, CreateIndex, Drop, Insert, Update, Delete,
                               SelectStatement, AlterTable, CreateQuery, Execute>;

}  // namespace engine::ast
