#include "engine/sql/ast_printer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "engine/sql/nesting_limit.h"
#include "engine/sql/operator_table.h"
#include "engine/sql/sql_lexer.h"
#include "engine/values/text_form.h"

namespace engine::ast {
namespace {

using sql::kComparePrecedence;
using sql::kConcatPrecedence;
using sql::kNotPrecedence;
using sql::kSignPrecedence;
using sql::NestingGuard;
using sql::OperatorOf;

// Literals, names, calls and subqueries bind tighter than any operator.
constexpr int kPrimaryPrecedence = 100;

// The shortest text that reads back as exactly `value`.
std::string ShortestText(double value, std::chars_format format) {
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  if (error != std::errc()) return DoubleText(value);
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

bool ReadsBackAs(const std::string& text, double value) {
  double read = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  return error == std::errc() && end == text.data() + text.size() && read == value;
}

// A Double literal as Jet's Variant writes it when that reads back exactly,
// else its shortest exact form; with ".0" where it shows no point or
// exponent, so that the text reads back as a Double and shows it is one.
std::string DoubleLiteralText(double value) {
  std::string text = DoubleText(value);
  if (!ReadsBackAs(text, value)) text = ShortestText(value, std::chars_format::general);
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

bool IsNegativeNumber(const Value& value) {
  switch (value.type()) {
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return value.AsInteger() < 0;
    case JetType::jetSingle:
    case JetType::jetDouble:
      return std::signbit(value.AsDouble());
    default:
      return false;
  }
}

// The kinds of expression at the level of the comparisons.
bool IsComparisonKind(ExprKind kind) {
  switch (kind) {
    case ExprKind::inList:
    case ExprKind::between:
    case ExprKind::like:
    case ExprKind::isNull:
    case ExprKind::inSubquery:
    case ExprKind::quantified:
      return true;
    default:
      return false;
  }
}

bool IsLeaf(const Expr& expr) {
  return expr.kind == ExprKind::literal || expr.kind == ExprKind::name ||
         expr.kind == ExprKind::star;
}

// The kinds that, with explicitGrouping, stand in parentheses of their own.
bool IsOperation(const Expr& expr) {
  return expr.kind == ExprKind::unary || expr.kind == ExprKind::binary ||
         IsComparisonKind(expr.kind);
}

// How tightly the expression's text binds, for the parentheses around it.
int PrecedenceOf(const Expr& expr) {
  if (expr.kind == ExprKind::unary || expr.kind == ExprKind::binary) {
    return OperatorOf(expr.op).precedence;
  }
  if (IsComparisonKind(expr.kind)) return kComparePrecedence;
  if (expr.kind == ExprKind::literal && IsNegativeNumber(expr.literal)) return kSignPrecedence;
  // Not Exists (...) reads as Not applied to what follows it.
  if (expr.kind == ExprKind::exists && expr.negated) return kNotPrecedence;
  return kPrimaryPrecedence;
}

// Where an operand stands: left of its operator, or right (where an operand
// of the same precedence needs parentheses, the operators being
// left-associative).
enum class Side { left, right };

class Printer {
 public:
  explicit Printer(PrintOptions options) : options_(options) {}

  std::string out;

  // A name as the parser reads it back: plain when it is a word and no
  // keyword, else in brackets, or in grave accents when it holds a ']'.
  void Name(const std::string& name) {
    if (sql::IsWordText(name) && sql::KeywordOf(name) == sql::Keyword::kwNone) {
      out += name;
    } else {
      Quoted(name);
    }
  }

  // The parts after the first of a qualified name: after a dot any word is a
  // name (t.Select).
  void QualifiedName(const std::vector<std::string>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i == 0) {
        Name(parts[i]);
        continue;
      }
      out += '.';
      if (sql::IsWordText(parts[i])) {
        out += parts[i];
      } else {
        Quoted(parts[i]);
      }
    }
  }

  void Quoted(const std::string& name) {
    const bool grave = name.find(']') != std::string::npos;
    out += grave ? '`' : '[';
    out += name;
    out += grave ? '`' : ']';
  }

  void Names(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ", ";
      Name(names[i]);
    }
  }

