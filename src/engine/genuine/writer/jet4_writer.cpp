#include "engine/genuine/writer/jet4_writer.h"

#include <ctime>
#include <limits>
#include <set>

#include "engine/genuine/jet_format.h"
#include "engine/genuine/writer/catalog_rows.h"
#include "engine/genuine/writer/column_properties.h"
#include "engine/genuine/writer/draft_file.h"
#include "engine/genuine/writer/query_rows.h"
#include "engine/genuine/writer/table_layout.h"
#include "engine/genuine/writer/table_writer.h"
#include "engine/genuine/writer/template_database.h"
#include "engine/genuine/writer/usage_map.h"
#include "engine/values/ole_date.h"
#include "engine/values/utf8_text.h"

namespace engine::genuine::writer {
namespace {

constexpr std::uint32_t kGlobalMapPage = 1;

double LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const std::int64_t day = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return JoinSerial(day, local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec);
}

std::size_t DefinitionSize(const TableDefinition& def) {
  TableState state;
  state.indexes.resize(def.realIndexes.size());
  for (const PhysicalColumn& c : def.columns)
    if (c.IsLongValue()) state.longValueColumns.emplace_back();
  return EncodeTableDefinition(def, state).size();
}

std::uint32_t LastCounter(const Table& table) {
  for (const Column& c : table.columns) {
    if (!c.counter) continue;
    const std::int64_t last = table.nextCounter - 1;
    if (last <= 0) return 0;
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(last, std::numeric_limits<std::int32_t>::max()));
  }
  return 0;
}

// Whether the many side of `relation` has a unique index on its fields.
bool OneToOne(const Schema& schema, const Relation& relation) {
  for (const Table& t : schema.tables) {
    if (FoldCase(t.name) != FoldCase(relation.table)) continue;
    for (const Index& index : t.indexes) {
      if (!(index.unique || index.primary) || index.columns.size() != relation.columns.size())
        continue;
      bool same = true;
      for (std::size_t i = 0; i < index.columns.size(); ++i)
        same = same && FoldCase(index.columns[i].name) == FoldCase(relation.columns[i]);
      if (same) return true;
    }
  }
  return false;
}

// What the schema names but does not hold would be lost by writing it: an
// object that was not read, a column whose values were not read, a
// calculated column (the schema holds its values, not its expression), a
// database password (the schema holds only that there is one).
Status CheckCarried(const Schema& schema) {
  auto refuse = [](const std::string& what) {
    return Status::Semantic("The database cannot be written as a Jet 4 file: it holds " + what +
                            ", which the writer cannot carry.");
  };
  const std::vector<NotRead>& lost =
      !schema.otherObjects.empty() ? schema.otherObjects : schema.queriesNotRead;
  if (!lost.empty()) return refuse("'" + lost.front().name + "' (" + lost.front().reason + ")");
  for (const Table& t : schema.tables) {
    for (const Column& c : t.columns) {
      if (!c.notRead.empty())
        return refuse("the field '" + c.name + "' of table '" + t.name + "' (" + c.notRead + ")");
      if (c.calculated)
        return refuse("the field '" + c.name + "' of table '" + t.name + "' (a calculated field)");
    }
  }
  if (schema.hasPassword) return refuse("a database password");
  return Status::Ok();
}

// Tables and saved queries share one namespace in Jet, and relations have
// one of their own; names compare without regard to case.
Status CheckObjectNames(const Schema& schema) {
  std::set<std::string> objects, relations;
  for (const Table& t : schema.tables) objects.insert(FoldCase(t.name));
  for (const Query& q : schema.queries) {
    if (q.name.empty() || !objects.insert(FoldCase(q.name)).second) {
      return Status::Constraint("The saved query '" + q.name +
                                "' cannot be written: a table or query of that name comes first.");
    }
  }
  for (const Relation& r : schema.relations) {
    if (!relations.insert(FoldCase(r.name)).second)
      return Status::Constraint("There are two relations named '" + r.name + "'.");
  }
  return Status::Ok();
}

class FileWriter {
 public:
  FileWriter(DraftFile& draft, const TemplateDatabase& base)
      : draft_(draft), base_(base), allocator_(0) {
    allocator_.SetAside(0);
    allocator_.SetAside(kGlobalMapPage);
    for (const TemplateTable& t : base.SystemTables()) allocator_.SetAside(t.definitionPage);
  }

  PageAllocator& allocator() { return allocator_; }
  PageWriter Writer() {
    return [this](std::uint32_t page, const Bytes& bytes) { return draft_.WritePage(page, bytes); };
  }

  std::vector<std::uint32_t> DefinitionPages(const TableDefinition& def) {
    std::vector<std::uint32_t> pages(DefinitionPageCount(DefinitionSize(def)));
    for (std::uint32_t& p : pages) p = allocator_.Allocate();
    return pages;
  }

