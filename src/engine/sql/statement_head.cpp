#include "engine/sql/statement_head.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/sql/sql_lexer.h"
#include "engine/values/utf8_text.h"

namespace engine::sql {
namespace {

class HeadReader {
 public:
  explicit HeadReader(std::string_view text) : text_(text), tokens_(LexSql(text)) {}

  StatementSummary Read() {
    SkipParameters();
    StatementSummary summary;
    if (Kind() == SqlTokenKind::leftpT) {
      summary.kind = StatementKind::query;
      return summary;
    }
    if (Is("SELECT")) return Select();
    if (Is("TRANSFORM")) {
      summary.kind = StatementKind::query;
      return summary;
    }
    if (Is("CREATE")) return Create();
    if (Is("ALTER")) return Is("TABLE", 1) ? Named(StatementKind::alterTable, 2) : summary;
    if (Is("DROP")) return Drop();
    if (Is("INSERT")) {
      summary.kind = StatementKind::insert;
      if (Is("INTO", 1)) summary.table = NameAt(2);
      return summary;
    }
    if (Is("UPDATE")) {
      summary.kind = StatementKind::update;
      std::size_t at = Is("DISTINCTROW", 1) ? 2 : 1;
      while (Kind(at) == SqlTokenKind::leftpT) ++at;
      summary.table = NameAt(at);
      return summary;
    }
    if (Is("DELETE")) return Delete();
    if (Is("EXECUTE") || Is("EXEC")) summary.procedure = NameAt(1);
    return summary;
  }

 private:
  StatementSummary Create() {
    if (Is("TABLE", 1)) return Named(StatementKind::createTable, 2);
    if (Is("VIEW", 1)) return Named(StatementKind::createView, 2);
    if (Is("PROCEDURE", 1) || Is("PROC", 1)) return Named(StatementKind::createProcedure, 2);
    std::size_t at = Is("UNIQUE", 1) ? 2 : 1;
    if (!Is("INDEX", at)) return {};
    StatementSummary summary = Named(StatementKind::createIndex, at + 1);
    if (Is("ON", at + 2)) summary.table = NameAt(at + 3);
    return summary;
  }

  StatementSummary Drop() {
    if (Is("TABLE", 1)) return Named(StatementKind::dropTable, 2);
    if (Is("VIEW", 1)) return Named(StatementKind::dropView, 2);
    if (Is("PROCEDURE", 1) || Is("PROC", 1)) return Named(StatementKind::dropProcedure, 2);
    if (!Is("INDEX", 1)) return {};
    StatementSummary summary = Named(StatementKind::dropIndex, 2);
    if (Is("ON", 3)) summary.table = NameAt(4);
    return summary;
  }

  // DELETE [t.*] [*] FROM t: the table named before FROM, or aliased so
  // after it, else the first one after FROM.
  StatementSummary Delete() {
    StatementSummary summary;
    summary.kind = StatementKind::remove;
    const std::size_t first = Is("DISTINCTROW", 1) ? 2 : 1;
    if (IsName(first) && Kind(first + 1) == SqlTokenKind::dotT &&
        Kind(first + 2) == SqlTokenKind::starT) {
      summary.table = TableOfAlias(NameAt(first), first + 3);
      return summary;
    }
    std::size_t at = first;
    if (Kind(at) == SqlTokenKind::starT) ++at;
    if (!Is("FROM", at)) return summary;
    ++at;
    while (Kind(at) == SqlTokenKind::leftpT) ++at;
    summary.table = NameAt(at);
    return summary;
  }

  // The table that the FROM list from `ahead` on gives the alias (written
  // "table [AS] alias"); the alias itself when it is a table's own name.
  std::string TableOfAlias(const std::string& alias, std::size_t ahead) const {
    for (std::size_t at = ahead; pos_ + at < tokens_.size(); ++at) {
      if (Is("WHERE", at)) break;
      if (!IsTableName(at)) continue;
      const std::size_t named = Is("AS", at + 1) ? at + 2 : at + 1;
      if (IsTableName(named) && FoldCase(NameAt(named)) == FoldCase(alias)) return NameAt(at);
    }
    return alias;
  }

  // A name that is no reserved word (JOIN, ON and the like).
  bool IsTableName(std::size_t ahead) const {
    return IsName(ahead) && (Kind(ahead) != SqlTokenKind::wordT || !IsReserved(At(ahead).keyword));
  }

  // SELECT ... INTO t makes a table; INTO stands in the select list's own
  // level, before FROM.
  StatementSummary Select() {
    StatementSummary summary;
    summary.kind = StatementKind::query;
    int depth = 0;
    for (std::size_t at = pos_; at < tokens_.size(); ++at) {
      SqlTokenKind kind = tokens_[at].kind;
      if (kind == SqlTokenKind::leftpT) ++depth;
      if (kind == SqlTokenKind::rightpT) --depth;
      if (depth != 0 || kind != SqlTokenKind::wordT) continue;
      const Keyword keyword = tokens_[at].keyword;
      if (keyword == Keyword::kwFrom || keyword == Keyword::kwUnion) break;
      if (keyword == Keyword::kwInto) {
        summary.kind = StatementKind::makeTable;
        summary.table = NameAt(at - pos_ + 1);
        break;
      }
    }
    return summary;
  }

  StatementSummary Named(StatementKind kind, std::size_t at) const {
    StatementSummary summary;
    summary.kind = kind;
    summary.object = NameAt(at);
    return summary;
  }

  // PARAMETERS ...; before the statement it belongs to.
  void SkipParameters() {
    if (!Is("PARAMETERS")) return;
    while (pos_ + 1 < tokens_.size() && tokens_[pos_].kind != SqlTokenKind::semicolonT) ++pos_;
    if (tokens_[pos_].kind == SqlTokenKind::semicolonT) ++pos_;
  }

  const SqlToken& At(std::size_t ahead) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  SqlTokenKind Kind(std::size_t ahead = 0) const { return At(ahead).kind; }

  bool Is(std::string_view upper, std::size_t ahead = 0) const {
    const SqlToken& token = At(ahead);
    return token.kind == SqlTokenKind::wordT && WordIs(Span(token), upper);
  }

  bool IsName(std::size_t ahead) const {
    SqlTokenKind kind = Kind(ahead);
    return kind == SqlTokenKind::wordT || kind == SqlTokenKind::bracketNameT ||
           kind == SqlTokenKind::graveNameT;
  }

  // The name at that token, without its brackets or grave accents; empty
  // when no name stands there.
  std::string NameAt(std::size_t ahead) const {
    if (!IsName(ahead)) return {};
    std::string_view span = Span(At(ahead));
    if (Kind(ahead) != SqlTokenKind::wordT) span = span.substr(1, span.size() - 2);
    return std::string(span);
  }

  std::string_view Span(const SqlToken& token) const {
    return text_.substr(static_cast<std::size_t>(token.offset),
                        static_cast<std::size_t>(token.length));
  }

  std::string_view text_;
  std::vector<SqlToken> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace

StatementSummary SummarizeStatement(std::string_view text) {
  // The lexer's offsets are ints; the parser refuses such a text anyway.
  if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) return {};
  return HeadReader(text).Read();
}

}  // namespace engine::sql
