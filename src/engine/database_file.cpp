#include "engine/database_file.h"

namespace engine {

Result<OpenedFile> CreateDatabaseFile(const std::string& path, const std::string&) {
  return Status::Internal("Creating '" + path + "' is not built yet.");
}

Result<OpenedFile> OpenDatabaseFile(const std::string& path) {
  return Status::Internal("Opening '" + path + "' is not built yet.");
}

Status LoadCatalog(Connection&, catalog::Catalog&) { return Status::Ok(); }

Status CloseDatabaseFile(std::unique_ptr<Connection>) { return Status::Ok(); }

}  // namespace engine
