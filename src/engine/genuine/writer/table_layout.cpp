#include "engine/genuine/writer/table_layout.h"

#include <algorithm>
#include <set>

#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"
#include "engine/values/utf8_text.h"

namespace engine::genuine::writer {
namespace {

constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxColumns = 255;
constexpr std::size_t kMaxIndexes = 32;

Status CheckName(std::string_view kind, const std::string& name, const std::string& where) {
  const std::optional<std::u16string> units = Utf8ToUtf16(name);
  if (name.empty() || !units || units->size() > kMaxNameLength) {
    return Status::Constraint("The " + std::string(kind) + " name '" + name + "'" + where +
                              " cannot be written: a Jet 4 name has 1 to 64 characters.");
  }
  return Status::Ok();
}

struct TypeInfo {
  std::uint8_t code = 0;
  std::uint16_t length = 0;  // fixed size in bytes; 0 for variable types
};

Result<TypeInfo> TypeOf(const Column& c, const std::string& table) {
  auto refuse = [&](const std::string& why) {
    return Status::Constraint("The field '" + c.name + "' of table '" + table +
                              "' cannot be written: " + why);
  };
  if (c.decimal) {
    if (c.precision < 1 || c.precision > 28 || c.scale < 0 || c.scale > c.precision)
      return refuse("DECIMAL takes a precision of 1 to 28 and a scale of 0 to the precision.");
    return TypeInfo{typeNumeric, 17};
  }
  switch (c.type) {
    case JetType::jetBit:
      return TypeInfo{typeBool, 1};
    case JetType::jetByte:
      return TypeInfo{typeByte, 1};
    case JetType::jetShort:
      return TypeInfo{typeShort, 2};
    case JetType::jetLong:
      return TypeInfo{typeLong, 4};
    case JetType::jetCurrency:
      return TypeInfo{typeMoney, 8};
    case JetType::jetSingle:
      return TypeInfo{typeSingle, 4};
    case JetType::jetDouble:
      return TypeInfo{typeDouble, 8};
    case JetType::jetDateTime:
      return TypeInfo{typeDateTime, 8};
    case JetType::jetGuid:
      return TypeInfo{typeGuid, 16};
    case JetType::jetText:
      if (c.size < 1 || c.size > 255) return refuse("TEXT takes a size of 1 to 255.");
      return TypeInfo{typeText, 0};
    case JetType::jetMemo:
      return TypeInfo{typeMemo, 0};
    case JetType::jetBinary:
      if (c.size < 1 || c.size > 510) return refuse("BINARY takes a size of 1 to 510.");
      return TypeInfo{typeBinary, 0};
    case JetType::jetLongBinary:
      return TypeInfo{typeOle, 0};
    default:
      return refuse("the field has no Jet 4 type.");
  }
}

Result<TableDefinition> LayOutColumns(const Table& table, std::vector<bool>& required) {
  TableDefinition def;
  def.name = table.name;
  if (table.columns.empty() || table.columns.size() > kMaxColumns) {
    return Status::Constraint("The table '" + table.name +
                              "' cannot be written: a Jet 4 table has 1 to 255 fields.");
  }
  std::set<std::string> names;
  std::uint16_t fixedOffset = 0, varIndex = 0;
  int counters = 0;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    ENGINE_RETURN_IF_ERROR(CheckName("field", c.name, " of table '" + table.name + "'"));
    if (!names.insert(FoldCase(c.name)).second) {
      return Status::Constraint("The table '" + table.name + "' has two fields named '" + c.name +
                                "'.");
    }
    Result<TypeInfo> type = TypeOf(c, table.name);
    if (!type.ok()) return type.status();
    PhysicalColumn p;
    p.name = c.name;
    p.type = type->code;
    p.number = static_cast<std::uint16_t>(i);
    p.sortOrder = jet4::kGeneralSortOrder;
    p.flags = jet4::kColumnUpdatable;
    if (type->length > 0) {
      p.flags |= jet4::kColumnFixed;
      p.fixedOffset = fixedOffset;
      p.length = type->length;
      fixedOffset = static_cast<std::uint16_t>(fixedOffset + type->length);
    } else {
      p.varIndex = varIndex++;
      p.length = p.type == typeText     ? static_cast<std::uint16_t>(c.size * 2)
                 : p.type == typeBinary ? static_cast<std::uint16_t>(c.size)
                                        : 0;
    }
    if (c.counter) {
      if (p.type != typeLong || ++counters > 1) {
        return Status::Constraint("The table '" + table.name +
                                  "' cannot be written: it has one COUNTER field at most, a LONG.");
      }
      p.flags |= jet4::kColumnAutoLong;
    }
    if (p.type == typeNumeric) {
      p.precision = static_cast<std::uint8_t>(c.precision);
      p.scale = static_cast<std::uint8_t>(c.scale);
    }
    if (c.compressedUnicode && (p.type == typeText || p.type == typeMemo))
      p.extraFlags = jet4::kColumnCompressedUnicode;
    required.push_back(c.required || c.counter);
    def.columns.push_back(p);
  }
  return def;
}

std::uint8_t IndexFlags(const Index& index) {
  std::uint8_t flags = jet4::kIndexAlwaysSet;
  if (index.unique || index.primary) flags |= jet4::kIndexUnique;
  if (index.ignoreNulls) flags |= jet4::kIndexIgnoreNulls;
  if (index.required || index.primary) flags |= jet4::kIndexRequired;
  return flags;
}

int ColumnNumber(const TableDefinition& def, const std::string& name) {
  for (const PhysicalColumn& c : def.columns)
    if (FoldCase(c.name) == FoldCase(name)) return c.number;
  return -1;
}

// The stored index for `columns` with `flags`, made if there is none yet;
// `anyFlags` takes any stored index of those columns.
std::uint32_t RealIndexFor(TableDefinition& def, const std::vector<IndexKeyColumn>& columns,
                           std::uint8_t flags, bool anyFlags) {
  for (std::size_t i = 0; i < def.realIndexes.size(); ++i) {
    const RealIndex& r = def.realIndexes[i];
    const bool same =
        r.columns.size() == columns.size() &&
        std::equal(r.columns.begin(), r.columns.end(), columns.begin(),
                   [](const IndexKeyColumn& a, const IndexKeyColumn& b) {
                     return a.columnNumber == b.columnNumber && a.ascending == b.ascending;
                   });
    if (same && (anyFlags || r.flags == flags)) return static_cast<std::uint32_t>(i);
  }
  def.realIndexes.push_back({columns, flags});
  return static_cast<std::uint32_t>(def.realIndexes.size() - 1);
}

Status LayOutIndexes(const Table& table, TableDefinition& def) {
  std::set<std::string> names;
  for (const Index& index : table.indexes) {
    if (index.foreign) continue;  // made from the relations below
    ENGINE_RETURN_IF_ERROR(CheckName("index", index.name, " of table '" + table.name + "'"));
    if (!names.insert(FoldCase(index.name)).second) {
      return Status::Constraint("The table '" + table.name + "' has two indexes named '" +
                                index.name + "'.");
    }
    if (index.columns.empty() || index.columns.size() > kMaxIndexColumns) {
      return Status::Constraint("The index '" + index.name + "' of table '" + table.name +
                                "' cannot be written: a Jet 4 index has 1 to 10 fields.");
    }
    std::vector<IndexKeyColumn> columns;
    for (const IndexColumn& ic : index.columns) {
      const int number = ColumnNumber(def, ic.name);
      if (number < 0) {
        return Status::Internal("The index '" + index.name + "' of table '" + table.name +
                                "' names the missing field '" + ic.name + "'.");
      }
      if (def.columns[static_cast<std::size_t>(number)].type == typeOle) {
        return Status::Constraint("The index '" + index.name + "' of table '" + table.name +
                                  "' cannot be written: Jet 4 indexes no LONGBINARY field.");
      }
      columns.push_back({static_cast<std::uint16_t>(number), !ic.descending});
    }
    LogicalIndex l;
    l.name = index.name;
    l.number = static_cast<std::uint32_t>(def.logicalIndexes.size());
    l.realIndex = RealIndexFor(def, columns, IndexFlags(index), false);
    l.kind = index.primary ? jet4::kLogicalPrimary : jet4::kLogicalPlain;
    def.logicalIndexes.push_back(l);
  }
  return Status::Ok();
}

std::size_t TableIndex(const Schema& schema, const std::string& name) {
  for (std::size_t i = 0; i < schema.tables.size(); ++i)
    if (FoldCase(schema.tables[i].name) == FoldCase(name)) return i;
  return schema.tables.size();
}

bool HasIndexName(const TableDefinition& def, const std::string& name) {
  for (const LogicalIndex& l : def.logicalIndexes)
    if (FoldCase(l.name) == FoldCase(name)) return true;
  return false;
}

// A new name for the referenced side's index: .rB, .rC, ... as Access names them.
std::string ReferencedIndexName(const TableDefinition& def) {
  for (char c = 'B';; ++c) {
    if (c == '[') c = 'a';
    std::string name = std::string(".r") + c;
    if (!HasIndexName(def, name) || c == 'z') return name;
  }
}

// The name of the Schema's foreign index of `table` on `columns` that `def`
// does not name yet; "" when there is none.
std::string ForeignIndexName(const Table& table, const std::vector<std::string>& columns,
                             const TableDefinition& def) {
  for (const Index& index : table.indexes) {
    if (!index.foreign || index.columns.size() != columns.size() || HasIndexName(def, index.name))
      continue;
    bool same = true;
    for (std::size_t i = 0; i < index.columns.size(); ++i)
      same = same && FoldCase(index.columns[i].name) == FoldCase(columns[i]);
    if (same) return index.name;
  }
  return "";
}

Status LayOutRelation(const Schema& schema, const Relation& relation, TableLayout& layout) {
  const std::size_t many = TableIndex(schema, relation.table);
  const std::size_t one = TableIndex(schema, relation.referencedTable);
  if (many == schema.tables.size() || one == schema.tables.size() || relation.columns.empty() ||
      relation.columns.size() != relation.referencedColumns.size() ||
      relation.columns.size() > kMaxIndexColumns) {
    return Status::Internal("The relation '" + relation.name + "' names missing tables or fields.");
  }
  ENGINE_RETURN_IF_ERROR(CheckName("relation", relation.name, ""));
  if (!relation.enforced) return Status::Ok();
  TableDefinition& manyDef = layout.definitions[many];
  TableDefinition& oneDef = layout.definitions[one];
  std::vector<IndexKeyColumn> manyColumns, oneColumns;
  for (std::size_t i = 0; i < relation.columns.size(); ++i) {
    const int m = ColumnNumber(manyDef, relation.columns[i]);
    const int o = ColumnNumber(oneDef, relation.referencedColumns[i]);
    if (m < 0 || o < 0) {
      return Status::Internal("The relation '" + relation.name + "' names a missing field.");
    }
    manyColumns.push_back({static_cast<std::uint16_t>(m), true});
    oneColumns.push_back({static_cast<std::uint16_t>(o), true});
  }
  // The referenced fields must have a unique index; the relation uses it.
  std::optional<std::uint32_t> unique;
  for (const LogicalIndex& l : oneDef.logicalIndexes) {
    const RealIndex& r = oneDef.realIndexes[l.realIndex];
    if ((r.flags & jet4::kIndexUnique) == 0 || r.columns.size() != oneColumns.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      same = same && r.columns[i].columnNumber == oneColumns[i].columnNumber;
    if (same && !unique) unique = l.realIndex;
  }
  if (!unique) {
    return Status::Constraint("The relation '" + relation.name +
                              "' cannot be written: the referenced fields of table '" +
                              relation.referencedTable + "' have no unique index.");
  }
  LogicalIndex oneSide;
  oneSide.name = ForeignIndexName(schema.tables[one], relation.referencedColumns, oneDef);
  if (oneSide.name.empty()) oneSide.name = ReferencedIndexName(oneDef);
  oneSide.number = static_cast<std::uint32_t>(oneDef.logicalIndexes.size());
  oneSide.realIndex = *unique;
  oneSide.kind = jet4::kLogicalForeign;
  oneSide.relatedTableKind = jet4::kForeignPrimaryTable;
  LogicalIndex manySide;
  manySide.name = ForeignIndexName(schema.tables[many], relation.columns, manyDef);
  if (manySide.name.empty()) manySide.name = relation.name;
  manySide.kind = jet4::kLogicalForeign;
  manySide.relatedTableKind = jet4::kForeignSecondaryTable;
  for (LogicalIndex* l : {&oneSide, &manySide}) {
    l->cascadeUpdates = relation.cascadeUpdate;
    l->cascadeDeletes = relation.cascadeDelete;
    l->cascadeNull = relation.cascadeNull;
  }
  oneDef.logicalIndexes.push_back(oneSide);
  const std::size_t onePosition = oneDef.logicalIndexes.size() - 1;
  layout.relatedTables[one].emplace_back(onePosition, many);
  manySide.number = static_cast<std::uint32_t>(manyDef.logicalIndexes.size());
  manySide.realIndex = RealIndexFor(manyDef, manyColumns, jet4::kIndexAlwaysSet, true);
  manySide.relatedIndex = static_cast<std::int32_t>(oneSide.number);
  manyDef.logicalIndexes.push_back(manySide);
  oneDef.logicalIndexes[onePosition].relatedIndex = static_cast<std::int32_t>(manySide.number);
  layout.relatedTables[many].emplace_back(manyDef.logicalIndexes.size() - 1, one);
  return Status::Ok();
}

}  // namespace

Result<TableLayout> LayOutTables(const Schema& schema) {
  TableLayout layout;
  std::set<std::string> names;
  for (const Table& table : schema.tables) {
    ENGINE_RETURN_IF_ERROR(CheckName("table", table.name, ""));
    if (!names.insert(FoldCase(table.name)).second) {
      return Status::Constraint("There are two tables named '" + table.name + "'.");
    }
    std::vector<bool> required;
    Result<TableDefinition> def = LayOutColumns(table, required);
    if (!def.ok()) return def.status();
    ENGINE_RETURN_IF_ERROR(LayOutIndexes(table, *def));
    layout.definitions.push_back(std::move(*def));
    layout.required.push_back(std::move(required));
  }
  layout.relatedTables.resize(schema.tables.size());
  for (const Relation& relation : schema.relations)
    ENGINE_RETURN_IF_ERROR(LayOutRelation(schema, relation, layout));
  for (const TableDefinition& def : layout.definitions) {
    if (def.realIndexes.size() > kMaxIndexes) {
      return Status::Constraint("The table '" + def.name +
                                "' cannot be written: a Jet 4 table has at most 32 indexes.");
    }
  }
  return layout;
}

void LinkRelatedTables(TableLayout& layout, const std::vector<std::uint32_t>& definitionPages) {
  for (std::size_t t = 0; t < layout.definitions.size(); ++t) {
    for (const auto& [logical, other] : layout.relatedTables[t])
      layout.definitions[t].logicalIndexes[logical].relatedTablePage = definitionPages[other];
  }
}

}  // namespace engine::genuine::writer
