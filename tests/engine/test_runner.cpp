// The runner of the engine's .test files: a small sqllogictest-like dialect.
//
//   test_runner FILE.test
//
// Each file runs against one fresh database in a temporary folder, through
// the engine interface (CDaoDatabase, CDaoRecordset) as the program uses it.
// Records are separated by blank lines; a line beginning with # between
// records is a comment (inside a record it is SQL: #1/15/2000# is a date).
//
//   statement ok                     the SQL on the following lines succeeds
//   statement error DESCRIPTION      it fails with exactly that description
//   query                            the SQL, a line ----, then the listing as
//                                    the program prints it: the field names
//                                    joined by ", ", the dash line, one line
//                                    per record ("<empty>" for an empty line)
//   query error DESCRIPTION          opening the query fails so
//   reopen                           closes the database and opens it again
//
// The SQL of a record may span lines; they are joined with one blank, as the
// script's statement buffer joins them. CREATE VIEW name AS query and DROP
// VIEW name go through CDaoQueryDef and DeleteQueryDef, as the program sends
// them. After every statement, failed or not, the catalog that the engine
// keeps in memory must be the catalog that the file holds. Every failure is
// reported as FILE:LINE with the expected and the actual text; the exit
// status is 1 when any record failed.
#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "db/dao_database.h"
#include "db/dao_exception.h"
#include "db/dao_query_def.h"
#include "db/dao_recordset.h"
#include "statements/field_value_format.h"
#include "support/catalog_text.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

using kelvra_test::kLocale;

struct Record {
  int line = 0;  // of the record's first line
  std::string command;
  std::string sql;
  std::vector<std::string> expected;  // query: the listing lines
};

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

std::vector<Record> ReadRecords(std::istream& in) {
  std::vector<Record> records;
  std::optional<Record> current;
  bool inListing = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = TrimRight(line);
    if (line.empty()) {
      if (current) records.push_back(std::move(*current));
      current.reset();
      inListing = false;
      continue;
    }
    if (!current) {
      if (line[0] == '#') continue;
      current = Record{number, line, {}, {}};
      continue;
    }
    if (inListing) {
      current->expected.push_back(line == "<empty>" ? "" : line);
    } else if (line == "----") {
      inListing = true;
    } else {
      if (!current->sql.empty()) current->sql += ' ';
      current->sql += line;
    }
  }
  if (current) records.push_back(std::move(*current));
  return records;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += "    " + line + "\n";
  return joined.empty() ? "    (nothing)\n" : joined;
}

// The listing of a query as the program prints it.
std::vector<std::string> List(CDaoDatabase& database, const std::string& sql) {
  CDaoRecordset records(&database);
  records.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, 0);
  std::vector<std::string> lines;
  std::string header;
  const int count = records.GetFieldCount();
  for (int i = 0; i < count; ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info, AFX_DAO_PRIMARY_INFO);
    if (i != 0) header += ", ";
    header += info.m_strName;
  }
  lines.push_back(header);
  lines.push_back(std::string(header.size(), '-'));
  while (!records.IsEOF()) {
    std::string line;
    for (int j = 0; j < count; ++j) {
      if (j != 0) line += ", ";
      line += FormatFieldValue(records.GetFieldValue(j));
    }
    lines.push_back(line);
    records.MoveNext();
  }
  records.Close();
  return lines;
}

// CREATE VIEW name AS query: the name and the query text, as the program cuts them.
bool SplitCreateView(const std::string& sql, std::string& name, std::string& query) {
  std::string upper = sql;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!StartsWith(upper, "CREATE VIEW ")) return false;
  std::size_t nameEnd = sql.find(' ', 12);
  if (nameEnd == std::string::npos) return false;
  name = sql.substr(12, nameEnd - 12);
  std::size_t as = upper.find("AS", nameEnd);
  if (as == std::string::npos) return false;
  query = as + 3 <= sql.size() ? sql.substr(as + 3) : "";
  return true;
}

bool SplitDropView(const std::string& sql, std::string& name) {
  std::string upper = sql;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!StartsWith(upper, "DROP VIEW ")) return false;
  name = sql.substr(10);
  return true;
}

void RunStatement(CDaoDatabase& database, const std::string& sql) {
  std::string name, query;
  if (SplitCreateView(sql, name, query)) {
    CDaoQueryDef definition(&database);
    definition.Create(name, query);
    definition.Append();
  } else if (SplitDropView(sql, name)) {
    database.DeleteQueryDef(name);
  } else {
    database.Execute(sql, dbFailOnError);
  }
}

