// The life of a database file: creating it with our catalog, opening it with
// every check of what kind of file it is (sqlite/file_kind.h decides the
// kind; the checks of our catalog's marks are here), and closing it cleanly.
//
// Every connection made here is configured alike: WAL with
// synchronous=NORMAL, foreign keys and recursive triggers on, a busy
// timeout, defensive mode on, trusted_schema off, double-quoted strings off
// (a quoted name is always a name), extension loading off, and the engine's
// functions and collation registered. A clean close leaves no side files; a write-protected file is
// read without making any.
#pragma once

#include <memory>
#include <string>

#include "engine/catalog/catalog.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine {

// How long a statement waits for a file that another process holds locked.
inline constexpr int kDefaultBusyTimeoutMs = 5000;

struct OpenedFile {
  std::unique_ptr<sqlite::Connection> connection;
  bool readOnly = false;
};

struct OpenOptions {
  bool readOnly = false;  // open read-only even when the file could be written
  int busyTimeoutMs = kDefaultBusyTimeoutMs;
};

// Makes a new file at `path` with an empty catalog; fails if `path` exists.
// Stale -wal, -shm and -journal files of that path are removed first. On any
// failure nothing is left at `path`.
Result<OpenedFile> CreateDatabaseFile(const std::string& path, const std::string& locale);

// Opens an existing file of ours. Each refusal has its own description naming
// the path: missing, a directory, empty, not a SQLite file, a SQLite file
// without our catalog, a genuine Jet or ACE file (naming its engine version),
// a newer catalog version, locked by another process, damaged. Nothing is
// written to a file that fails to open. A write-protected file, or one in a
// write-protected folder, opens read-only (OpenedFile::readOnly).
Result<OpenedFile> OpenDatabaseFile(const std::string& path);
Result<OpenedFile> OpenDatabaseFile(const std::string& path, const OpenOptions& options);

// A private temporary database, configured as every connection is but
// without a file of its own name: SQLite unlinks it, and its journal, the
// moment it makes them, so nothing of it outlives the process. It holds the
// working copy of a genuine Jet or ACE file.
Result<OpenedFile> OpenTemporaryDatabase();

// Removes the drafts of `path` (path.new-<pid>, as a new file of ours and a
// genuine file written back are made) that processes killed while making
// them left behind: those whose process is gone.
void RemoveStaleDrafts(const std::string& path);

// Reads the catalog of an open file into memory.
Status LoadCatalog(sqlite::Connection& connection, catalog::Catalog& catalog);

// Closes the connection, checkpointing so that no side files stay behind.
Status CloseDatabaseFile(std::unique_ptr<sqlite::Connection> connection);

}  // namespace engine