  void Text(const std::string& text) {
    out += '"';
    for (char c : text) {
      out += c;
      if (c == '"') out += '"';
    }
    out += '"';
  }

  void Literal(const Value& value) {
    switch (value.type()) {
      case JetType::jetNull:
        out += "Null";
        return;
      case JetType::jetBit:
        out += value.AsInteger() != 0 ? "True" : "False";
        return;
      case JetType::jetByte:
      case JetType::jetShort:
      case JetType::jetLong:
        out += std::to_string(value.AsInteger());
        return;
      case JetType::jetSingle:
      case JetType::jetDouble:
        out += DoubleLiteralText(value.AsDouble());
        return;
      case JetType::jetDateTime:
        out += "#" + DateTimeText(value.AsDouble()) + "#";
        return;
      case JetType::jetText:
      case JetType::jetMemo:
        Text(value.AsText());
        return;
      case JetType::jetGuid:
        out += "{guid " + GuidText(value.AsBytes()) + "}";
        return;
      case JetType::jetCurrency:
      case JetType::jetDecimal:
      case JetType::jetBinary:
      case JetType::jetLongBinary:
        out += VariantText(value);
        return;
      case JetType::jetVariant:
        break;
    }
    out += '?';
  }

  // Operand `i` of `expr`, in parentheses where standing at `side` of an
  // operator of `precedence` needs them; "?" where a malformed tree lacks it.
  void Operand(const Expr& expr, std::size_t i, int precedence, Side side) {
    if (i >= expr.args.size() || expr.args[i] == nullptr) {
      out += '?';
      return;
    }
    const Expr& operand = *expr.args[i];
    const int own = PrecedenceOf(operand);
    bool parenthesised = side == Side::left ? own < precedence : own <= precedence;
    if (options_.explicitGrouping && IsOperation(operand)) parenthesised = false;  // has its own
    if (parenthesised) out += '(';
    Expression(operand);
    if (parenthesised) out += ')';
  }

  // The operands from `from` on, as a list: each a whole expression.
  void List(const Expr& expr, std::size_t from) {
    for (std::size_t i = from; i < expr.args.size(); ++i) {
      if (i > from) out += ", ";
      if (expr.args[i] == nullptr) {
        out += '?';
      } else {
        Expression(*expr.args[i]);
      }
    }
  }

  // Beyond the nesting bound (which no parsed statement passes) the rest of
  // a tree prints as "...", so that printing never overflows the stack. A
  // literal, a name or a * goes no deeper and costs the parser no level, so
  // it costs none here either.
  void Expression(const Expr& expr) {
    NestingGuard guard(depth_, IsLeaf(expr) ? 0 : 1);
    if (guard.TooDeep()) {
      out += "...";
      return;
    }
    const bool grouped = options_.explicitGrouping && IsOperation(expr);
    if (grouped) out += '(';
    Bare(expr);
    if (grouped) out += ')';
  }

