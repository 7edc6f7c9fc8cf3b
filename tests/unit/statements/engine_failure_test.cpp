// What the handlers and the runner report when an engine call fails with
// something other than a CDaoException: each its own text from the
// catalogue (the exception's own words never show), the statement fails,
// and nothing after the failed call reaches the engine: no reopening, no
// confirmation. A hook on the engine interface records the calls and throws
// in the engine's place at the chosen one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/messages.h"
#include "script/script_interpreter.h"
#include "statements/statement_messages.h"
#include "support/temp_folder.h"

namespace {

namespace msg = statement_messages;

// Stands in for the engine at one call: the `nth` call that reads `failing`
// ("CDaoDatabase::Execute(CREATE TABLE t (a LONG))") throws instead of
// reaching the engine. Records the calls that follow it.
class FailingEngine {
 public:
  FailingEngine(std::string failing, int nth) : failing_(std::move(failing)), left_(nth) {}

  EngineCallHook Hook() {
    return [this](std::string_view call, std::string_view argument) {
      std::string text = std::string(call) + "(" + std::string(argument) + ")";
      if (failed) {
        callsAfterFailure += text + "\n";
      } else if (text == failing_ && --left_ == 0) {
        failed = true;
        throw std::runtime_error("the fake engine failed");
      }
    };
  }

  bool failed = false;
  std::string callsAfterFailure;

 private:
  std::string failing_;
  int left_;
};

class EngineFailureTest : public ::testing::Test {
 protected:
  // Makes the database anew with `setup`, statements that must succeed.
  void MakeDatabase(const std::string& setup) {
    ScriptInterpreter interpreter;
    ASSERT_EQ(interpreter.Run(DatabasePath(), folder.Write("setup.sql", setup), Recorder(), true,
                              false, false),
              0)
        << messages;
    messages.clear();
  }

  // Runs `script` verbosely with the engine failing at the nth `failing`
  // call; answers Run's result.
  int RunFailing(const std::string& script, FailingEngine& engine, bool create = false) {
    ScriptInterpreter interpreter;
    interpreter.database.SetEngineCallHook(engine.Hook());
    return interpreter.Run(DatabasePath(), folder.Write("script.sql", script), Recorder(), create,
                           true, false);
  }

  std::string DatabasePath() const { return folder.File("test.mdb"); }

  MessageSink Recorder() {
    return [this](int line, const char* text, MessageKind kind) {
      messages += std::to_string(kind) + ":" + std::to_string(line) + ":" + text + "\n";
    };
  }

