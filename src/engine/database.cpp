#include "engine/database.h"

#include <unistd.h>

#include <filesystem>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/catalog/catalog_store.h"
#include "engine/catalog/catalog_upgrade.h"
#include "engine/database_file.h"
#include "engine/exec/data_runner.h"
#include "engine/exec/make_table.h"
#include "engine/exec/procedure_call.h"
#include "engine/exec/query_runner.h"
#include "engine/exec/schema_executor.h"
#include "engine/genuine/writer/jet4_writer.h"
#include "engine/genuine_change_refusal.h"
#include "engine/genuine_copy_schema.h"
#include "engine/genuine_save.h"
#include "engine/sql/parser.h"
#include "engine/sql/statement_head.h"
#include "engine/sqlite/file_kind.h"

namespace engine {

using sqlite::Connection;

void StartEngine() { sqlite::StartLibrary(); }

void StopEngine() { sqlite::StopLibrary(); }

Database::Database(std::string path, std::unique_ptr<Connection> connection, bool readOnly)
    : path_(std::move(path)),
      connection_(std::move(connection)),
      readOnly_(readOnly),
      copies_(std::make_unique<exec::WorkingCopies>(*connection_,
                                                    genuine::ReaderOptions::FromEnvironment())) {}

Database::~Database() { (void)Close(); }

Result<std::unique_ptr<Database>> Database::Adopt(const std::string& path,
                                                  std::unique_ptr<Connection> connection,
                                                  bool readOnly) {
  std::unique_ptr<Database> database(new Database(path, std::move(connection), readOnly));
  Status loaded = database->ReadCatalogNow();
  if (!loaded.ok()) {
    return Status::File("The database file '" + path +
                        "' is damaged: its catalog cannot be read (" + loaded.description() + ").");
  }
  return database;
}

Result<std::unique_ptr<Database>> Database::Create(const std::string& path,
                                                   const std::string& locale) {
  auto file = CreateDatabaseFile(path, locale);
  if (!file.ok()) return file.status();
  return Adopt(path, std::move(file->connection), file->readOnly);
}

Result<std::unique_ptr<Database>> Database::Open(const std::string& path, bool readOnly) {
  if (sqlite::IsGenuine(sqlite::InspectFile(path))) return OpenGenuine(path, readOnly);
  OpenOptions options;
  options.readOnly = readOnly;
  auto file = OpenDatabaseFile(path, options);
  if (!file.ok()) return file.status();
  return Adopt(path, std::move(file->connection), file->readOnly);
}

Result<std::unique_ptr<Database>> Database::OpenGenuine(const std::string& path, bool readOnly) {
  // The file's schema is read while the database of its working copy opens.
  auto reader = genuine::GenuineReader::Start(path, genuine::ReaderOptions::FromEnvironment());
  if (!reader.ok()) return reader.status();
  auto file = OpenTemporaryDatabase();
  if (!file.ok()) return file.status();
  std::unique_ptr<Database> database(new Database(path, std::move(file->connection), true));
  ENGINE_RETURN_IF_ERROR(database->copies_->MakeMain(std::move(reader).value()));
  exec::WorkingCopy& copy = *database->copies_->main();
  database->catalog_ = copy.catalog();  // as read back from the copy
  Status refusal =
      readOnly ? Status::Error(StatusCode::readOnly,
                               "The database '" + path + "' is read-only; it cannot be changed.")
               : GenuineChangeRefusal(path, copy.reader()->schema());
  if (refusal.ok()) {
    database->readOnly_ = false;
    RemoveStaleDrafts(SaveTargetOf(path));
  }
  copy.SetChangeRefusal(std::move(refusal));
  // The copy is this connection's alone: a reopen never needs to read it again.
  ENGINE_RETURN_IF_ERROR(database->NoteCatalogCurrent());
  return database;
}

Result<std::unique_ptr<Database>> Database::CreateGenuine(const std::string& path) {
  auto file = OpenTemporaryDatabase();
  if (!file.ok()) return file.status();
  std::unique_ptr<Database> database(new Database(path, std::move(file->connection), false));
  ENGINE_RETURN_IF_ERROR(database->copies_->MakeNewMain(path));
  exec::WorkingCopy& copy = *database->copies_->main();
  copy.SetChangeRefusal(Status::Ok());
  database->catalog_ = copy.catalog();
  database->newGenuineFile_ = true;
  ENGINE_RETURN_IF_ERROR(database->NoteCatalogCurrent());
  return database;
}

Result<std::unique_ptr<Database>> Database::CreateDraft(const std::string& path,
                                                        const std::string& locale) {
  // The engine's draft name: a later Create of `path` removes it when this
  // process was killed before it could.
  const std::string draft = path + ".new-" + std::to_string(getpid());
  (void)unlink(draft.c_str());  // left by a dead process of the same number
  auto file = CreateDatabaseFile(draft, locale);
  if (!file.ok()) {
    std::string description = file.status().description();
    if (auto at = description.find(draft); at != std::string::npos) {
      description.replace(at, draft.size(), path);
    }
    return Status::Error(file.status().code(), description);
  }
  auto database = Adopt(path, std::move(file->connection), file->readOnly);
  if (database.ok()) {
    (*database)->draftFile_ = draft;
  } else {
    (void)unlink(draft.c_str());
  }
  return database;
}

Status Database::Close() {
  if (connection_ == nullptr) return Status::Ok();
  CatalogChanged();
  catalog_.Clear();
  runTransaction_ = false;
  copies_.reset();
  Status closed = CloseDatabaseFile(std::move(connection_));
  if (!draftFile_.empty()) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(draftFile_ + suffix, ignored);
    draftFile_.clear();
  }
  return closed;
}