  void Bare(const Expr& expr) {
    const std::string notText = expr.negated ? "Not " : "";
    switch (expr.kind) {
      case ExprKind::literal:
        Literal(expr.literal);
        return;
      case ExprKind::name:
        QualifiedName(expr.name);
        return;
      case ExprKind::star:
        if (!expr.name.empty()) {
          QualifiedName(expr.name);
          out += '.';
        }
        out += '*';
        return;
      case ExprKind::unary:
        Unary(expr);
        return;
      case ExprKind::binary:
        Chain(expr);
        return;
      case ExprKind::call:
        out += expr.function + "(";
        List(expr, 0);
        out += ')';
        return;
      case ExprKind::inList:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += " " + notText + "In (";
        List(expr, 1);
        out += ')';
        return;
      case ExprKind::between:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += " " + notText + "Between ";
        Operand(expr, 1, kComparePrecedence, Side::right);
        out += " And ";
        Operand(expr, 2, kComparePrecedence, Side::right);
        return;
      case ExprKind::like:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += " " + notText + "Like ";
        Operand(expr, 1, kComparePrecedence, Side::right);
        return;
      case ExprKind::isNull:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += expr.negated ? " Is Not Null" : " Is Null";
        return;
      case ExprKind::subquery:
        Subquery(expr);
        return;
      case ExprKind::exists:
        out += notText + "Exists ";
        Subquery(expr);
        return;
      case ExprKind::inSubquery:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += " " + notText + "In ";
        Subquery(expr);
        return;
      case ExprKind::quantified:
        Operand(expr, 0, kComparePrecedence, Side::left);
        out += " " + std::string(OperatorOf(expr.op).jetText) + " ";
        out += expr.quantifier == Quantifier::all    ? "All "
               : expr.quantifier == Quantifier::some ? "Some "
                                                     : "Any ";
        Subquery(expr);
        return;
    }
    out += '?';
  }

  // a op b [op c ...]: with explicitGrouping, each link in its own
  // parentheses, as the chain is evaluated: ((a + b) - c).
  void Chain(const Expr& expr) {
    const int precedence = OperatorOf(expr.op).precedence;
    const std::size_t links = expr.args.size() < 2 ? 1 : expr.args.size() - 1;
    if (options_.explicitGrouping) out.append(links - 1, '(');
    Operand(expr, 0, precedence, Side::left);
    for (std::size_t link = 0; link < links; ++link) {
      const Op op =
          link == 0 || link - 1 >= expr.chainOps.size() ? expr.op : expr.chainOps[link - 1];
      out += " " + std::string(OperatorOf(op).jetText) + " ";
      Operand(expr, link + 1, precedence, Side::right);
      if (options_.explicitGrouping && link + 1 < links) out += ')';
    }
  }

  // -x, +x, Not x. A sign before a text that begins with a sign keeps a
  // blank between them, since -- would begin a comment.
  void Unary(const Expr& expr) {
    const sql::OperatorInfo& info = OperatorOf(expr.op);
    out += info.jetText;
    if (expr.op == Op::logicalNot) out += ' ';
    const std::size_t operandStart = out.size();
    Operand(expr, 0, info.precedence, Side::left);
    if (expr.op != Op::logicalNot && out.size() > operandStart &&
        (out[operandStart] == '-' || out[operandStart] == '+')) {
      out.insert(operandStart, 1, ' ');
    }
  }

  void Subquery(const Expr& expr) {
    if (options_.abbreviateSubqueries || expr.subquery == nullptr) {
      out += "(SELECT ...)";
      return;
    }
    out += '(';
    QueryText(*expr.subquery);
    out += ')';
  }

  void ExpressionList(const std::vector<ExprPtr>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out += ", ";
      Expression(*list[i]);
    }
  }

  void SourceText(const Source& source) {
    NestingGuard guard(depth_);
    if (guard.TooDeep()) {
      out += "...";
      return;
    }
    switch (source.kind) {
      case SourceKind::table:
        Name(source.table);
        if (source.file) {
          out += " IN ";
          Text(*source.file);
        }
        break;
      case SourceKind::derived:
        out += '(';
        if (source.derived) QueryText(*source.derived);
        out += ')';
        break;
      case SourceKind::join:
        out += '(';
        SourceText(*source.left);
        out += source.join == JoinKind::inner  ? " INNER JOIN "
               : source.join == JoinKind::left ? " LEFT JOIN "
                                               : " RIGHT JOIN ";
        SourceText(*source.right);
        out += " ON ";
        Expression(*source.on);
        out += ')';
        return;
    }
    if (!source.alias.empty()) {
      out += " AS ";
      Name(source.alias);
    }
  }