class Runner {
 public:
  Runner(std::string file, std::string databasePath)
      : file_(std::move(file)), databasePath_(std::move(databasePath)) {}

  bool Start() {
    try {
      database_.Create(databasePath_, kLocale);
      return true;
    } catch (const CDaoException& e) {
      std::cout << file_ << ": cannot create the database: " << e.m_pErrorInfo->m_strDescription
                << "\n";
      return false;
    }
  }

  void Run(const Record& record) {
    if (record.command == "reopen") return Reopen(record);
    if (record.command == "statement ok") {
      Expect(record, "ok", Statement(record));
      return ExpectCatalogAsInFile(record);
    }
    if (StartsWith(record.command, "statement error ")) {
      Expect(record, "error " + record.command.substr(16), Statement(record));
      return ExpectCatalogAsInFile(record);
    }
    if (record.command == "query") return Query(record);
    if (StartsWith(record.command, "query error ")) {
      std::string actual = "ok";
      try {
        (void)List(database_, record.sql);
      } catch (const CDaoException& e) {
        actual = "error " + e.m_pErrorInfo->m_strDescription;
      } catch (const std::exception& e) {
        actual = std::string("an exception: ") + e.what();
      }
      return Expect(record, "error " + record.command.substr(12), actual);
    }
    Fail(record, "an unknown record '" + record.command + "'");
  }

  int failures() const { return failures_; }

 private:
  std::string Statement(const Record& record) {
    try {
      RunStatement(database_, record.sql);
      return "ok";
    } catch (const CDaoException& e) {
      return "error " + e.m_pErrorInfo->m_strDescription;
    } catch (const std::exception& e) {
      return std::string("an exception: ") + e.what();
    }
  }

  void Query(const Record& record) {
    std::vector<std::string> actual;
    try {
      actual = List(database_, record.sql);
    } catch (const CDaoException& e) {
      actual = {"error " + e.m_pErrorInfo->m_strDescription};
    } catch (const std::exception& e) {
      actual = {std::string("an exception: ") + e.what()};
    }
    // The .test file cannot keep trailing blanks (a line ending in a Null
    // item), so both sides are compared without them.
    for (std::string& line : actual) line = TrimRight(line);
    if (actual != record.expected) {
      Fail(record, "expected:\n" + Join(record.expected) + "  actual:\n" + Join(actual));
    }
  }

  void Reopen(const Record& record) {
    try {
      database_.Close();
      database_.Open(databasePath_);
    } catch (const CDaoException& e) {
      Fail(record, "reopening failed: " + e.m_pErrorInfo->m_strDescription);
    }
  }

  // Schema statements change the catalog in memory as they change the file;
  // a failed statement has the catalog read again.
  void ExpectCatalogAsInFile(const Record& record) {
    engine::Database& engine = database_.engine();
    const std::string inFile = kelvra_test::DescribeCatalogInFile(engine.connection());
    Expect(
        record, "the catalog in memory as in the file:\n" + inFile,
        "the catalog in memory as in the file:\n" + kelvra_test::DescribeCatalog(engine.catalog()));
  }

  void Expect(const Record& record, const std::string& expected, const std::string& actual) {
    if (expected != actual) {
      Fail(record, "expected:\n    " + expected + "\n  actual:\n    " + actual + "\n");
    }
  }

  void Fail(const Record& record, const std::string& what) {
    ++failures_;
    std::cout << file_ << ":" << record.line << ": " << record.sql << "\n  " << what << "\n";
  }

  std::string file_;
  std::string databasePath_;
  CDaoDatabase database_;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cout << "usage: test_runner FILE.test\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file);
  if (!in) {
    std::cout << file << ": cannot be read\n";
    return 2;
  }
  std::vector<Record> records = ReadRecords(in);

  int failures = 1;
  try {
    const kelvra_test::TempFolder folder;
    Runner runner(file, folder.File("test.mdb"));
    if (runner.Start()) {
      for (const Record& record : records) runner.Run(record);
      failures = runner.failures();
    }
  } catch (const std::exception& error) {
    std::cout << file << ": " << error.what() << "\n";
    return 2;
  }
  if (failures != 0) {
    std::cout << file << ": " << failures << " of " << records.size() << " records failed\n";
    return 1;
  }
  return 0;
}
