// The independent readers of Jet files that the writer's tests check
// against, each run as its own process: jetcheck (over Jackcess: check,
// dump, create), libmdb's tools (mdb-tables, mdb-schema, mdb-export) and the
// npm package mdb-reader. Each reader's view of a file is rendered as one
// text, so that two files can be compared reader by reader. Test-only.
#pragma once

#include <string>

namespace kelvra_test {

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command did not run
  std::string output;  // standard output
};

// Runs `command` under /bin/sh with standard error merged into the output.
CommandResult RunCommand(const std::string& command);
std::string Quote(const std::string& text);

// Where the readers are; empty when the machine lacks one.
std::string JetcheckPath();      // tools/jackcess/jetcheck of the shared folder, when java runs it
std::string MdbReaderModules();  // the build tree's node_modules with mdb-reader
bool HaveMdbTools();
// Why the checker cannot run here (it lies in the shared test data, and needs
// java), for a test that skips without it; "" when it runs.
std::string JetcheckMissing();
// The checker's jackcess.jar, for a program that changes a file through it.
std::string JackcessJar();

// `jetcheck check --strict --system FILE`: "" when it passes, else its report.
std::string JetcheckProblems(const std::string& file);
// `jetcheck dump [--raw-dates] [--props] FILE` without its first line (which
// names the file).
std::string JetcheckDump(const std::string& file, bool rawDates, bool properties = false);
// What libmdb's tools read: the table list, the schema (without the column
// properties, which a Jackcess-written copy lacks), every table's rows
// (sorted, since readers may walk rows in another order).
std::string MdbToolsView(const std::string& file);
// The same without the schema: libmdb loses the key columns of some indexes
// of files that Access wrote, so only its tables and rows compare such a
// file with one saved from it.
std::string MdbToolsRows(const std::string& file);
// mdb-schema with the NOT NULL and DEFAULT that the column properties give.
std::string MdbSchemaWithConstraints(const std::string& file);
// What mdb-reader reads.
std::string MdbReaderView(const std::string& file);

// The first line where two texts differ, for a failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace kelvra_test