  Status WriteTable(const TableDefinition& def, std::vector<std::uint32_t> pages,
                    std::vector<bool> required, std::uint32_t lastCounter,
                    const std::function<Status(const RowSink&)>& rows) {
    TableWriter writer(def, std::move(pages), std::move(required), lastCounter, allocator_,
                       Writer());
    ENGINE_RETURN_IF_ERROR(rows([&](const Row& row) { return writer.Add(row); }));
    return writer.Finish();
  }

  Status WriteSystemTables(CatalogRows& catalog) {
    for (const TemplateTable& t : base_.SystemTables()) {
      std::vector<std::uint32_t> pages = {t.definitionPage};
      if (DefinitionPageCount(DefinitionSize(t.definition)) != 1)
        return Status::Internal("A system table's definition outgrew its page.");
      const std::vector<Row>& rows = catalog.Rows(t.definition.name);
      Status written = WriteTable(t.definition, pages, {}, 0, [&](const RowSink& sink) {
        for (const Row& r : rows) ENGINE_RETURN_IF_ERROR(sink(r));
        return Status::Ok();
      });
      if (!written.ok()) return written;
    }
    return Status::Ok();
  }

  // Page 0 as the template has it; page 1 the template's, with the global
  // map of this file in its first row.
  Status WriteHeaderAndGlobalMap() {
    ENGINE_RETURN_IF_ERROR(draft_.WritePage(0, base_.HeaderPage()));
    const std::uint32_t pageCount = allocator_.PageCount();
    UsageMap global = BuildGlobalUsageMap(pageCount, allocator_);
    for (const UsageMapPage& p : global.pages)
      ENGINE_RETURN_IF_ERROR(draft_.WritePage(p.number, p.bytes));
    std::vector<Bytes> rows = {global.row, Bytes(jet4::kMapRowSize, 0)};
    return draft_.WritePage(kGlobalMapPage, UsageMapDataPage(rows, kGlobalMapPage));
  }

 private:
  DraftFile& draft_;
  const TemplateDatabase& base_;
  PageAllocator allocator_;
};

// What the write takes from the schema before it writes: the tables laid
// out, the saved queries decomposed.
struct PreparedSchema {
  TableLayout layout;
  std::vector<DecomposedQuery> queries;
};

Result<PreparedSchema> Prepare(const Schema& schema) {
  ENGINE_RETURN_IF_ERROR(CheckCarried(schema));
  ENGINE_RETURN_IF_ERROR(CheckObjectNames(schema));
  Result<TableLayout> layout = LayOutTables(schema);
  if (!layout.ok()) return layout.status();
  PreparedSchema prepared{std::move(*layout), {}};
  for (const Query& query : schema.queries) {
    Result<DecomposedQuery> decomposed = DecomposeQuery(query);
    if (!decomposed.ok()) return decomposed.status();
    prepared.queries.push_back(std::move(*decomposed));
  }
  return prepared;
}

}  // namespace

Status CheckWritable(const Schema& schema) { return Prepare(schema).status(); }

Status WriteJet4File(const Schema& schema, RowSource& rows, const std::string& path,
                     const WriteOptions& options) {
  Result<TemplateDatabase> base = TemplateDatabase::Load();
  if (!base.ok()) return base.status();
  Result<PreparedSchema> prepared = Prepare(schema);
  if (!prepared.ok()) return prepared.status();
  TableLayout& layout = prepared->layout;
  const std::vector<DecomposedQuery>& queries = prepared->queries;
  Result<CatalogRows> catalog =
      CatalogRows::Make(*base, options.now != 0 ? options.now : LocalNow());
  if (!catalog.ok()) return catalog.status();
  Result<DraftFile> draft = DraftFile::Create(path, options.fileMode);
  if (!draft.ok()) return draft.status();

  FileWriter file(*draft, *base);
  std::vector<std::vector<std::uint32_t>> pages;
  std::vector<std::uint32_t> firstPages;
  for (const TableDefinition& def : layout.definitions) {
    pages.push_back(file.DefinitionPages(def));
    firstPages.push_back(pages.back().front());
  }
  LinkRelatedTables(layout, firstPages);
  for (std::size_t i = 0; i < schema.tables.size(); ++i) {
    const Table& table = schema.tables[i];
    ENGINE_RETURN_IF_ERROR(
        file.WriteTable(layout.definitions[i], pages[i], layout.required[i], LastCounter(table),
                        [&](const RowSink& sink) { return rows.ForEachRow(table, sink); }));
    catalog->AddTable(table.name, static_cast<std::int32_t>(firstPages[i]),
                      ColumnPropertyBlob(table));
  }
  for (const Relation& relation : schema.relations)
    catalog->AddRelation(relation, OneToOne(schema, relation));
  for (std::size_t i = 0; i < queries.size(); ++i)
    catalog->AddQuery(schema.queries[i].name, queries[i]);
  ENGINE_RETURN_IF_ERROR(file.WriteSystemTables(*catalog));
  ENGINE_RETURN_IF_ERROR(file.WriteHeaderAndGlobalMap());
  return draft->Commit();
}

}  // namespace engine::genuine::writer
