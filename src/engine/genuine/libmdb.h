// LibMdb: the functions of libmdb (the page walker of genuine files), loaded
// with dlopen when the first genuine file is read, and the one place that
// includes libmdb's header.
//
// The program is not linked with libmdb: a run on our own files neither
// loads it nor glib and PCRE2 under it, nor pays for binding their symbols at
// start. Only the reading process (reader_process.h) loads it, and the code
// there calls libmdb only through the table that LibMdb::System() answers,
// every function of which was resolved when the library was loaded. A
// library or a function that is missing fails the reading with a description
// that names the library and what the loader said.
//
// glib must come before libmdb's header: the header includes glib inside
// extern "C", which current glib refuses. Only glib's types are used.
#pragma once

#include <glib.h>
// clang-format off
#include <mdbtools.h>
// clang-format on

#include "engine/status.h"

namespace engine::genuine {

struct LibMdb {
  decltype(&::mdb_open) open;
  decltype(&::mdb_close) close;
  decltype(&::mdb_read_pg) readPage;
  decltype(&::mdb_read_alt_pg) readAltPage;
  decltype(&::mdb_get_int16) getInt16;
  decltype(&::mdb_find_pg_row) findPageRow;
  decltype(&::mdb_find_row) findRow;
  decltype(&::mdb_read_table) readTable;
  decltype(&::mdb_read_columns) readColumns;
  decltype(&::mdb_free_tabledef) freeTableDef;
  decltype(&::mdb_crack_row) crackRow;
  decltype(&::mdb_map_find_next) mapFindNext;

  // Loads the library `soname` and resolves every function above; fails with
  // a description naming the library when it or one of them is missing.
  // The library stays loaded for the rest of the process.
  static Result<LibMdb> Load(const char* soname);
  // The system's libmdb (the one the program was built against), loaded by
  // the first call in this process; later calls answer the same table, or
  // the same failure.
  static Result<const LibMdb*> System();
};

}  // namespace engine::genuine