Status Database::BeginRunTransaction() {
  if (!IsOpen()) return NotOpen();
  runTransaction_ = true;
  return Status::Ok();
}

Status Database::EndRunTransaction(bool commit) {
  if (!IsOpen()) return NotOpen();
  runTransaction_ = false;
  if (!connection_->InTransaction()) return Status::Ok();  // nothing was changed
  Status committed = commit ? connection_->Commit() : Status::Ok();
  if (commit && committed.ok()) {
    changed_ = changed_ || std::exchange(runChanged_, false);
    return committed;
  }
  connection_->Rollback();  // also after a commit that failed
  runChanged_ = false;
  AfterRollback();
  return committed;
}

void Database::CatalogChanged() {
  ++catalogVersion_;
  insertShapes_.Clear();
}

void Database::AfterRollback() {
  (void)ReadCatalogNow();
  if (copies_ != nullptr) copies_->ForgetReadyTables();
}

void Database::NoteChange() {
  if (runTransaction_) {
    runChanged_ = true;
  } else {
    changed_ = true;
  }
}

exec::WorkingCopy* Database::ChangeableCopy() {
  exec::WorkingCopy* copy = copies_ != nullptr ? copies_->main() : nullptr;
  return copy != nullptr && copy->ChangeRefusal().ok() ? copy : nullptr;
}

Status Database::CheckWritable() {
  exec::WorkingCopy* copy = ChangeableCopy();
  if (copy == nullptr) return Status::Ok();
  auto written = SchemaToWrite(*connection_, catalog_, *copy);
  if (!written.ok()) return written.status();
  return genuine::writer::CheckWritable(written->schema);
}

Status Database::Save() {
  if (!IsOpen()) return NotOpen();
  exec::WorkingCopy* copy = ChangeableCopy();
  if (copy == nullptr || !(changed_ || newGenuineFile_)) return Status::Ok();
  if (connection_->InTransaction()) {
    return Status::Internal("A genuine file was to be written while a statement was running.");
  }
  ENGINE_RETURN_IF_ERROR(SaveGenuineFile(*connection_, catalog_, *copy));
  changed_ = false;
  newGenuineFile_ = false;
  return Status::Ok();
}

Status Database::ReloadCatalog() {
  if (!IsOpen()) return NotOpen();
  return ReadCatalogNow();
}

