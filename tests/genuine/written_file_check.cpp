/*
 * Writes a test case to an .mdb file with the engine's writer and has other programs confirm what
 * it holds. CheckWrittenFile drives the run: jetcheck's dump of the file is read back into a
 * second WriterCase, and both cases are reduced to lines of text that Compare sets side by side.
 * Jackcess, libmdb's tools and mdb-reader then work on the same file or on copies. The comparing
 * functions return an empty string for equality, so a failed EXPECT_EQ against "" prints the
 * difference itself.
 */
#include "written_file_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dump_reader.h"
#include "engine/genuine/writer/jet4_writer.h"
#include "engine/sql/ast_printer.h"
#include "engine/sql/parser.h"
#include "external_readers.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace kelvra_test {
namespace {

using namespace engine::genuine;
using engine::Value;
using engine::genuine::writer::WriteJet4File;

// Folds A to Z only. Other bytes, such as those of accented letters in UTF-8, pass unchanged, so
// names that differ in the case of such a letter stay different.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Render(const Value& v) {
  std::ostringstream out;
  // The type's number goes in front so that equal values of different types, such as a byte 1 and
  // a long 1, render differently. Null returns without it.
  out << static_cast<int>(v.type()) << ":";
  switch (v.type()) {
    case engine::JetType::jetNull:
      return "Null";
    case engine::JetType::jetBit:
    case engine::JetType::jetByte:
    case engine::JetType::jetShort:
    case engine::JetType::jetLong:
    case engine::JetType::jetCurrency:
      out << v.AsInteger();
      break;
    case engine::JetType::jetSingle:
    case engine::JetType::jetDouble:
    case engine::JetType::jetDateTime: {
      char buffer[64];
      // 17 significant digits are enough to tell any two finite doubles apart, so no rounding
      // hides a difference. The sign bit is added after the digits: -2.5 renders as "-2.5(-)".
      std::snprintf(buffer, sizeof buffer, "%.17g", v.AsDouble());
      out << buffer << (std::signbit(v.AsDouble()) ? "(-)" : "");
      break;
    }
    case engine::JetType::jetText:
    case engine::JetType::jetMemo:
      // The length keeps a "|" inside the text from being taken for the separator RenderRows adds:
      // "a|b" renders as "3:a|b" after the type.
      out << v.AsText().size() << ":" << v.AsText();
      break;
    default: {
      static const char* kHex = "0123456789abcdef";
      // Types not named above are compared byte by byte, high half first: 0x3f gives "3f".
      for (std::uint8_t b : v.AsBytes()) out << kHex[b >> 4] << kHex[b & 15];
    }
  }
  return out.str();
}

std::vector<std::string> RenderRows(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) {
    std::string line;
    for (const Value& v : r) line += Render(v) + "|";
    out.push_back(line);
  }
  // Sorting makes the comparison ignore row order, while duplicates still count: a row held twice
  // must be read back twice.
  std::sort(out.begin(), out.end());
  return out;
}

std::string DescribeColumn(const Column& c) {
  std::ostringstream out;
  // The size is given for text and binary columns only. Other types show 0, so a difference in
  // their stored size is not reported.
  out << c.name << " type " << static_cast<int>(c.type) << (c.decimal ? " decimal" : "") << " p"
      << c.precision << " s" << c.scale << (c.counter ? " counter" : "") << " size "
      << (c.type == engine::JetType::jetText || c.type == engine::JetType::jetBinary ? c.size : 0)
      << (c.compressedUnicode ? " compressed" : "") << (c.required ? " required" : "")
      << (c.defaultValue.empty() ? "" : " default " + c.defaultValue);
  return out.str();
}

std::string DescribeIndex(const Index& i) {
  std::ostringstream out;
  // A primary index is described as unique and required even when those flags are unset, so a
  // reader that sets them and one that doesn't give the same text.
  out << i.name << (i.primary ? " primary" : "") << (i.unique || i.primary ? " unique" : "")
      << (i.required || i.primary ? " required" : "") << (i.ignoreNulls ? " ignorenulls" : "");
  for (const IndexColumn& c : i.columns) out << " " << c.name << (c.descending ? " DESC" : " ASC");
  return out.str();
}

std::string DescribeRelation(const Relation& r) {
  std::ostringstream out;
  out << r.name << " " << r.table << " -> " << r.referencedTable << (r.enforced ? " enforced" : "")
      << (r.cascadeUpdate ? " cascadeUpdate" : "") << (r.cascadeDelete ? " cascadeDelete" : "")
      << (r.cascadeNull ? " cascadeNull" : "");
  // The two column lists are paired by position, so referencedColumns must be at least as long as
  // columns.
  for (std::size_t i = 0; i < r.columns.size(); ++i)
    out << " " << r.columns[i] << "=" << r.referencedColumns[i];
  return out.str();
}

