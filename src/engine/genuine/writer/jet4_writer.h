// The Jet 4 writer: writes a whole genuine Jet 4 database file (Access 2000
// format, 4 KiB pages) from a Schema and the rows of its tables, in one
// pass, to a draft beside the target that is synced and renamed over it.
//
// The file starts from Jet's own empty Access 2000 database: its header
// page and system tables, to which each table, relation and saved query
// adds its catalog rows. Every table gets its definition, data pages,
// long-value pages, index trees and usage maps; every enforced relation a
// foreign-key index on both sides.
//
// A schema the format cannot hold (a name too long, a value out of its
// field's range, a saved query that cannot be decomposed into its query
// rows) fails the write with a description naming it, and the target is
// left as it was.
#pragma once

#include <string>

#include "engine/genuine/genuine_schema.h"
#include "engine/status.h"

namespace engine::genuine::writer {

struct WriteOptions {
  // The creation date the new objects get, an OLE date; 0 takes the time of
  // the write (local time, as Jet keeps it).
  double now = 0;
  // The permission bits the new file gets (those of the file it replaces,
  // say); -1 for a new file's default (0666 less the umask).
  int fileMode = -1;
};

Status WriteJet4File(const Schema& schema, RowSource& rows, const std::string& path,
                     const WriteOptions& options = {});

// What WriteJet4File checks of the schema before it writes a byte: what the
// schema names but does not hold, the names, every limit of the format and
// each saved query's decomposition into its query rows. Ok when a write of
// `schema` can only fail on its rows or the disk, else the description the
// write would fail with.
Status CheckWritable(const Schema& schema);

}  // namespace engine::genuine::writer