namespace {

// Another connection's commit changes it; this connection's own do not.
Result<std::int64_t> DataVersion(Connection& connection) {
  auto version = connection.Prepare("PRAGMA data_version", "reading the data version");
  if (!version.ok()) return version.status();
  const std::int64_t value = version->Step() ? version->Integer(0) : 0;
  ENGINE_RETURN_IF_ERROR(version->stepStatus());
  return value;
}

}  // namespace

Status Database::NoteCatalogCurrent() {
  auto version = DataVersion(*connection_);
  if (!version.ok()) return version.status();
  catalogDataVersion_ = *version;
  return Status::Ok();
}

// The catalog and the rules that enforce it (exec/table_rules.h), which
// live on this connection. Outside a statement's transaction the catalog is
// read in one transaction of its own: all of it from one state of the file,
// whatever another process commits meanwhile, and with one read lock rather
// than one per catalog table. Its commit keeps the rules, which are made in
// the connection's temporary schema.
Status Database::ReadCatalogNow() {
  CatalogChanged();
  const bool own = !connection_->InTransaction();
  if (own) ENGINE_RETURN_IF_ERROR(connection_->Exec("BEGIN DEFERRED", "reading the catalog"));
  Status read = NoteCatalogCurrent();
  if (read.ok()) read = exec::ReloadSchema(session());
  if (!own) return read;
  if (read.ok()) return connection_->Commit();
  connection_->Rollback();
  return read;
}

Status Database::Refresh() {
  if (!IsOpen()) return NotOpen();
  if (!runTransaction_) lastCounter_ = 0;
  return ReadCatalogIfChanged();
}

Status Database::ReadCatalogIfChanged() {
  auto version = DataVersion(*connection_);
  if (!version.ok()) return version.status();
  if (*version == catalogDataVersion_) return Status::Ok();
  return ReadCatalogNow();
}

Status Database::NotOpen() const {
  return Status::File("The database '" + path_ + "' is not open.");
}

Status Database::ReadOnly() const {
  if (copies_ != nullptr && copies_->main() != nullptr) return copies_->main()->ChangeRefusal();
  return Status::Error(StatusCode::readOnly,
                       "The database '" + path_ + "' is read-only; it cannot be changed.");
}

Status Database::BeginStatement() {
  if (!connection_->InTransaction()) {
    Status begun = connection_->Begin();
    if (!begun.ok() && begun.code() == StatusCode::busy) {
      return Status::Error(StatusCode::busy, "The database file '" + path_ +
                                                 "' is locked by another process; the statement "
                                                 "was not run.");
    }
    if (!begun.ok()) return begun;
  }
  if (runTransaction_) {
    ENGINE_RETURN_IF_ERROR(
        connection_->StepOnce("SAVEPOINT jet_statement", "starting a statement"));
  }
  Status upgraded = UpgradeOnWrite();
  if (!upgraded.ok()) (void)EndStatement(false);  // the file stays as it was
  return upgraded;
}

// A file of an older catalog version is upgraded by the first statement that
// writes it, inside that statement's transaction: what a run does not keep
// (a failed statement, -n, -t rolled back) leaves the file as it was. The
// catalog is read anew in the form the upgrade gave it, before the statement
// reads it.
Status Database::UpgradeOnWrite() {
  const std::int64_t version = catalog_.fileVersion;
  if (version >= catalog::kCatalogVersion) return Status::Ok();
  Status upgraded = catalog::UpgradeCatalog(*connection_, version);
  if (!upgraded.ok()) {
    return Status::File("The database file '" + path_ + "' of catalog version " +
                        std::to_string(version) + " cannot be upgraded to version " +
                        std::to_string(catalog::kCatalogVersion) + ", and is left as it was. " +
                        upgraded.description());
  }
  return ReadCatalogNow();
}

