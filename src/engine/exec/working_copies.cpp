#include "engine/exec/working_copies.h"

#include <utility>

#include "engine/sqlite/quote_identifier.h"

namespace engine::exec {

using sqlite::QuoteIdentifier;

namespace {

// The schemas of copies: a prefix that the statements' own attachments
// (jetfile1, ...) never bear, so that those are never mistaken for copies.
constexpr std::string_view kCopySchemaPrefix = "jetcopy";

}  // namespace

void WorkingCopies::Keep(std::string key, std::unique_ptr<WorkingCopy> copy) {
  std::vector<Notice> notices = copy->TakeNotices();
  notices_.insert(notices_.end(), notices.begin(), notices.end());
  copies_.push_back({std::move(key), std::move(copy)});
}

Status WorkingCopies::MakeMain(std::unique_ptr<genuine::GenuineReader> reader) {
  const std::string path = reader->path();
  auto copy = WorkingCopy::Make(connection_, "main", std::move(reader));
  if (!copy.ok()) return copy.status();
  main_ = copy.value().get();
  Keep(path, std::move(copy).value());
  return Status::Ok();
}

Status WorkingCopies::MakeNewMain(const std::string& path) {
  auto copy = WorkingCopy::MakeNew(connection_, path);
  if (!copy.ok()) return copy.status();
  main_ = copy.value().get();
  Keep(path, std::move(copy).value());
  return Status::Ok();
}

Result<WorkingCopy*> WorkingCopies::Attach(const std::string& path, const std::string& key) {
  for (Entry& entry : copies_) {
    if (entry.key != key) continue;
    ENGINE_RETURN_IF_ERROR(entry.copy->KeepCatalog());
    return entry.copy.get();
  }
  // The file's schema is read while it is attached.
  auto reader = genuine::GenuineReader::Start(path, options_);
  if (!reader.ok()) return reader.status();
  const std::string schema = std::string(kCopySchemaPrefix) + std::to_string(++attachments_);
  auto attach = connection_.PrepareUncached("ATTACH DATABASE '' AS " + QuoteIdentifier(schema),
                                            "attaching a working copy");
  if (!attach.ok()) return attach.status();
  if (Status attached = attach->Run(); !attached.ok()) {
    return Status::File("The genuine file '" + path +
                        "' cannot be used: " + attached.description());
  }
  auto copy = WorkingCopy::Make(connection_, schema, std::move(reader).value());
  if (!copy.ok()) {
    // Left attached when SQLite cannot let go of it now (inside a
    // transaction); the schema name is not handed out again.
    (void)connection_.Exec("DETACH DATABASE " + QuoteIdentifier(schema));
    return copy.status();
  }
  WorkingCopy* made = copy.value().get();
  Keep(key, std::move(copy).value());
  return made;
}

Status WorkingCopies::Fill(std::string_view schema, const catalog::Table& table) {
  for (Entry& entry : copies_) {
    if (entry.copy->schema() == schema) return entry.copy->Fill(table);
  }
  return Status::Ok();
}

Status WorkingCopies::PrepareChange(std::string_view schema, const catalog::Catalog& catalog,
                                    const catalog::Table& table) {
  if (main_ != nullptr && schema == main_->schema() && main_->ChangeRefusal().ok()) {
    return main_->MakeChangeable(catalog, table);
  }
  return Fill(schema, table);
}

void WorkingCopies::ForgetReadyTables() {
  for (Entry& entry : copies_) entry.copy->ForgetReadyTables();
}

std::vector<Notice> WorkingCopies::TakeNotices() { return std::exchange(notices_, {}); }

}  // namespace engine::exec
