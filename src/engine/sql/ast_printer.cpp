#include "engine/sql/ast_printer.h"

#include <cstdio>

namespace engine::ast {
namespace {

std::string_view OpText(Op op) {
  switch (op) {
    case Op::negate:
      return "neg";
    case Op::identity:
      return "pos";
    case Op::logicalNot:
      return "not";
    case Op::power:
      return "^";
    case Op::multiply:
      return "*";
    case Op::divide:
      return "/";
    case Op::integerDivide:
      return "\\";
    case Op::modulo:
      return "mod";
    case Op::add:
      return "+";
    case Op::subtract:
      return "-";
    case Op::concat:
      return "&";
    case Op::equal:
      return "=";
    case Op::notEqual:
      return "<>";
    case Op::less:
      return "<";
    case Op::greater:
      return ">";
    case Op::lessEqual:
      return "<=";
    case Op::greaterEqual:
      return ">=";
    case Op::logicalAnd:
      return "and";
    case Op::logicalOr:
      return "or";
    case Op::logicalXor:
      return "xor";
    case Op::logicalEqv:
      return "eqv";
    case Op::logicalImp:
      return "imp";
  }
  return "?";
}

// A PARAMETERS declaration without a type is written VALUE.
std::string_view TypeText(JetType type) {
  return type == JetType::jetVariant ? "VALUE" : JetTypeName(type);
}

std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

class Printer {
 public:
  std::string out;

  void Name(const std::string& name) {
    bool plain = !name.empty();
    for (char c : name) {
      bool word =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      plain = plain && word;
    }
    if (plain) {
      out += name;
    } else {
      out += '[';
      out += name;
      out += ']';
    }
  }

  void Names(const std::vector<std::string>& names, std::string_view separator) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += separator;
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
        out += Number(value.AsDouble()) + "d";
        return;
      case JetType::jetDateTime:
        out += "#" + Number(value.AsDouble()) + "#";
        return;
      case JetType::jetText:
      case JetType::jetMemo:
        Text(value.AsText());
        return;
      case JetType::jetGuid: {
        out += "{guid ";
        static constexpr char kHex[] = "0123456789abcdef";
        for (std::uint8_t b : value.AsBytes()) {
          out += kHex[b >> 4];
          out += kHex[b & 15];
        }
        out += "}";
        return;
      }
      default:
        out += "?literal";
        return;
    }
  }

  void Args(const Expr& expr, std::size_t from) {
    for (std::size_t i = from; i < expr.args.size(); ++i) {
      out += ' ';
      Expression(*expr.args[i]);
    }
  }

  void Expression(const Expr& expr) {
    switch (expr.kind) {
      case ExprKind::literal:
        Literal(expr.literal);
        return;
      case ExprKind::name:
        Names(expr.name, ".");
        return;
      case ExprKind::star:
        if (!expr.name.empty()) {
          Names(expr.name, ".");
          out += '.';
        }
        out += '*';
        return;
      case ExprKind::unary:
      case ExprKind::binary:
        out += '(';
        out += OpText(expr.op);
        Args(expr, 0);
        out += ')';
        return;
      case ExprKind::call:
        out += expr.function + "(";
        for (std::size_t i = 0; i < expr.args.size(); ++i) {
          if (i > 0) out += ", ";
          Expression(*expr.args[i]);
        }
        out += ')';
        return;
      case ExprKind::inList:
        out += expr.negated ? "(not-in" : "(in";
        Args(expr, 0);
        out += ')';
        return;
      case ExprKind::between:
        out += expr.negated ? "(not-between" : "(between";
        Args(expr, 0);
        out += ')';
        return;
      case ExprKind::like:
        out += expr.negated ? "(not-like" : "(like";
        Args(expr, 0);
        out += ')';
        return;
      case ExprKind::isNull:
        out += expr.negated ? "(is-not-null" : "(is-null";
        Args(expr, 0);
        out += ')';
        return;
      case ExprKind::subquery:
        Subquery(expr);
        return;
      case ExprKind::exists:
        out += expr.negated ? "(not-exists " : "(exists ";
        Subquery(expr);
        out += ')';
        return;
      case ExprKind::inSubquery:
        out += expr.negated ? "(not-in" : "(in";
        Args(expr, 0);
        out += ' ';
        Subquery(expr);
        out += ')';
        return;
      case ExprKind::quantified:
        out += '(';
        out += OpText(expr.op);
        out += expr.quantifier == Quantifier::all    ? " all"
               : expr.quantifier == Quantifier::some ? " some"
                                                     : " any";
        Args(expr, 0);
        out += ' ';
        Subquery(expr);
        out += ')';
        return;
    }
  }

