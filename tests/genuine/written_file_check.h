// The checks every file the Jet 4 writer writes must pass: jetcheck's
// check; jetcheck's dump read back into a schema and rows equal to what was
// written; libmdb's tools and mdb-reader reading it as they read a copy
// that Jackcess wrote from the same dump; and a change through Jackcess
// that leaves a file which passes check again. Readers the machine lacks
// are left out, and the checks say which. Test-only.
#pragma once

#include <string>

#include "writer_cases.h"

namespace kelvra_test {

// Writes `c` to `folder`/<name>.mdb and runs every check as GoogleTest
// expectations.
void CheckWrittenFile(const WriterCase& c, const std::string& folder);

// The schema and rows of `actual` compared with those of `expected`: "" when
// they are the same, else the first difference.
std::string CompareDatabases(const WriterCase& expected, const WriterCase& actual);

// Changes `file` through Jackcess (JackcessAppend.java); "" when that
// worked, else its output.
std::string ChangeThroughJackcess(const std::string& file, const std::string& workFolder);

// Runs the test program `program` (one of the .java files beside this one,
// compiled against the checker's Jackcess) with `arguments`, quoted as the
// shell takes them; "" when it worked, else its output.
std::string RunJackcessProgram(const std::string& program, const std::string& arguments);

}  // namespace kelvra_test