Status Database::EndStatement(bool keep) {
  Status ended;
  if (runTransaction_) {
    if (keep) ended = connection_->StepOnce("RELEASE jet_statement", "ending a statement");
    if (!keep || !ended.ok()) {
      (void)connection_->StepOnce("ROLLBACK TO jet_statement", "");
      (void)connection_->StepOnce("RELEASE jet_statement", "");
    }
    // As after the commit of a statement's own transaction, the next
    // statement's relations are checked at once again. Only a statement on
    // a table with relations defers their checks, and reading or setting
    // the pragma costs a prepare (setting it expires every prepared
    // statement), so it is read only when there are relations.
    if (catalog_.HasRelations()) {
      auto deferring = connection_->Prepare("PRAGMA defer_foreign_keys");
      if (deferring.ok() && deferring->Step() && deferring->Integer(0) != 0) {
        (void)connection_->StepOnce("PRAGMA defer_foreign_keys = OFF", "");
      }
    }
  } else {
    if (keep) ended = connection_->Commit();
    if (!keep || !ended.ok()) connection_->Rollback();
  }
  if (!keep || !ended.ok()) AfterRollback();
  return ended;
}

template <typename Body>
auto Database::InTransaction(Body body) -> decltype(body()) {
  if (Status begun = BeginStatement(); !begun.ok()) return begun;
  auto result = body();
  Status ended = EndStatement(result.ok());
  if (result.ok() && !ended.ok()) result = ended;
  return result;
}

namespace {

Status CatalogTableRefusal(const catalog::Catalog& catalog, const std::string& table) {
  const catalog::Table* found = catalog.FindTable(table);
  if (found == nullptr || !found->system) return Status::Ok();
  return Status::Semantic("The catalog table '" + found->name + "' cannot be changed.");
}

// The table a data statement plainly changes: the target of INSERT, the one
// table of UPDATE or DELETE, or the tables DELETE names before FROM. A catalog
// table among them is refused before translation; a join that reads a
// catalog table is left to the translator, and the connection's authorizer
// refuses any write to a catalog table that gets past both.
std::vector<std::string> PlainTargets(const ast::Statement& statement) {
  std::vector<std::string> targets;
  auto single = [&](const ast::Source& source) {
    if (source.kind == ast::SourceKind::table && !source.file) targets.push_back(source.table);
  };
  if (const auto* insert = std::get_if<ast::Insert>(&statement)) {
    if (!insert->file) targets.push_back(insert->table);
  } else if (const auto* update = std::get_if<ast::Update>(&statement)) {
    if (update->target) single(*update->target);
  } else if (const auto* erase = std::get_if<ast::Delete>(&statement)) {
    targets = erase->tables;
    if (erase->from.size() == 1) single(*erase->from.front());
  }
  return targets;
}

Status CheckNoCatalogChange(const catalog::Catalog& catalog, const ast::Statement& statement) {
  for (const std::string& table : PlainTargets(statement)) {
    ENGINE_RETURN_IF_ERROR(CatalogTableRefusal(catalog, table));
  }
  return Status::Ok();
}

// The tables that a schema statement changes or makes a relation to.
std::vector<std::string> TablesOfSchemaStatement(const ast::Statement& statement) {
  std::vector<std::string> tables;
  auto referenced = [&](const ast::Constraint& constraint) {
    if (constraint.kind == ast::ConstraintKind::references ||
        constraint.kind == ast::ConstraintKind::foreignKey) {
      tables.push_back(constraint.referencedTable);
    }
  };
  if (const auto* create = std::get_if<ast::CreateTable>(&statement)) {
    for (const ast::Constraint& constraint : create->constraints) referenced(constraint);
    for (const ast::ColumnDef& column : create->columns) {
      for (const ast::Constraint& constraint : column.constraints) referenced(constraint);
    }
  } else if (const auto* alter = std::get_if<ast::AlterTable>(&statement)) {
    tables.push_back(alter->table);
    referenced(alter->constraint);
    for (const ast::ColumnDef& column : alter->columns) {
      for (const ast::Constraint& constraint : column.constraints) referenced(constraint);
    }
  } else if (const auto* index = std::get_if<ast::CreateIndex>(&statement)) {
    tables.push_back(index->table);
  } else if (const auto* drop = std::get_if<ast::Drop>(&statement)) {
    if (drop->kind == ast::DropKind::table) tables.push_back(drop->name);
    if (drop->kind == ast::DropKind::index) tables.push_back(drop->table);
  }
  return tables;
}

// Makes the tables of a genuine file's copy (`copy`; nullptr for a file of
// ours) that a schema statement changes or references ready for it, so that
// an index or relation made on one finds its rows, indexes and relations.
Status PrepareSchemaChange(exec::WorkingCopy* copy, const catalog::Catalog& catalog,
                           const ast::Statement& statement) {
  if (copy == nullptr) return Status::Ok();
  for (const std::string& name : TablesOfSchemaStatement(statement)) {
    const catalog::Table* table = catalog.FindTable(name);
    if (table != nullptr) ENGINE_RETURN_IF_ERROR(copy->MakeChangeable(catalog, *table));
  }
  return Status::Ok();
}

}  // namespace

