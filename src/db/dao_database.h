// CDaoDatabase: the interpreter's one connection to its database file.
//
// Every operation that fails throws a CDaoException carrying the engine's
// description. Destroying an open CDaoDatabase closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/dao_info.h"
#include "engine/database.h"

inline constexpr int dbFailOnError = 128;
// The locale of a new database: Jet's General sort order, code page 1252.
inline constexpr const char* dbLangGeneral = engine::kGeneralLocale;

// Sees each call that the engine interface hands to the engine, just before
// it goes there: the operation ("CDaoDatabase::Execute", "TableExists", ...)
// and its text argument (the SQL, a name or a path; empty for the others).
// A hook may record the calls, and may throw in the engine's place, which is
// how tests reach what the handlers report for a failure that is not a
// CDaoException. See CDaoDatabase::SetEngineCallHook.
using EngineCallHook = std::function<void(std::string_view call, std::string_view argument)>;

// Receives each notice of the engine (engine::Database::TakeNotices): what a
// genuine file holds that cannot be used, told once, right after the call
// that opened the file (Open, or the statement that named it with IN "file").
using NoticeHandler = std::function<void(const engine::Notice& notice)>;

class CDaoDatabase {
 public:
  CDaoDatabase() = default;
  virtual ~CDaoDatabase();
  CDaoDatabase(const CDaoDatabase&) = delete;
  CDaoDatabase& operator=(const CDaoDatabase&) = delete;

  // Opens an existing file; never creates one. exclusive and readOnly are
  // kept for the interface's shape: a write-protected file opens read-only.
  void Open(const std::string& path, bool exclusive = false, bool readOnly = false,
            const std::string& connect = "");
  // Makes a new, empty database file and opens it.
  void Create(const std::string& path, const std::string& locale, int options = 0);
  // Makes a new, empty database as a draft that is removed when it closes;
  // the file at `path` is never touched (engine::Database::CreateDraft).
  void CreateDraft(const std::string& path, const std::string& locale);
  // Makes a new genuine Jet 4 database that Save writes at `path` as a whole
  // file; until then nothing at `path` is touched
  // (engine::Database::CreateGenuine).
  void CreateGenuine(const std::string& path);
  // Writes a genuine database back when the run changed it
  // (engine::Database::Save); nothing for a file of ours.
  void Save();
  // A genuine Jet or ACE file, read through its working copy: the one kind
  // of database that Save may write.
  bool IsGenuine() const { return database_ != nullptr && database_->IsGenuine(); }
  void Close();
  bool IsOpen() const;
  // Stays the same while the schema lookups' answers do
  // (engine::Database::catalogVersion); 0 when nothing is open. A database
  // opened anew may count from 0 again.
  std::uint64_t CatalogVersion() const {
    return database_ != nullptr ? database_->catalogVersion() : 0;
  }

  // The run's one transaction (engine::Database::BeginRunTransaction): from
  // BeginRunTransaction to EndRunTransaction each statement is a savepoint
  // inside it.
  void BeginRunTransaction();
  void EndRunTransaction(bool commit);
  bool InRunTransaction() const { return database_ != nullptr && database_->InRunTransaction(); }
  // The database open again, as Close then Open would leave it, on the same
  // connection (engine::Database::Refresh); fails when nothing is open.
  void Reopen();

  void Execute(std::string_view sql, int options = dbFailOnError);
  // What kind of statement `sql` is and what it names (engine::Database::
  // Summarize); never throws.
  engine::StatementSummary DescribeStatement(const std::string& sql) const;
  std::int64_t GetRecordsAffected() const { return recordsAffected_; }

  void DeleteQueryDef(const std::string& name);
  // Returns only if the relation exists.
  void GetRelationInfo(const std::string& name, CDaoRelationInfo& info,
                       int level = AFX_DAO_PRIMARY_INFO);

  // The engine database; throws when not open.
  engine::Database& engine();
  const engine::Database* engineIfOpen() const { return database_.get(); }

  // For tests: `hook` sees every engine call of this database, of the
  // recordsets and definitions made on it, and of the schema lookups, from
  // now on (an empty hook ends that). Without a hook the calls go straight
  // to the engine.
  void SetEngineCallHook(EngineCallHook hook) { hook_ = std::move(hook); }
  // Shows a call to the hook, if there is one; the interface classes call it
  // right before each engine call. Throws whatever the hook throws.
  void BeforeEngineCall(std::string_view call, std::string_view argument = {}) const {
    if (hook_) hook_(call, argument);
  }

  // Notices go to `handler` from now on (an empty handler drops them).
  void SetNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }
  // Hands the engine's new notices to the handler; the interface classes
  // call it after each engine call that can open a file, before they report
  // the call's failure.
  void PassNotices();

 private:
  std::unique_ptr<engine::Database> database_;
  std::int64_t recordsAffected_ = 0;
  EngineCallHook hook_;
  NoticeHandler noticeHandler_;
};
