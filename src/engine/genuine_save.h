// SaveGenuineFile: a genuine Jet 4 file written back from its working copy,
// whole, by the Jet 4 writer: under a draft name beside the file, synced, and
// only then renamed over it, so that a process killed meanwhile, or a disk
// that fills, leaves the previous file byte-identical.
//
// The save refuses when another program changed or replaced the file since
// the run read it, whose changes it would otherwise lose; it holds an
// exclusive lock on the file from that check to the rename, so that two runs
// that save the same file one after the other cannot both pass it. The new
// file keeps the permissions of the one it replaces; a symbolic link keeps
// naming it (the file the link names is written).
#pragma once

#include <string>

#include "engine/catalog/catalog.h"
#include "engine/exec/working_copy.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine {

// The file that a save of the genuine file at `path` writes: the file a
// symbolic link names, else `path` itself.
std::string SaveTargetOf(const std::string& path);

// Writes `copy`, the working copy in "main" whose catalog (the database's)
// is `catalog`, as the genuine Jet 4 file at copy.path(): the file it was
// read from, or, for a copy made by WorkingCopy::MakeNew, a new file there
// that replaces whatever the path held. Stale drafts that killed saves left
// beside it are removed first. A failure, with a description naming the
// file, leaves the file as it was.
Status SaveGenuineFile(sqlite::Connection& connection, const catalog::Catalog& catalog,
                       exec::WorkingCopy& copy);

}  // namespace engine