Result<std::int64_t> Database::Execute(std::string_view sql) {
  if (!IsOpen()) return NotOpen();
  if (readOnly_) return ReadOnly();
  // The first write to a file of an older catalog version upgrades it and
  // reads its catalog anew, which a plan of a shape would not outlive.
  const bool upgraded = catalog_.fileVersion >= catalog::kCatalogVersion;
  if (const auto* plan = upgraded ? insertShapes_.Find(sql, shapeValues_) : nullptr) {
    auto done =
        InTransaction([&] { return exec::RunLiteralInsert(session(), *plan, shapeValues_); });
    if (done.ok() && *done > 0) NoteChange();
    return done;
  }
  auto parsed = sql::ParseStatement(sql);
  if (!parsed.ok()) return parsed.status();
  if (const auto* insert = std::get_if<ast::Insert>(&*parsed)) {
    insertShapes_.Learn(session(), *insert);
  }
  if (const auto* execute = std::get_if<ast::Execute>(&*parsed)) {
    auto call = exec::PrepareCall(catalog_, *execute);
    if (!call.ok()) return call.status();
    return ExecuteStatement(std::move(call->statement), &call->values);
  }
  return ExecuteStatement(std::move(*parsed), nullptr);
}

Result<std::int64_t> Database::ExecuteStatement(ast::Statement statement,
                                                const std::vector<Value>* values) {
  if (auto* select = std::get_if<ast::SelectStatement>(&statement)) {
    if (!exec::MakesTable(*select)) {
      return Status::Semantic(
          "A SELECT statement returns records and cannot be executed; it is listed as a query.");
    }
    CatalogChanged();
    auto made = InTransaction([&]() -> Result<std::int64_t> {
      auto rows = exec::RunMakeTable(session(), std::move(*select), values);
      connection_->ClearCache();
      if (rows.ok()) ENGINE_RETURN_IF_ERROR(CheckWritable());
      return rows;
    });
    if (made.ok()) NoteChange();
    return made;
  }
  if (Status changes = CheckNoCatalogChange(catalog_, statement); !changes.ok()) return changes;
  if (exec::IsSchemaStatement(statement)) {
    // The cached statements stay: SQLite prepares one again for the new
    // schema when it next runs. Clearing them cost every schema statement the
    // finalizing of the whole cache and the preparing anew of BEGIN, COMMIT
    // and the statements that never depend on the schema.
    CatalogChanged();
    auto done = InTransaction([&]() -> Result<std::int64_t> {
      // A schema statement writes the designs it changes whole, so it starts
      // from what the file holds now that the write lock is taken: a change
      // another connection committed since this one last read the catalog
      // would otherwise be written over.
      ENGINE_RETURN_IF_ERROR(ReadCatalogIfChanged());
      ENGINE_RETURN_IF_ERROR(PrepareSchemaChange(ChangeableCopy(), catalog_, statement));
      ENGINE_RETURN_IF_ERROR(exec::ExecuteSchemaStatement(session(), statement));
      ENGINE_RETURN_IF_ERROR(CheckWritable());
      return std::int64_t{0};
    });
    if (done.ok()) NoteChange();
    return done;
  }
  auto done = InTransaction([&] { return exec::ExecuteData(session(), statement, values); });
  if (done.ok() && *done > 0) NoteChange();
  return done;
}

