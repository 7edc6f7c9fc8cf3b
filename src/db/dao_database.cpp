#include "db/dao_database.h"

#include "db/dao_exception.h"

CDaoDatabase::~CDaoDatabase() {
  if (database_ != nullptr) (void)database_->Close();
}

void CDaoDatabase::Open(const std::string& path, bool, bool, const std::string&) {
  Close();
  BeforeEngineCall("CDaoDatabase::Open", path);
  auto opened = engine::Database::Open(path);
  ThrowIfError(opened.status());
  database_ = std::move(opened).value();
  PassNotices();
}

void CDaoDatabase::PassNotices() {
  if (database_ == nullptr) return;
  for (const engine::Notice& notice : database_->TakeNotices()) {
    if (noticeHandler_) noticeHandler_(notice);
  }
}

void CDaoDatabase::Create(const std::string& path, const std::string& locale, int) {
  Close();
  BeforeEngineCall("CDaoDatabase::Create", path);
  auto created = engine::Database::Create(path, locale);
  ThrowIfError(created.status());
  database_ = std::move(created).value();
}

void CDaoDatabase::CreateDraft(const std::string& path, const std::string& locale) {
  Close();
  auto created = engine::Database::CreateDraft(path, locale);
  ThrowIfError(created.status());
  database_ = std::move(created).value();
}

void CDaoDatabase::CreateGenuine(const std::string& path) {
  Close();
  BeforeEngineCall("CDaoDatabase::CreateGenuine", path);
  auto created = engine::Database::CreateGenuine(path);
  ThrowIfError(created.status());
  database_ = std::move(created).value();
}

void CDaoDatabase::Save() {
  BeforeEngineCall("CDaoDatabase::Save");
  ThrowIfError(engine().Save());
}

void CDaoDatabase::BeginRunTransaction() { ThrowIfError(engine().BeginRunTransaction()); }

void CDaoDatabase::EndRunTransaction(bool commit) {
  ThrowIfError(engine().EndRunTransaction(commit));
}

void CDaoDatabase::Reopen() {
  engine::Database& database = engine();
  BeforeEngineCall("CDaoDatabase::Reopen", database.path());
  ThrowIfError(database.Refresh());
}

void CDaoDatabase::Close() {
  if (database_ == nullptr) return;
  BeforeEngineCall("CDaoDatabase::Close");
  engine::Status closed = database_->Close();
  database_.reset();
  ThrowIfError(closed);
}

bool CDaoDatabase::IsOpen() const { return database_ != nullptr && database_->IsOpen(); }

engine::Database& CDaoDatabase::engine() {
  if (!IsOpen()) ThrowIfError(engine::Status::File("The database is not open."));
  return *database_;
}

void CDaoDatabase::Execute(std::string_view sql, int) {
  recordsAffected_ = 0;
  BeforeEngineCall("CDaoDatabase::Execute", sql);
  auto done = engine().Execute(sql);
  PassNotices();
  ThrowIfError(done.status());
  recordsAffected_ = *done;
}

engine::StatementSummary CDaoDatabase::DescribeStatement(const std::string& sql) const {
  if (database_ == nullptr) return {};
  return database_->Summarize(sql);
}

void CDaoDatabase::DeleteQueryDef(const std::string& name) {
  BeforeEngineCall("CDaoDatabase::DeleteQueryDef", name);
  ThrowIfError(engine().DeleteQuery(name));
}

void CDaoDatabase::GetRelationInfo(const std::string& name, CDaoRelationInfo& info, int) {
  BeforeEngineCall("CDaoDatabase::GetRelationInfo", name);
  const engine::catalog::Relation* relation = engine().catalog().FindRelation(name);
  if (relation == nullptr) {
    ThrowIfError(engine::Status::Semantic("Relation '" + name + "' does not exist."));
  }
  info.m_strName = relation->name;
  info.m_strTable = relation->referencedTable;
  info.m_strForeignTable = relation->table;
  info.m_fields = relation->referencedColumns;
  info.m_foreignFields = relation->columns;
}