// Columns keep their order, so two swapped columns count as a difference, while indexes are sorted
// and may come in any order. Foreign indexes are left out; CompareDatabases compares the relations
// separately.
std::vector<std::string> Described(const Table& t) {
  std::vector<std::string> out;
  for (const Column& c : t.columns) out.push_back("column " + DescribeColumn(c));
  std::vector<std::string> indexes;
  for (const Index& i : t.indexes)
    if (!i.foreign) indexes.push_back("index " + DescribeIndex(i));
  std::sort(indexes.begin(), indexes.end());
  out.insert(out.end(), indexes.begin(), indexes.end());
  return out;
}

std::string Compare(const std::vector<std::string>& a, const std::vector<std::string>& b,
                    const std::string& what) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>";
    const std::string y = i < b.size() ? b[i] : "<none>";
    if (x != y) return what + ": expected " + x.substr(0, 400) + "\n  but read " + y.substr(0, 400);
  }
  return "";
}

// JackcessAppend compiled once a process, into a folder of the process's own:
// the tests run as processes side by side, and one must never load a class
// file that another is writing.
std::string JavaClassFolder() {
  static const TempFolder classes;
  static const std::string folder = [] {
    CommandResult r =
        RunCommand("javac -cp " + Quote(JackcessJar()) + " -d " + Quote(classes.path().string()) +
                   " " + Quote(KELVRA_TEST_SOURCE_DIR "/JackcessAppend.java") + " " +
                   Quote(KELVRA_TEST_SOURCE_DIR "/JackcessSetProperty.java"));
    // A failed compile is remembered as an empty path, so later calls in this process report it
    // without running javac again.
    return r.status == 0 ? classes.path().string() : std::string();
  }();
  return folder;
}

// libmdb reads NOT NULL and DEFAULT from the column properties.
void ExpectColumnProperties(const WriterCase& c, const std::string& schema) {
  for (const Table& t : c.schema.tables) {
    for (const Column& column : t.columns) {
      if (!column.required && column.defaultValue.empty()) continue;
      const std::size_t at = schema.find("\"" + Lower(column.name) + "\"");
      // A failed ASSERT leaves this function only; CheckWrittenFile goes on with its next check.
      ASSERT_NE(at, std::string::npos) << column.name;
      // On a last line without a line end, find gives npos and the count still reaches past the
      // end, so substr takes all that is left.
      const std::string line = schema.substr(at, schema.find('\n', at) - at);
      if (column.required) {
        EXPECT_NE(line.find("NOT NULL"), std::string::npos) << line;
      }
      if (!column.defaultValue.empty()) {
        // Only the word is looked for here. The default's own text is compared through
        // DescribeColumn.
        EXPECT_NE(line.find("DEFAULT"), std::string::npos) << line;
      }
    }
  }
}

// Each query's SQL as Jackcess rebuilds it from the query rows must mean
// what the query's own SQL means: both parse to the same syntax tree.
std::string CompareQueries(const Schema& expected, const Schema& actual) {
  for (const Query& q : expected.queries) {
    const auto read = std::find_if(actual.queries.begin(), actual.queries.end(),
                                   [&](const Query& a) { return a.name == q.name; });
    if (read == actual.queries.end()) return "query " + q.name + " was not read back";
    if (read->kind != q.kind) return "query " + q.name + " was read back as another kind";
    // These two kinds never reach the parser: their SQL must come back character for character.
    if (q.kind == QueryKind::passThrough || q.kind == QueryKind::dataDefinition) {
      if (read->sql != q.sql) return "query " + q.name + " read back as " + read->sql;
      continue;
    }
    auto tree = [](const std::string& sql) {
      engine::Result<engine::ast::Statement> parsed = engine::sql::ParseStatement(sql);
      // SQL that fails to parse becomes a text of its own, so it can't equal a printed tree, and
      // two such texts match only when their SQL is identical.
      return parsed.ok() ? engine::ast::PrintStatement(*parsed) : "does not parse: " + sql;
    };
    if (tree(q.sql) != tree(read->sql)) {
      return "query " + q.name + ": expected " + tree(q.sql) + "\n  but read " + tree(read->sql);
    }
  }
  return "";
}

}  // namespace