Result<std::unique_ptr<Cursor>> Database::OpenQuery(std::string_view sql) {
  if (!IsOpen()) return NotOpen();
  auto parsed = sql::ParseStatement(sql);
  if (!parsed.ok()) return parsed.status();
  if (const auto* execute = std::get_if<ast::Execute>(&*parsed)) {
    auto call = exec::PrepareCall(catalog_, *execute);
    if (!call.ok()) return call.status();
    auto* query = std::get_if<ast::SelectStatement>(&call->statement);
    if (query == nullptr) {
      return Status::Semantic("The procedure '" + call->name +
                              "' changes data and returns no records; it is executed, not "
                              "listed.");
    }
    return exec::OpenCursor(session(), *query, &call->values);
  }
  auto* query = std::get_if<ast::SelectStatement>(&*parsed);
  if (query == nullptr) {
    return Status::Semantic("Only a SELECT or TRANSFORM query can be opened as a recordset.");
  }
  return exec::OpenCursor(session(), *query);
}

StatementSummary Database::Summarize(std::string_view sql) const {
  StatementSummary summary = sql::SummarizeStatement(sql);
  if (summary.procedure.empty() || !IsOpen()) return summary;
  const catalog::StoredQuery* stored = catalog_.FindQuery(summary.procedure);
  if (stored == nullptr) return summary;
  StatementSummary procedure = sql::SummarizeStatement(stored->sql);
  procedure.procedure = stored->name;
  return procedure;
}

Status Database::CreateQuery(std::string_view name, std::string_view sql) {
  if (!IsOpen()) return NotOpen();
  if (readOnly_) return ReadOnly();
  auto parsed = sql::ParseStatement(sql);
  if (!parsed.ok()) return parsed.status();
  auto* query = std::get_if<ast::SelectStatement>(&*parsed);
  if (query == nullptr) {
    return Status::Semantic("A stored query must be a SELECT or TRANSFORM query.");
  }
  ENGINE_RETURN_IF_ERROR(exec::CheckQuery(session(), *query));
  CatalogChanged();
  auto stored = InTransaction([&]() -> Result<std::int64_t> {
    ENGINE_RETURN_IF_ERROR(exec::StoreQuery(session(), name, sql));
    ENGINE_RETURN_IF_ERROR(CheckWritable());
    return std::int64_t{0};
  });
  if (!stored.ok()) return stored.status();
  NoteChange();
  return Status::Ok();
}

Status Database::DeleteQuery(std::string_view name) {
  if (!IsOpen()) return NotOpen();
  if (readOnly_) return ReadOnly();
  CatalogChanged();
  auto deleted = InTransaction([&]() -> Result<std::int64_t> {
    ENGINE_RETURN_IF_ERROR(exec::DeleteStoredQuery(session(), name));
    return std::int64_t{0};
  });
  if (!deleted.ok()) return deleted.status();
  NoteChange();
  return Status::Ok();
}

std::vector<Notice> Database::TakeNotices() {
  return copies_ != nullptr ? copies_->TakeNotices() : std::vector<Notice>{};
}

bool Database::TableExists(std::string_view name) const {
  return IsOpen() && catalog_.FindTable(name) != nullptr;
}
bool Database::QueryExists(std::string_view name) const {
  return IsOpen() && catalog_.FindQuery(name) != nullptr;
}
bool Database::RelationExists(std::string_view name) const {
  return IsOpen() && catalog_.FindRelation(name) != nullptr;
}
bool Database::IndexExists(std::string_view name) const {
  return IsOpen() && catalog_.FindIndexAnyTable(name) != nullptr;
}

}  // namespace engine