  void Sources(const std::vector<SourcePtr>& sources) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (i > 0) out += ", ";
      SourceText(*sources[i]);
    }
  }

  void SelectText(const Select& select) {
    out += "SELECT";
    if (select.quantifier == SetQuantifier::distinct) out += " DISTINCT";
    if (select.quantifier == SetQuantifier::distinctRow) out += " DISTINCTROW";
    if (select.top) {
      out += " TOP " + ShortestText(select.top->count, std::chars_format::fixed);
      if (select.top->percent) out += " PERCENT";
    }
    for (std::size_t i = 0; i < select.items.size(); ++i) {
      out += i > 0 ? ", " : " ";
      Expression(*select.items[i].expr);
      if (!select.items[i].alias.empty()) {
        out += " AS ";
        Name(select.items[i].alias);
      }
    }
    if (select.intoTable) {
      out += " INTO ";
      Name(*select.intoTable);
      if (select.intoFile) {
        out += " IN ";
        Text(*select.intoFile);
      }
    }
    if (!select.from.empty()) {
      out += " FROM ";
      Sources(select.from);
    }
    if (select.where) {
      out += " WHERE ";
      Expression(*select.where);
    }
    if (!select.groupBy.empty()) {
      out += " GROUP BY ";
      ExpressionList(select.groupBy);
    }
    if (select.having) {
      out += " HAVING ";
      Expression(*select.having);
    }
  }

  void QueryText(const Query& query) {
    for (std::size_t i = 0; i < query.selects.size(); ++i) {
      if (i > 0) out += query.unionAll[i - 1] ? " UNION ALL " : " UNION ";
      SelectText(query.selects[i]);
    }
    for (std::size_t i = 0; i < query.orderBy.size(); ++i) {
      out += i > 0 ? ", " : " ORDER BY ";
      Expression(*query.orderBy[i].expr);
      if (query.orderBy[i].descending) out += " DESC";
    }
  }

  // The Jet type that the name written stands for (VARCHAR is TEXT), with
  // its size: the one written, or the default (TEXT is TEXT(255)).
  void Type(const TypeSpec& type) {
    if (type.counter) {
      out += "COUNTER";
      if (type.hasSeed) {
        out += "(" + std::to_string(type.seed) + ", " + std::to_string(type.increment) + ")";
      }
    } else if (type.valueType) {
      out += "VALUE";
    } else {
      out += JetTypeName(type.type);
    }
    if (type.hasSize || type.size != 0) out += "(" + std::to_string(type.size) + ")";
    if (type.type == JetType::jetDecimal && !type.valueType) {
      out += "(" + std::to_string(type.precision) + ", " + std::to_string(type.scale) + ")";
    }
  }

  // A constraint written without a name prints without one; a NOT NULL
  // constraint of a column always has one (NOT NULL alone is the column's).
  void ConstraintText(const Constraint& constraint) {
    if (!constraint.name.empty()) {
      out += "CONSTRAINT ";
      Name(constraint.name);
      out += ' ';
    }
    auto fields = [&](const std::vector<std::string>& names) {
      if (names.empty()) return;
      out += " (";
      Names(names);
      out += ')';
    };
    switch (constraint.kind) {
      case ConstraintKind::primaryKey:
        out += "PRIMARY KEY";
        fields(constraint.columns);
        return;
      case ConstraintKind::unique:
        out += "UNIQUE";
        fields(constraint.columns);
        return;
      case ConstraintKind::notNull:
        out += "NOT NULL";
        fields(constraint.columns);
        return;
      case ConstraintKind::references:
      case ConstraintKind::foreignKey:
        if (constraint.kind == ConstraintKind::foreignKey) {
          out += "FOREIGN KEY";
          fields(constraint.columns);
          out += ' ';
        }
        out += "REFERENCES ";
        Name(constraint.referencedTable);
        fields(constraint.referencedColumns);
        Action(" ON UPDATE", constraint.onUpdate);
        Action(" ON DELETE", constraint.onDelete);
        return;
      case ConstraintKind::check:
        out += "CHECK (";
        if (constraint.check) {
          Expression(*constraint.check);
        } else {
          out += '?';
        }
        out += ')';
        return;
    }
  }

  void Action(const char* on, ReferentialAction action) {
    if (action == ReferentialAction::noAction) return;
    out += on;
    out += action == ReferentialAction::cascade ? " CASCADE" : " SET NULL";
  }

  void Column(const ColumnDef& column) {
    Name(column.name);
    out += ' ';
    Type(column.type);
    if (column.notNull) out += " NOT NULL";
    if (column.defaultValue) {
      out += " DEFAULT ";
      // A default stands above the comparisons, as the parser reads it.
      const bool parenthesised = PrecedenceOf(*column.defaultValue) < kConcatPrecedence &&
                                 !(options_.explicitGrouping && IsOperation(*column.defaultValue));
      if (parenthesised) out += '(';
      Expression(*column.defaultValue);
      if (parenthesised) out += ')';
    }
    for (const Constraint& constraint : column.constraints) {
      out += ' ';
      ConstraintText(constraint);
    }
  }

  void ParameterList(const std::vector<Parameter>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const Parameter& parameter = parameters[i];
      if (i > 0) out += ", ";
      Name(parameter.name);
      out += ' ';
      // A parameter of no field type is declared VALUE.
      out += parameter.type == JetType::jetVariant ? "VALUE" : JetTypeName(parameter.type);
      if (parameter.type == JetType::jetText || parameter.type == JetType::jetBinary) {
        out += "(" + std::to_string(parameter.size) + ")";
      }
    }
  }

  void Parameters(const std::vector<Parameter>& parameters) {
    if (parameters.empty()) return;
    out += "PARAMETERS ";
    ParameterList(parameters);
    out += "; ";
  }

  void operator()(const CreateTable& table) {
    out += "CREATE TABLE ";
    Name(table.table);
    out += " (";
    bool first = true;
    for (const ColumnDef& column : table.columns) {
      if (!first) out += ", ";
      first = false;
      Column(column);
    }
    for (const Constraint& constraint : table.constraints) {
      if (!first) out += ", ";
      first = false;
      ConstraintText(constraint);
    }
    out += ')';
  }

  void operator()(const CreateIndex& index) {
    out += index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    Name(index.index);
    out += " ON ";
    Name(index.table);
    out += " (";
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
      if (i > 0) out += ", ";
      Name(index.columns[i].name);
      if (index.columns[i].descending) out += " DESC";
    }
    out += ')';
    switch (index.option) {
      case IndexOption::none:
        break;
      case IndexOption::primary:
        out += " WITH PRIMARY";
        break;
      case IndexOption::disallowNull:
        out += " WITH DISALLOW NULL";
        break;
      case IndexOption::ignoreNull:
        out += " WITH IGNORE NULL";
        break;
    }
  }

  void operator()(const Drop& drop) {
    out += drop.kind == DropKind::table   ? "DROP TABLE "
           : drop.kind == DropKind::index ? "DROP INDEX "
           : drop.kind == DropKind::view  ? "DROP VIEW "
                                          : "DROP PROCEDURE ";
    Name(drop.name);
    if (drop.kind == DropKind::index) {
      out += " ON ";
      Name(drop.table);
    }
  }

  void operator()(const Insert& insert) {
    Parameters(insert.parameters);
    out += "INSERT INTO ";
    Name(insert.table);
    if (insert.file) {
      out += " IN ";
      Text(*insert.file);
    }
    if (!insert.columns.empty()) {
      out += " (";
      Names(insert.columns);
      out += ')';
    }
    if (insert.select) {
      out += ' ';
      QueryText(*insert.select);
    } else {
      out += " VALUES (";
      ExpressionList(insert.values);
      out += ')';
    }
  }

  void operator()(const Update& update) {
    Parameters(update.parameters);
    out += "UPDATE ";
    SourceText(*update.target);
    out += " SET ";
    for (std::size_t i = 0; i < update.assignments.size(); ++i) {
      if (i > 0) out += ", ";
      Expression(*update.assignments[i].target);
      out += " = ";
      Expression(*update.assignments[i].value);
    }
    if (update.where) {
      out += " WHERE ";
      Expression(*update.where);
    }
  }

  void operator()(const Delete& del) {
    Parameters(del.parameters);
    out += "DELETE";
    for (std::size_t i = 0; i < del.tables.size(); ++i) {
      out += i > 0 ? ", " : " ";
      Name(del.tables[i]);
      out += ".*";
    }
    if (del.star) out += " *";
    out += " FROM ";
    Sources(del.from);
    if (del.where) {
      out += " WHERE ";
      Expression(*del.where);
    }
  }

  void operator()(const AlterTable& alter) {
    out += "ALTER TABLE ";
    Name(alter.table);
    switch (alter.kind) {
      case AlterKind::addColumns:
      case AlterKind::alterColumn:
        out += alter.kind == AlterKind::addColumns ? " ADD COLUMN " : " ALTER COLUMN ";
        for (std::size_t i = 0; i < alter.columns.size(); ++i) {
          if (i > 0) out += ", COLUMN ";
          Column(alter.columns[i]);
        }
        return;
      case AlterKind::dropColumns:
        out += " DROP COLUMN ";
        for (std::size_t i = 0; i < alter.names.size(); ++i) {
          if (i > 0) out += ", COLUMN ";
          Name(alter.names[i]);
        }
        return;
      case AlterKind::addConstraint:
        out += " ADD ";
        ConstraintText(alter.constraint);
        return;
      case AlterKind::dropConstraint:
        out += " DROP CONSTRAINT ";
        if (!alter.names.empty()) Name(alter.names.front());
        return;
    }
  }

  void operator()(const CreateQuery& query) {
    out += query.procedure ? "CREATE PROCEDURE " : "CREATE VIEW ";
    Name(query.name);
    if (!query.parameters.empty()) {
      out += " (";
      ParameterList(query.parameters);
      out += ')';
    }
    out += " AS ";
    out += query.body;
  }

  void operator()(const Execute& execute) {
    out += "EXECUTE ";
    Name(execute.procedure);
    if (!execute.values.empty()) {
      out += ' ';
      ExpressionList(execute.values);
    }
  }

  void operator()(const SelectStatement& statement) {
    Parameters(statement.parameters);
    if (const auto* query = std::get_if<Query>(&statement.body)) {
      QueryText(*query);
      return;
    }
    const Transform& transform = std::get<Transform>(statement.body);
    out += "TRANSFORM ";
    Expression(*transform.aggregate);
    if (!transform.aggregateAlias.empty()) {
      out += " AS ";
      Name(transform.aggregateAlias);
    }
    out += ' ';
    QueryText(transform.select);
    out += " PIVOT ";
    // The pivot stands above the comparisons, so that IN belongs to PIVOT.
    const bool parenthesised = PrecedenceOf(*transform.pivot) < kConcatPrecedence &&
                               !(options_.explicitGrouping && IsOperation(*transform.pivot));
    if (parenthesised) out += '(';
    Expression(*transform.pivot);
    if (parenthesised) out += ')';
    if (!transform.pivotIn.empty()) {
      out += " IN (";
      ExpressionList(transform.pivotIn);
      out += ')';
    }
  }

 private:
  PrintOptions options_;
  int depth_ = 0;
};

}  // namespace

std::string PrintStatement(const Statement& statement, PrintOptions options) {
  Printer printer(options);
  std::visit(printer, statement);
  return std::move(printer.out);
}

std::string PrintQuery(const Query& query, PrintOptions options) {
  Printer printer(options);
  printer.QueryText(query);
  return std::move(printer.out);
}

std::string PrintExpr(const Expr& expr, PrintOptions options) {
  Printer printer(options);
  printer.Expression(expr);
  return std::move(printer.out);
}

std::string ExpressionText(const Expr& expr) {
  return PrintExpr(expr, PrintOptions{.explicitGrouping = false, .abbreviateSubqueries = true});
}

}  // namespace engine::ast