  void Subquery(const Expr& expr) {
    out += '(';
    if (expr.subquery) QueryText(*expr.subquery);
    out += ')';
  }

  void ExpressionList(const std::vector<ExprPtr>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out += ", ";
      Expression(*list[i]);
    }
  }

  void SourceText(const Source& source) {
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
      out += " TOP " + Number(select.top->count);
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

  void Type(const TypeSpec& type) {
    out += type.counter ? "COUNTER" : TypeText(type.type);
    if (type.hasSize) {
      out += "(" + std::to_string(type.size) + ")";
    } else if (type.size != 0) {
      out += "(" + std::to_string(type.size) + " default)";
    }
  }

  void ConstraintText(const Constraint& constraint) {
    out += "CONSTRAINT ";
    Name(constraint.name);
    switch (constraint.kind) {
      case ConstraintKind::primaryKey:
        out += " PRIMARY KEY";
        break;
      case ConstraintKind::unique:
        out += " UNIQUE";
        break;
      case ConstraintKind::notNull:
        out += " NOT NULL";
        break;
      case ConstraintKind::references:
        out += " REFERENCES ";
        break;
      case ConstraintKind::foreignKey:
        out += " FOREIGN KEY";
        break;
    }
    if (!constraint.columns.empty()) {
      out += " (";
      Names(constraint.columns, ", ");
      out += ')';
    }
    if (constraint.kind == ConstraintKind::foreignKey) out += " REFERENCES ";
    if (!constraint.referencedTable.empty()) Name(constraint.referencedTable);
    if (!constraint.referencedColumns.empty()) {
      out += " (";
      Names(constraint.referencedColumns, ", ");
      out += ')';
    }
  }

  void operator()(const CreateTable& table) {
    out += "CREATE TABLE ";
    Name(table.table);
    out += " (";
    bool first = true;
    for (const ColumnDef& column : table.columns) {
      if (!first) out += ", ";
      first = false;
      Name(column.name);
      out += ' ';
      Type(column.type);
      if (column.notNull) out += " NOT NULL";
      for (const Constraint& constraint : column.constraints) {
        out += ' ';
        ConstraintText(constraint);
      }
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
                                          : "DROP VIEW ";
    Name(drop.name);
    if (drop.kind == DropKind::index) {
      out += " ON ";
      Name(drop.table);
    }
  }

  void operator()(const Insert& insert) {
    out += "INSERT INTO ";
    Name(insert.table);
    if (insert.file) {
      out += " IN ";
      Text(*insert.file);
    }
    if (!insert.columns.empty()) {
      out += " (";
      Names(insert.columns, ", ");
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

  void operator()(const SelectStatement& statement) {
    if (!statement.parameters.empty()) {
      out += "PARAMETERS ";
      for (std::size_t i = 0; i < statement.parameters.size(); ++i) {
        const Parameter& parameter = statement.parameters[i];
        if (i > 0) out += ", ";
        Name(parameter.name);
        out += ' ';
        out += TypeText(parameter.type);
        if (parameter.size != 0) out += "(" + std::to_string(parameter.size) + ")";
      }
      out += "; ";
    }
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
    Expression(*transform.pivot);
    if (!transform.pivotIn.empty()) {
      out += " IN (";
      ExpressionList(transform.pivotIn);
      out += ')';
    }
  }
};

}  // namespace

std::string PrintStatement(const Statement& statement) {
  Printer printer;
  std::visit(printer, statement);
  return std::move(printer.out);
}

std::string PrintQuery(const Query& query) {
  Printer printer;
  printer.QueryText(query);
  return std::move(printer.out);
}

std::string PrintExpr(const Expr& expr) {
  Printer printer;
  printer.Expression(expr);
  return std::move(printer.out);
}

}  // namespace engine::ast
