#include "engine/exec/database_host.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/database_file.h"
#include "engine/exec/working_copies.h"
#include "engine/sqlite/file_kind.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/values/sqlite_value.h"

namespace engine::exec {

using sqlite::Connection;
using sqlite::QuoteIdentifier;
using translate::AttachedFile;

namespace {

// Schemas attached for IN "file" are named with this prefix followed by a number.
constexpr std::string_view kFileSchemaPrefix = "jetfile";

std::string CanonicalPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

struct SchemaEntry {
  std::string name;
  std::string file;
};

std::vector<SchemaEntry> AttachedSchemas(Connection& connection) {
  std::vector<SchemaEntry> entries;
  auto list = connection.PrepareUncached("PRAGMA database_list");
  if (!list.ok()) return entries;
  while (list->Step()) {
    std::string name = list->Text(1);
    if (name.substr(0, kFileSchemaPrefix.size()) != kFileSchemaPrefix) continue;
    entries.push_back({std::move(name), list->Text(2)});
  }
  return entries;
}

bool Detach(Connection& connection, const std::string& schema) {
  return connection.Exec("DETACH DATABASE " + QuoteIdentifier(schema)).ok();
}

// The catalog of a file of ours that this connection has attached, read by a
// read-only connection of its own, which WAL lets read while the file's
// write lock is held.
Status LoadCatalogBesideLock(const std::string& path, catalog::Catalog& catalog) {
  auto reader = Connection::Open(path, SQLITE_OPEN_READONLY);
  if (!reader.ok()) {
    return Status::File("The database file '" + path +
                        "' cannot be read: " + reader.status().description() + ".");
  }
  return LoadCatalog(**reader, catalog);
}

// The first schema name jetfile1, jetfile2, ... that no attached file bears.
std::string FreeSchemaName(Connection& connection) {
  const std::vector<SchemaEntry> schemas = AttachedSchemas(connection);
  auto inUse = [&](const std::string& name) {
    for (const SchemaEntry& entry : schemas) {
      if (entry.name == name) return true;
    }
    return false;
  };
  int number = 1;
  while (inUse(std::string(kFileSchemaPrefix) + std::to_string(number))) ++number;
  return std::string(kFileSchemaPrefix) + std::to_string(number);
}

}  // namespace

DatabaseHost::DatabaseHost(const Session& session) : session_(session) {
  Connection& connection = session_.connection;
  if (connection.InTransaction()) return;
  // Files that earlier statements attached and could not detach then.
  for (const SchemaEntry& entry : AttachedSchemas(connection)) {
    (void)Detach(connection, entry.name);
  }
}

DatabaseHost::~DatabaseHost() { (void)DetachFiles(); }

const AttachedFile* DatabaseHost::Keep(std::unique_ptr<Attachment> attachment) {
  attached_.push_back(std::move(attachment));
  return &attached_.back()->file;
}

Result<const AttachedFile*> DatabaseHost::AttachFile(const std::string& path) {
  std::string canonical = CanonicalPath(path);
  for (const auto& attachment : attached_) {
    if (CanonicalPath(attachment->file.path) == canonical) return &attachment->file;
  }
  auto attached = std::make_unique<Attachment>();
  attached->file.path = path;
  WorkingCopies* copies = session_.copies;
  if (canonical == CanonicalPath(session_.path)) {
    attached->file.schema = "main";
    attached->file.catalog = &session_.catalog;
    if (copies != nullptr && copies->main() != nullptr) {
      attached->file.writable = copies->main()->ChangeRefusal();
    }
    return Keep(std::move(attached));
  }
  if (copies != nullptr && sqlite::IsGenuine(sqlite::InspectFile(path))) {
    // Attached once for the connection's life: it is never detached here.
    auto copy = copies->Attach(path, canonical);
    if (!copy.ok()) return copy.status();
    attached->file.schema = (*copy)->schema();
    attached->file.catalog = &(*copy)->catalog();
    attached->file.writable = (*copy)->ChangeRefusal();
    return Keep(std::move(attached));
  }

  Connection& connection = session_.connection;
  for (const SchemaEntry& entry : AttachedSchemas(connection)) {
    if (CanonicalPath(entry.file) != canonical) continue;
    // Left attached by an earlier statement: attach afresh if SQLite lets
    // go of it now, else use it as it is. Then this connection's
    // transaction may already hold the file's write lock, which Open's
    // checks would wait for in vain; the file passed them when it was
    // attached, and its catalog is read beside the lock.
    if (!Detach(connection, entry.name)) {
      ENGINE_RETURN_IF_ERROR(LoadCatalogBesideLock(path, attached->ownCatalog));
      attached->file.catalog = &attached->ownCatalog;
      attached->file.schema = entry.name;
      return Keep(std::move(attached));
    }
  }

  // The same checks as Open, and the file's catalog, through a connection of its own.
  auto opened = OpenDatabaseFile(path);
  if (!opened.ok()) return opened.status();
  Status loaded = LoadCatalog(*opened->connection, attached->ownCatalog);
  Status closed = CloseDatabaseFile(std::move(opened->connection));
  ENGINE_RETURN_IF_ERROR(loaded);
  ENGINE_RETURN_IF_ERROR(closed);
  attached->file.catalog = &attached->ownCatalog;
  attached->file.schema = FreeSchemaName(connection);

  auto attach =
      connection.PrepareUncached("ATTACH DATABASE ?1 AS " + QuoteIdentifier(attached->file.schema));
  if (!attach.ok()) {
    return Status::Internal(std::string("Preparing ATTACH failed: ") +
                            sqlite3_errmsg(connection.handle()));
  }
  attach->Bind(1, path);
  if (!attach->Run().ok()) {
    return Status::File("The database file '" + path +
                        "' cannot be used: " + sqlite3_errmsg(connection.handle()) + ".");
  }
  attached->ownsSchema = true;
  return Keep(std::move(attached));
}

const catalog::Catalog* DatabaseHost::CatalogOf(std::string_view schema) const {
  if (schema == "main") return &session_.catalog;
  for (const auto& attachment : attached_) {
    if (attachment->file.schema == schema) return attachment->file.catalog;
  }
  return nullptr;
}

Status DatabaseHost::LoadTable(const std::string& schema, const catalog::Table& table) {
  return session_.copies != nullptr ? session_.copies->Fill(schema, table) : Status::Ok();
}

Status DatabaseHost::DetachFiles() {
  Status status;
  for (auto& attachment : attached_) {
    if (!attachment->ownsSchema) continue;
    if (Detach(session_.connection, attachment->file.schema)) {
      attachment->ownsSchema = false;
    } else if (status.ok()) {
      status = Status::Error(StatusCode::busy, "The database file '" + attachment->file.path +
                                                   "' cannot be detached while it is in use.");
    }
  }
  return status;
}

Result<std::vector<Value>> DatabaseHost::ReadPivotValues(const std::string& sql,
                                                         const std::vector<Value>& parameters,
                                                         JetType type, std::size_t limit) {
  Connection& connection = session_.connection;
  auto statement = connection.PrepareUncached(sql);
  if (!statement.ok()) {
    return Status::Internal(std::string("Preparing the pivot values failed: ") +
                            sqlite3_errmsg(connection.handle()));
  }
  BindValues(statement->get(), parameters);
  std::vector<Value> values;
  while (values.size() <= limit && statement->Step()) {
    values.push_back(ReadColumn(statement->get(), 0, type));
  }
  if (!statement->stepStatus().ok()) return Status::Semantic(sqlite3_errmsg(connection.handle()));
  return values;
}

}  // namespace engine::exec