  kelvra_test::TempFolder folder;
  std::string messages;
};

constexpr const char* kTable = "CREATE TABLE t (a LONG);\n";

TEST_F(EngineFailureTest, EachHandlerReportsItsOwnText) {
  struct Case {
    std::string setup;
    std::string statement;
    std::string failingCall;
    std::string message;
  };
  const std::string table = kTable;
  const Case cases[] = {
      {"", "CREATE TABLE t (a LONG)", "CDaoDatabase::Execute(CREATE TABLE t (a LONG))",
       msg::ErrorCreatingTable("t")},
      {table, "CREATE INDEX ix ON t (a)", "CDaoDatabase::Execute(CREATE INDEX ix ON t (a))",
       msg::ErrorCreatingIndex("ix")},
      {table, "CREATE VIEW v AS SELECT a FROM t", "CDaoQueryDef::Append(v)",
       msg::ErrorCreatingView("v")},
      {table, "DROP TABLE t", "CDaoDatabase::Execute(DROP TABLE t)",
       msg::errorDroppingTableOrIndex},
      {table + "CREATE INDEX ix ON t (a);\n", "DROP INDEX ix ON t",
       "CDaoDatabase::Execute(DROP INDEX ix ON t)", msg::errorDroppingTableOrIndex},
      {table + "CREATE VIEW v AS SELECT a FROM t;\n", "DROP VIEW v",
       "CDaoDatabase::DeleteQueryDef(v)", msg::ErrorDroppingView("v")},
      {table, "INSERT INTO t VALUES (1)", "CDaoDatabase::Execute(INSERT INTO t VALUES (1))",
       msg::ErrorInsertingInto("t")},
      {table, "DELETE FROM t", "CDaoDatabase::Execute(DELETE FROM t)", msg::ErrorDeletingFrom("t")},
      {table, "UPDATE t SET a = 2", "CDaoDatabase::Execute(UPDATE t SET a = 2)",
       msg::ErrorUpdatingTable("t")},
      {table, "SELECT a FROM t", "CDaoRecordset::Open(SELECT a FROM t)", msg::errorExecutingSelect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    MakeDatabase(c.setup);
    FailingEngine engine(c.failingCall, 1);
    EXPECT_EQ(RunFailing(c.statement + ";\n", engine), 1);
    EXPECT_TRUE(engine.failed);
    EXPECT_EQ(messages, "4:1:" + c.message + "\n");
    EXPECT_EQ(engine.callsAfterFailure, "");
  }
}

// A statement whose head the last one's check covers still names its table.
TEST_F(EngineFailureTest, AnInsertOfACheckedHeadNamesItsTable) {
  MakeDatabase("CREATE TABLE t (a LONG);\nCREATE TABLE u (a LONG);\n");
  FailingEngine engine("CDaoDatabase::Execute(INSERT INTO t VALUES (2))", 1);
  EXPECT_EQ(RunFailing(
                "INSERT INTO u VALUES (1);\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n",
                engine),
            1);
  EXPECT_TRUE(engine.failed);
  EXPECT_EQ(messages, "1:1:" + msg::RecordsInserted(1, "u") +
                          "\n1:2:" + msg::RecordsInserted(1, "t") +
                          "\n4:3:" + msg::ErrorInsertingInto("t") + "\n");
}

// Lines of the listing already sent stay; no closing empty line follows.
TEST_F(EngineFailureTest, SelectFailsAtAnyRecordsetCallWithItsOwnText) {
  MakeDatabase(
      "CREATE TABLE t (a LONG, b TEXT(5));\n"
      "INSERT INTO t VALUES (1, 'x');\n"
      "INSERT INTO t VALUES (2, 'y');\n");
  const std::string header = "2:0:a, b\n2:0:----\n";
  const std::string failure = "4:1:" + std::string(msg::errorExecutingSelect) + "\n";
  struct Case {
    const char* failingCall;
    int nth;
    std::string messages;
  } cases[] = {
      {"CDaoRecordset::Open(SELECT a, b FROM t)", 1, failure},
      {"CDaoRecordset::GetFieldCount()", 1, failure},
      {"CDaoRecordset::GetFieldInfo()", 2, failure},
      {"CDaoRecordset::IsEOF()", 1, header + failure},
      {"CDaoRecordset::GetFieldValue()", 3, header + "2:0:1, x\n" + failure},
      {"CDaoRecordset::MoveNext()", 2, header + "2:0:1, x\n2:0:2, y\n" + failure},
      {"CDaoRecordset::Close()", 1, header + "2:0:1, x\n2:0:2, y\n" + failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failingCall) + " #" + std::to_string(c.nth));
    messages.clear();
    FailingEngine engine(c.failingCall, c.nth);
    EXPECT_EQ(RunFailing("SELECT a, b FROM t;\n", engine), 1);
    EXPECT_TRUE(engine.failed);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(engine.callsAfterFailure, "");
  }
}

TEST_F(EngineFailureTest, OpeningAndReopeningReportTheRunnersOwnTexts) {
  const std::string cantOpen = "5:0:" + messages::CantOpenDatabaseFile(DatabasePath()) + "\n";
  {
    SCOPED_TRACE("create");
    FailingEngine engine("CDaoDatabase::Create(" + DatabasePath() + ")", 1);
    EXPECT_EQ(RunFailing(kTable, engine, true), -1);
    EXPECT_EQ(messages, cantOpen);
    EXPECT_EQ(engine.callsAfterFailure, "");
  }
  MakeDatabase("");
  {
    SCOPED_TRACE("open");
    FailingEngine engine("CDaoDatabase::Open(" + DatabasePath() + ")", 1);
    EXPECT_EQ(RunFailing(kTable, engine), -1);
    EXPECT_EQ(messages, cantOpen);
    EXPECT_EQ(engine.callsAfterFailure, "");
  }
  {
    // The statement itself succeeded, so it is not failed by the reopening.
    SCOPED_TRACE("reopen");
    messages.clear();
    FailingEngine engine("CDaoDatabase::Reopen(" + DatabasePath() + ")", 1);
    EXPECT_EQ(RunFailing(kTable, engine), 0);
    EXPECT_EQ(messages, "5:0:" + std::string(messages::kCantReopenDatabase) +
                            "\n1:1:" + msg::TableCreated("t") + "\n");
  }
}

// A lookup that throws answers "does not exist" and reports nothing itself;
// INSERT INTO then fails with its own text (sent as msgInfo).
TEST_F(EngineFailureTest, ALookupThatThrowsAnswersDoesNotExist) {
  MakeDatabase(kTable);
  FailingEngine engine("TableExists(t)", 1);
  EXPECT_EQ(RunFailing("INSERT INTO t VALUES (1);\n", engine), 1);
  EXPECT_EQ(messages, "1:1:" + msg::TableDoesNotExist("t") + "\n");
  EXPECT_EQ(engine.callsAfterFailure, "");
}

}  // namespace
