// The page walker's library, loaded when it is first needed: every function
// of the table resolved, and a missing library or function described.
#include "engine/genuine/libmdb.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_data.h"

namespace {

using engine::StatusCode;
using engine::genuine::LibMdb;

// Loaded once, and its functions work through the table.
TEST(LibMdb, TheSystemLibraryIsLoadedOnceAndReadsAFile) {
  auto lib = LibMdb::System();
  ASSERT_TRUE(lib.ok()) << lib.status().description();
  EXPECT_EQ(LibMdb::System().value(), *lib);
  const std::string sample = kelvra_test::GenuineSample("compIndexTestV2000.mdb").string();
  MdbHandle* mdb = (*lib)->open(sample.c_str(), MDB_NOFLAGS);
  ASSERT_NE(mdb, nullptr);
  EXPECT_EQ((*lib)->readPage(mdb, 1), 4096);  // a Jet 4 page
  (*lib)->close(mdb);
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
