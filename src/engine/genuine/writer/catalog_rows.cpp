#include "engine/genuine/writer/catalog_rows.h"

#include <algorithm>
#include <map>

#include "engine/genuine/jet_format.h"

namespace engine::genuine::writer {
namespace {

constexpr std::int32_t kFullAccess = 1048575;

class RowBuilder {
 public:
  explicit RowBuilder(const TemplateTable& t) : table_(t), row_(t.definition.columns.size()) {}
  RowBuilder& Set(std::string_view column, Value v) {
    const std::size_t i = table_.definition.Position(column);
    if (i < row_.size()) row_[i] = std::move(v);
    return *this;
  }
  Row Take() { return std::move(row_); }

 private:
  const TemplateTable& table_;
  Row row_;
};

}  // namespace

Result<CatalogRows> CatalogRows::Make(const TemplateDatabase& base, double now) {
  CatalogRows rows;
  rows.base_ = &base;
  rows.now_ = now;
  for (const TemplateTable& t : base.SystemTables())
    rows.rows_.emplace_back(t.definition.name, t.rows);
  const TemplateTable* objects = base.Find("MSysObjects");
  if (objects == nullptr || base.Find("MSysACEs") == nullptr ||
      base.Find("MSysRelationships") == nullptr || base.Find("MSysQueries") == nullptr) {
    return Status::Internal("The template lacks a system table.");
  }
  const std::size_t id = objects->definition.Position("Id"),
                    name = objects->definition.Position("Name"),
                    type = objects->definition.Position("Type"),
                    owner = objects->definition.Position("Owner");
  if (std::max({id, name, type, owner}) >= objects->definition.columns.size())
    return Status::Internal("The template's MSysObjects lacks a column.");
  for (const Row& r : objects->rows) {
    const std::int32_t rowId = r[id].IsNull() ? 0 : static_cast<std::int32_t>(r[id].AsInteger());
    if (rowId < 0 && (rows.lastNegativeId_ == 0 || rowId > rows.lastNegativeId_))
      rows.lastNegativeId_ = rowId;
    if (r[name].IsNull() || r[type].IsNull()) continue;
    if (r[type].AsInteger() == 3 && r[name].AsText() == "Tables") rows.tablesContainer_ = rowId;
    if (r[type].AsInteger() == 3 && r[name].AsText() == "Relationships")
      rows.relationsContainer_ = rowId;
    if (r[name].AsText() == "MSysDb") rows.owner_ = r[owner];
  }
  if (rows.tablesContainer_ == 0 || rows.relationsContainer_ == 0 || rows.lastNegativeId_ == 0)
    return Status::Internal("The template lacks its containers.");
  return rows;
}

std::vector<Row>& CatalogRows::Rows(std::string_view table) {
  for (auto& [name, rows] : rows_)
    if (name == table) return rows;
  rows_.emplace_back(std::string(table), std::vector<Row>());
  return rows_.back().second;
}

std::int32_t CatalogRows::NextNegativeId() { return ++lastNegativeId_; }

Row CatalogRows::NewObject(const std::string& name, std::int32_t id, std::int32_t parent,
                           std::int16_t type, std::int32_t flags) const {
  return RowBuilder(*base_->Find("MSysObjects"))
      .Set("Id", Value::Long(id))
      .Set("ParentId", Value::Long(parent))
      .Set("Name", Value::Text(name))
      .Set("Type", Value::Short(type))
      .Set("DateCreate", Value::DateTime(now_))
      .Set("DateUpdate", Value::DateTime(now_))
      .Set("Owner", owner_)
      .Set("Flags", Value::Long(flags))
      .Take();
}

void CatalogRows::AddPermissions(std::int32_t objectId, std::int32_t container) {
  const TemplateTable& aces = *base_->Find("MSysACEs");
  const std::size_t object = aces.definition.Position("ObjectId"),
                    sid = aces.definition.Position("SID");
  std::vector<Row> added;
  for (const Row& r : aces.rows) {
    if (r[object].IsNull() || r[object].AsInteger() != container) continue;
    added.push_back(RowBuilder(aces)
                        .Set("ObjectId", Value::Long(objectId))
                        .Set("SID", r[sid])
                        .Set("ACM", Value::Long(kFullAccess))
                        .Set("FInheritable", Value::Bit(false))
                        .Take());
  }
  std::vector<Row>& rows = Rows("MSysACEs");
  rows.insert(rows.end(), added.begin(), added.end());
}

void CatalogRows::AddTable(const std::string& name, std::int32_t id, const Bytes& properties) {
  Row row = NewObject(name, id, tablesContainer_, objectTable, 0);
  if (!properties.empty()) {
    const TemplateTable& objects = *base_->Find("MSysObjects");
    row[objects.definition.Position("LvProp")] = Value::LongBinary(properties);
  }
  Rows("MSysObjects").push_back(std::move(row));
  AddPermissions(id, tablesContainer_);
}

void CatalogRows::AddQuery(const std::string& name, const DecomposedQuery& query) {
  const std::int32_t id = NextNegativeId();
  Rows("MSysObjects")
      .push_back(NewObject(name, id, tablesContainer_, objectQuery, query.objectFlags));
  AddPermissions(id, tablesContainer_);
  const TemplateTable& queries = *base_->Find("MSysQueries");
  std::vector<Row>& rows = Rows("MSysQueries");
  auto text = [](const std::optional<std::string>& s) {
    return s ? Value::Text(*s) : Value::Null();
  };
  // Rows of one attribute are numbered from 1 in Order (4 bytes, big-endian),
  // which keeps them in their order and their keys unique.
  std::map<std::uint8_t, std::uint32_t> numbers;
  for (const QueryRow& q : query.rows) {
    const std::uint32_t n = ++numbers[q.attribute];
    const Value::Bytes order = {static_cast<std::uint8_t>(n >> 24),
                                static_cast<std::uint8_t>(n >> 16),
                                static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    rows.push_back(RowBuilder(queries)
                       .Set("ObjectId", Value::Long(id))
                       .Set("Attribute", Value::Byte(q.attribute))
                       .Set("Order", Value::Binary(order))
                       .Set("Name1", text(q.name1))
                       .Set("Name2", text(q.name2))
                       .Set("Expression", q.expression ? Value::Memo(*q.expression) : Value::Null())
                       .Set("Flag", q.flag ? Value::Short(*q.flag) : Value::Null())
                       .Set("LvExtra", q.extra ? Value::Long(*q.extra) : Value::Null())
                       .Take());
  }
}

void CatalogRows::AddRelation(const Relation& relation, bool oneToOne) {
  const std::int32_t id = NextNegativeId();
  Rows("MSysObjects")
      .push_back(NewObject(relation.name, id, relationsContainer_, objectRelation, 0));
  AddPermissions(id, relationsContainer_);
  std::int32_t flags = 0;
  if (!relation.enforced) flags |= kRelationNotEnforced;
  if (relation.cascadeUpdate) flags |= kRelationCascadeUpdates;
  if (relation.cascadeDelete) flags |= kRelationCascadeDeletes;
  if (relation.cascadeNull) flags |= kRelationCascadeNull;
  if (oneToOne) flags |= kRelationUnique;
  const TemplateTable& relationships = *base_->Find("MSysRelationships");
  std::vector<Row>& rows = Rows("MSysRelationships");
  for (std::size_t i = 0; i < relation.columns.size(); ++i) {
    rows.push_back(
        RowBuilder(relationships)
            .Set("szRelationship", Value::Text(relation.name))
            .Set("grbit", Value::Long(flags))
            .Set("ccolumn", Value::Long(static_cast<std::int32_t>(relation.columns.size())))
            .Set("icolumn", Value::Long(static_cast<std::int32_t>(i)))
            .Set("szObject", Value::Text(relation.table))
            .Set("szColumn", Value::Text(relation.columns[i]))
            .Set("szReferencedObject", Value::Text(relation.referencedTable))
            .Set("szReferencedColumn", Value::Text(relation.referencedColumns[i]))
            .Take());
  }
}

}  // namespace engine::genuine::writer
