// DatabaseHost: the TranslationHost of one statement over the open database:
// its catalog, the files attached for IN "file" (a genuine Jet or ACE file
// through its working copy, see working_copies.h), the rows of genuine
// tables copied when first used, and the reading of a crosstab's pivot
// values.
//
// Files are attached once per statement and detached when the host is
// destroyed if SQLite allows it then (outside a transaction, no statement
// running on them); otherwise they stay attached and are reused by later
// statements, and leftovers are detached by the next host made outside a
// transaction. A host must not outlive its Session's database.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exec/session.h"
#include "engine/translate/translation_host.h"

namespace engine::exec {

class DatabaseHost final : public translate::TranslationHost {
 public:
  explicit DatabaseHost(const Session& session);
  ~DatabaseHost() override;
  DatabaseHost(const DatabaseHost&) = delete;
  DatabaseHost& operator=(const DatabaseHost&) = delete;

  const Session& session() const { return session_; }

  const catalog::Catalog& catalog() const override { return session_.catalog; }
  Result<const translate::AttachedFile*> AttachFile(const std::string& path) override;
  Status LoadTable(const std::string& schema, const catalog::Table& table) override;
  std::int64_t LastCounterValue() const override {
    return session_.lastCounter != nullptr ? *session_.lastCounter : 0;
  }
  Result<std::vector<Value>> ReadPivotValues(const std::string& sql,
                                             const std::vector<Value>& parameters, JetType type,
                                             std::size_t limit) override;

  // The catalog of the file attached under `schema` (the database's own for
  // "main"); nullptr for a schema this host did not attach.
  const catalog::Catalog* CatalogOf(std::string_view schema) const;

  // Detaches the files this host attached; fails while SQLite cannot
  // (inside a transaction, or while a statement reads them).
  Status DetachFiles();

 private:
  struct Attachment {
    translate::AttachedFile file;
    catalog::Catalog ownCatalog;  // the file's catalog, unless it is the database's own
    bool ownsSchema = false;      // attached by this host, so detached by it
  };
  const translate::AttachedFile* Keep(std::unique_ptr<Attachment> attachment);

  Session session_;
  std::vector<std::unique_ptr<Attachment>> attached_;
};

}  // namespace engine::exec
