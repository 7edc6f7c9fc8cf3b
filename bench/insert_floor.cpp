// The floor of the per-statement INSERT benchmark: what SQLite itself needs to
// store the same records with the same durability. One prepared statement,
// bound and stepped once per record, each record committed on its own (WAL,
// synchronous NORMAL, foreign keys on, as Kelvra keeps data).
//
// Usage: insert_floor DATABASE COUNT
#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "insert_record.h"

namespace {

int Fail(sqlite3* db, const char* what) {
  std::fprintf(stderr, "insert_floor: %s: %s\n", what, sqlite3_errmsg(db));
  sqlite3_close(db);
  return 1;
}

bool Insert(sqlite3_stmt* insert, long i) {
  bench::InsertRecord r = bench::InsertRecordOf(i);
  char name[32] = "name ";
  char* end = std::to_chars(name + 5, name + sizeof name, r.num).ptr;
  sqlite3_bind_text(insert, 1, name, static_cast<int>(end - name), SQLITE_STATIC);
  sqlite3_bind_int64(insert, 2, r.num);
  sqlite3_bind_double(insert, 3, r.x);
  sqlite3_bind_double(insert, 4, r.date);
  sqlite3_bind_int64(insert, 5, r.currencyUnits);
  bool done = sqlite3_step(insert) == SQLITE_DONE;
  sqlite3_reset(insert);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: insert_floor DATABASE COUNT\n");
    return 2;
  }
  const long count = std::atol(argv[2]);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    return Fail(db, "opening");
  }
  if (sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Fail(db, "setting durability");
  }
  const std::string sql = std::string("INSERT INTO ") + bench::kInsertTable + " " +
                          bench::kInsertFields + " VALUES (?, ?, ?, ?, ?)";
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
    return Fail(db, "preparing");
  }
  for (long i = 1; i <= count; ++i) {
    if (!Insert(insert, i)) {
      sqlite3_finalize(insert);
      return Fail(db, "inserting");
    }
  }
  sqlite3_finalize(insert);
  return sqlite3_close(db) == SQLITE_OK ? 0 : 1;
}
