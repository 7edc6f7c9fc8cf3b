#include "engine/translate/scope.h"

#include <utility>

#include "engine/sqlite/quote_identifier.h"

namespace engine::translate {

using catalog::SameName;
using sqlite::QuoteIdentifier;

namespace {

Status UnknownField(const std::vector<std::string>& name) {
  return Status::Semantic("Unknown field name '" + JoinName(name) + "'.");
}

ResolvedField Resolved(const ScopeSource& source, const ScopeColumn& column, int depth) {
  if (!column.boundSql.empty()) return ResolvedField{&source, &column, depth, column.boundSql};
  return ResolvedField{&source, &column, depth,
                       QuoteIdentifier(source.sqlAlias) + "." + QuoteIdentifier(column.sqlName)};
}

}  // namespace

std::string JoinName(const std::vector<std::string>& name) {
  std::string joined;
  for (const std::string& part : name) {
    if (!joined.empty()) joined += '.';
    joined += part;
  }
  return joined;
}

const ScopeColumn* ScopeSource::FindColumn(std::string_view field) const {
  for (const ScopeColumn& column : columns) {
    if (SameName(column.name, field)) return &column;
  }
  return nullptr;
}

Status Scope::AddSource(ScopeSource source) {
  for (const ScopeSource& existing : sources_) {
    if (SameName(existing.name, source.name)) {
      return Status::Semantic("The table '" + source.name +
                              "' is named twice in the FROM clause; give one of them an alias.");
    }
  }
  sources_.push_back(std::move(source));
  return Status::Ok();
}

const ScopeSource* Scope::FindSource(std::string_view name, int* depth) const {
  int level = 0;
  for (const Scope* scope = this; scope != nullptr; scope = scope->parent_, ++level) {
    for (const ScopeSource& source : scope->sources_) {
      if (SameName(source.name, name)) {
        if (depth != nullptr) *depth = level;
        return &source;
      }
    }
  }
  return nullptr;
}

bool Scope::HasField(std::string_view field) const {
  for (const Scope* scope = this; scope != nullptr; scope = scope->parent_) {
    for (const ScopeSource& source : scope->sources_) {
      if (source.FindColumn(field) != nullptr) return true;
    }
  }
  return false;
}

Result<ResolvedField> Scope::Resolve(const std::vector<std::string>& name) const {
  if (name.size() == 2) {
    int depth = 0;
    const ScopeSource* source = FindSource(name[0], &depth);
    if (source == nullptr) return UnknownField(name);
    const ScopeColumn* column = source->FindColumn(name[1]);
    if (column == nullptr) return UnknownField(name);
    return Resolved(*source, *column, depth);
  }
  if (name.size() != 1) return UnknownField(name);
  int level = 0;
  for (const Scope* scope = this; scope != nullptr; scope = scope->parent_, ++level) {
    const ScopeSource* foundSource = nullptr;
    const ScopeColumn* foundColumn = nullptr;
    for (const ScopeSource& source : scope->sources_) {
      const ScopeColumn* column = source.FindColumn(name[0]);
      if (column == nullptr) continue;
      if (foundColumn != nullptr) {
        return Status::Semantic("The field '" + name[0] +
                                "' could refer to more than one table listed in the FROM "
                                "clause; qualify it with the table name.");
      }
      foundSource = &source;
      foundColumn = column;
    }
    if (foundColumn != nullptr) return Resolved(*foundSource, *foundColumn, level);
  }
  return UnknownField(name);
}

}  // namespace engine::translate
