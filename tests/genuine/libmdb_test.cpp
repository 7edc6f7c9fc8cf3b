// The page walker's library, loaded when it is first needed: every function
// of the table resolved, and a missing library or function described.
#include "engine/genuine/libmdb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::StatusCode;
using engine::genuine::LibMdb;

TEST(LibMdb, TheSystemLibraryGivesEveryFunction) {
  auto lib = LibMdb::System();
  ASSERT_TRUE(lib.ok()) << lib.status().description();
  const LibMdb& mdb = **lib;
  const void* functions[] = {
      reinterpret_cast<const void*>(mdb.open),
      reinterpret_cast<const void*>(mdb.close),
      reinterpret_cast<const void*>(mdb.readPage),
      reinterpret_cast<const void*>(mdb.readAltPage),
      reinterpret_cast<const void*>(mdb.getInt16),
      reinterpret_cast<const void*>(mdb.findPageRow),
      reinterpret_cast<const void*>(mdb.findRow),
      reinterpret_cast<const void*>(mdb.readTable),
      reinterpret_cast<const void*>(mdb.readColumns),
      reinterpret_cast<const void*>(mdb.freeTableDef),
      reinterpret_cast<const void*>(mdb.crackRow),
      reinterpret_cast<const void*>(mdb.mapFindNext),
  };
  for (const void* function : functions) EXPECT_NE(function, nullptr);
  EXPECT_EQ(LibMdb::System().value(), *lib);  // loaded once
}

TEST(LibMdb, AMissingLibraryOrFunctionIsDescribed) {
  struct Case {
    const char* soname;
    std::string starts;  // the description, up to what the loader said
    const char* loaderSaid;
  };
  const Case cases[] = {
      {"libmdb-missing.so.3", "the library libmdb-missing.so.3 (mdbtools) cannot be loaded (",
       "cannot open shared object file"},
      // A library that loads but is not libmdb: its first function is missing.
      {"libc.so.6", "the library libc.so.6 (mdbtools) lacks the function mdb_open (",
       "undefined symbol: mdb_open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    auto lib = LibMdb::Load(c.soname);
    ASSERT_FALSE(lib.ok());
    EXPECT_EQ(lib.status().code(), StatusCode::fileError);
    const std::string& description = lib.status().description();
    EXPECT_EQ(description.substr(0, c.starts.size()), c.starts);
    EXPECT_NE(description.find(c.loaderSaid), std::string::npos) << description;
    EXPECT_EQ(description.substr(description.size() - 2), ").");
  }
}

}  // namespace
