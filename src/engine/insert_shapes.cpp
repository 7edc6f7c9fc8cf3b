#include "engine/insert_shapes.h"

#include <utility>

#include "engine/sql/literal_value.h"
#include "engine/sql/sql_lexer.h"

namespace engine {

namespace {

// Only an INSERT can have a plan: other statements are not even lexed here.
bool BeginsWithInsert(std::string_view sql) {
  std::size_t first = 0;
  while (first < sql.size() && sql::IsBlank(sql[first])) ++first;
  return sql::WordIs(sql.substr(first, 6), "INSERT");
}

// The types of the values that the shape's literals make. Any other literal
// value of a VALUES list (Null, True, a GUID) stands in the shape itself.
bool IsLiteralOfText(JetType type) {
  return type == JetType::jetLong || type == JetType::jetDouble || type == JetType::jetText ||
         type == JetType::jetDateTime;
}

}  // namespace

const exec::LiteralInsertPlan* InsertShapes::Find(std::string_view sql,
                                                  std::vector<Value>& values) {
  learnable_ = false;
  // A script's statements of one shape mostly come one after another.
  Plan* plan = last_ != nullptr && sql::MatchShape(sql, last_->shape, shape_) ? last_ : nullptr;
  if (plan == nullptr) {
    if (!BeginsWithInsert(sql) || !sql::LexShape(sql, shape_)) return nullptr;
    auto found = plans_.find(shape_.key);
    if (found == plans_.end()) {
      learnable_ = true;
      return nullptr;
    }
    plan = &found->second;
  }
  last_ = plan;
  if (!ReadValues(sql, *plan, values)) return nullptr;
  return &plan->insert;
}

void InsertShapes::Learn(const exec::Session& session, const ast::Insert& insert) {
  if (!std::exchange(learnable_, false)) return;
  std::optional<exec::LiteralInsertPlan> planned = exec::PlanLiteralInsert(session, insert);
  if (!planned) return;
  Plan plan;
  plan.insert = *std::move(planned);
  if (!MapSources(insert, plan.sources)) return;
  plan.shape = shape_;
  if (plans_.size() >= kMaxShapes) Clear();
  plans_.emplace(shape_.key, std::move(plan));
}

void InsertShapes::Clear() {
  plans_.clear();
  last_ = nullptr;
  learnable_ = false;
}

bool InsertShapes::MapSources(const ast::Insert& insert, std::vector<Source>& sources) const {
  const std::vector<sql::SqlToken>& literals = shape_.literals;
  std::vector<bool> used(literals.size(), false);
  for (const ast::ExprPtr& value : insert.values) {
    // A sign before a number is folded into its literal; any other sign
    // makes an expression, which has no plan.
    if (value->kind != ast::ExprKind::literal) return false;
    Source source;
    for (std::size_t i = 0; i < literals.size() && source.literal < 0; ++i) {
      if (literals[i].offset == value->position) {
        source.literal = static_cast<int>(i);
      } else if (shape_.signs[i] == value->position) {
        source.literal = static_cast<int>(i);
        source.afterSign = true;
      }
    }
    const JetType type = value->literal.type();
    if (source.literal < 0) {
      if (IsLiteralOfText(type)) return false;  // a literal that this shape does not see
      source.constant = value->literal;
    } else {
      if (source.afterSign && type != JetType::jetLong && type != JetType::jetDouble) return false;
      if (used[static_cast<std::size_t>(source.literal)]) return false;
      used[static_cast<std::size_t>(source.literal)] = true;
    }
    sources.push_back(std::move(source));
  }
  for (bool each : used) {
    if (!each) return false;  // a literal outside the values
  }
  return true;
}

bool InsertShapes::ReadValues(std::string_view sql, const Plan& plan,
                              std::vector<Value>& values) const {
  values.clear();
  for (const Source& source : plan.sources) {
    if (source.literal < 0) {
      values.push_back(source.constant);
      continue;
    }
    const auto index = static_cast<std::size_t>(source.literal);
    const sql::SqlToken& token = shape_.literals[index];
    std::optional<Value> value = sql::LiteralValue(
        token.kind,
        sql.substr(static_cast<std::size_t>(token.offset), static_cast<std::size_t>(token.length)));
    if (!value) return false;
    if (source.afterSign) {
      value = sql::SignedNumber(sql[static_cast<std::size_t>(shape_.signs[index])] == '-', *value);
    }
    values.push_back(*std::move(value));
  }
  return true;
}

}  // namespace engine