std::string CompareDatabases(const WriterCase& expected, const WriterCase& actual) {
  std::vector<std::string> a, b;
  for (const Table& t : expected.schema.tables) a.push_back(Lower(t.name));
  for (const Table& t : actual.schema.tables) b.push_back(Lower(t.name));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::string difference = Compare(a, b, "tables");
  // Past this point both sides hold the same table names, so the search below finds a partner for
  // each expected table.
  if (!difference.empty()) return difference;
  for (std::size_t i = 0; i < expected.schema.tables.size(); ++i) {
    const Table& t = expected.schema.tables[i];
    for (std::size_t j = 0; j < actual.schema.tables.size(); ++j) {
      if (Lower(actual.schema.tables[j].name) != Lower(t.name)) continue;
      // Rows are compared only once the structure agrees. They are found by the table's index, so
      // rows must run parallel to schema.tables.
      difference = Compare(Described(t), Described(actual.schema.tables[j]), "table " + t.name);
      if (difference.empty())
        difference =
            Compare(RenderRows(expected.rows[i]), RenderRows(actual.rows[j]), "rows of " + t.name);
      if (!difference.empty()) return difference;
    }
  }
  a.clear();
  b.clear();
  // Unlike table names, the names within relations are compared with their case.
  for (const Relation& r : expected.schema.relations) a.push_back(DescribeRelation(r));
  for (const Relation& r : actual.schema.relations) b.push_back(DescribeRelation(r));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return Compare(a, b, "relations");
}

std::string RunJackcessProgram(const std::string& program, const std::string& arguments) {
  const std::string classes = JavaClassFolder();
  // Both Java programs are compiled in one command, so an error in either source stops every call
  // here.
  if (classes.empty()) return program + ".java does not compile (is a JDK installed?)";
  const std::string classPath =
      JackcessJar() +
      ":/usr/share/java/commons-lang3.jar:/usr/share/java/commons-logging.jar:" + classes;
  CommandResult r = RunCommand("java -cp " + Quote(classPath) + " " + program + " " + arguments);
  return r.status == 0 ? "" : r.output;
}

std::string ChangeThroughJackcess(const std::string& file, const std::string& workFolder) {
  (void)workFolder;
  return RunJackcessProgram("JackcessAppend", Quote(file));
}

void CheckWrittenFile(const WriterCase& c, const std::string& folder) {
  const std::string file = folder + "/" + c.name + ".mdb";
  VectorRowSource source(c.schema, c.rows);
  engine::Status written = WriteJet4File(c.schema, source, file);
  ASSERT_TRUE(written.ok()) << written.description();
  // The write above is tested even without jetcheck; everything below depends on it.
  KELVRA_SKIP_IF(JetcheckMissing());

  EXPECT_EQ(JetcheckProblems(file), "");
  engine::Result<DumpDatabase> read = ReadDump(JetcheckDump(file, true, true));
  ASSERT_TRUE(read.ok()) << read.status().description();
  WriterCase back{c.name, read->schema, read->rows};
  EXPECT_EQ(CompareDatabases(c, back), "");
  // CompareDatabases leaves queries out, so they need this check of their own.
  EXPECT_EQ(CompareQueries(c.schema, back.schema), "");

  // The other readers must read it as they read the same data written by Jackcess.
  const std::string dump = folder + "/" + c.name + ".dump";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // dump before jetcheck reads it below.
  std::ofstream(dump) << JetcheckDump(file, false);
  const std::string jackcess = folder + "/" + c.name + "-jackcess.mdb";
  CommandResult created =
      RunCommand(Quote(JetcheckPath()) + " create " + Quote(jackcess) + " " + Quote(dump));
  ASSERT_EQ(created.status, 0) << created.output;
  if (HaveMdbTools()) {
    EXPECT_EQ(FirstDifference(MdbToolsView(jackcess), MdbToolsView(file)), "") << "libmdb's tools";
    ExpectColumnProperties(c, MdbSchemaWithConstraints(file));
  }
  if (!MdbReaderModules().empty()) {
    EXPECT_EQ(FirstDifference(MdbReaderView(jackcess), MdbReaderView(file)), "") << "mdb-reader";
  }

  const std::string changed = folder + "/" + c.name + "-changed.mdb";
  // The change is made to a copy, leaving the written file as it was. copy_file fails when the
  // target exists, so a folder can't be reused for the same case name.
  std::filesystem::copy_file(file, changed);
  EXPECT_EQ(ChangeThroughJackcess(changed, folder), "");
  EXPECT_EQ(JetcheckProblems(changed), "");
}

}  // namespace kelvra_test
