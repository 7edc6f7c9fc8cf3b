// The life of a database file: creating it with our catalog, opening it with
// every check of what kind of file it is, and closing it cleanly.
//
// All recognition of file kinds (ours, a genuine Jet or ACE file, another
// SQLite file, anything else) lives here, so that reading genuine files can
// slot in later. Every connection made here is configured alike: WAL with
// synchronous=NORMAL, foreign keys on, a busy timeout, defensive mode on,
// trusted_schema off, extension loading off, and the engine's functions and
// collation registered.
#pragma once

#include <memory>
#include <string>

#include "engine/catalog/catalog.h"
#include "engine/connection.h"
#include "engine/status.h"

namespace engine {

struct OpenedFile {
  std::unique_ptr<Connection> connection;
  bool readOnly = false;
};

// Makes a new file at `path` with an empty catalog; fails if `path` exists.
// Stale -wal, -shm and -journal files of that path are removed first.
Result<OpenedFile> CreateDatabaseFile(const std::string& path, const std::string& locale);

// Opens an existing file of ours. Each refusal has its own description naming
// the path: missing, a directory, not a SQLite file, a SQLite file without our
// catalog, a genuine Jet or ACE file, a newer catalog version, locked, damaged.
// Nothing is written to a file that fails to open.
Result<OpenedFile> OpenDatabaseFile(const std::string& path);

// Reads the catalog of an open file into memory.
Status LoadCatalog(Connection& connection, catalog::Catalog& catalog);

// Closes the connection, checkpointing so that no side files stay behind.
Status CloseDatabaseFile(std::unique_ptr<Connection> connection);

}  // namespace engine
