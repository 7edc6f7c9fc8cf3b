// A table's design as JSON in its MSysObjects row: written and read back
// whole, read as SQLite's JSON reads it (the views of the catalog tables),
// and every damaged text refused with the table's name.
#include "engine/catalog/design_json.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/catalog/json_value.h"

namespace engine::catalog {
namespace {

Table TrickyTable() {
  Table table;
  table.name = "Odd";
  Column id;
  id.name = "Id";
  id.sqliteName = "Id";
  id.type = JetType::jetLong;
  id.counter = true;
  id.notNull = true;
  Column text;
  text.name = "Quote's \"Mark\" \\ é";
  text.sqliteName = "Quote's \"Mark\" \\ é";
  text.type = JetType::jetText;
  text.size = 10;
  text.defaultValue = "\"a\tb\nc\x01\" & '\\'";
  Column amount;
  amount.name = "Amount";
  amount.sqliteName = "Amount";
  amount.type = JetType::jetDecimal;
  amount.precision = 12;
  amount.scale = 3;
  table.columns = {id, text, amount};
  Index key;
  key.name = "pk";
  key.sqliteName = "Odd.pk";
  key.primary = key.unique = true;
  key.columns = {{"Id", false}, {text.name, true}};
  Index loose;
  loose.name = "loose";
  loose.sqliteName = "Odd.loose";
  loose.ignoreNulls = loose.disallowNull = loose.foreign = true;
  loose.columns = {{"Amount", false}};
  table.indexes = {key, loose};
  table.checks = {{"Positive", "Amount > 0 AND [Quote's \"Mark\"] <> '\\'"}};
  return table;
}

TEST(DesignJsonTest, ADesignReadsBackWhole) {
  const Table table = TrickyTable();
  const std::string json = DesignJson(table);
  Table read;
  read.name = table.name;
  ASSERT_TRUE(ReadDesignJson(json, read).ok());
  EXPECT_EQ(DesignJson(read), json);
  ASSERT_EQ(read.columns.size(), 3u);
  EXPECT_EQ(read.columns[1].name, table.columns[1].name);
  EXPECT_EQ(read.columns[1].defaultValue, table.columns[1].defaultValue);
  EXPECT_EQ(read.columns[2].type, JetType::jetDecimal);
  EXPECT_EQ(read.columns[2].precision, 12);
  EXPECT_TRUE(read.indexes[1].ignoreNulls && read.indexes[1].foreign);
  EXPECT_TRUE(read.indexes[0].columns[1].descending);
  EXPECT_EQ(read.checks[0].sql, table.checks[0].sql);
}

// The views read the design with SQLite's JSON: the same texts.
TEST(DesignJsonTest, SqliteReadsTheSameTexts) {
  const Table table = TrickyTable();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT json_valid(?1), ?1 ->> '$.Columns[1][0]', "
                               "?1 ->> '$.Columns[1][8]', ?1 ->> '$.Checks[0][1]'",
                               -1, &statement, nullptr),
            SQLITE_OK);
  const std::string json = DesignJson(table);
  sqlite3_bind_text(statement, 1, json.data(), static_cast<int>(json.size()), SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  auto text = [&](int i) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
  };
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  EXPECT_EQ(text(1), table.columns[1].name);
  EXPECT_EQ(text(2), table.columns[1].defaultValue);
  EXPECT_EQ(text(3), table.checks[0].sql);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(DesignJsonTest, ADamagedDesignIsRefusedNamingItsTable) {
  const std::string unreadable =
      "The catalog describes table 'T' in a form this program cannot read.";
  const std::string empty = R"("Indexes":[],"Checks":[])";
  struct Case {
    std::string json;
    std::string description;
  } cases[] = {
      {"", unreadable},
      {"not json", unreadable},
      {"[]", unreadable},
      {R"({"Columns":[]})", unreadable},
      {R"({"Columns":[],"Indexes":[],"Checks":[]} x)", unreadable},
      {R"({"Columns":[["a","a","LONG",0,0,0,0,0]],)" + empty + "}", unreadable},
      {R"({"Columns":[["a","a","LONG","0",0,0,0,0,null]],)" + empty + "}", unreadable},
      {R"({"Columns":[["a","a","LONG",0.5,0,0,0,0,null]],)" + empty + "}", unreadable},
      {R"({"Columns":[["a","a","LONG",99999999999999999999,0,0,0,0,null]],)" + empty + "}",
       unreadable},
      {R"({"Columns":[["a\u12","a","LONG",0,0,0,0,0,null]],)" + empty + "}", unreadable},
      {R"({"Columns":[["a\ud800","a","LONG",0,0,0,0,0,null]],)" + empty + "}", unreadable},
      {R"({"Columns":[["a","a","LONG",0,0,0,0,0,null]],"Indexes":[["x","x",0,0,0,0,0,[[1,0]]]],"Checks":[]})",
       unreadable},
      {std::string(100000, '['), unreadable},
      {R"({"Columns":[["a","a","NUMBERISH",0,0,0,0,0,null]],)" + empty + "}",
       "The catalog holds an unknown type 'NUMBERISH' for field 'a' of table 'T'; the file is "
       "damaged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 80));
    Table table;
    table.name = "T";
    EXPECT_EQ(ReadDesignJson(c.json, table).description(), c.description);
  }
}

TEST(JsonValueTest, EscapesAndNumbers) {
  auto value =
      ParseJson(R"( [ "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", -9223372036854775808, true, null ] )");
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(value->items.size(), 4u);
  EXPECT_EQ(value->items[0].text, "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(value->items[1].integer, INT64_MIN);
  EXPECT_EQ(value->items[2].kind, JsonValue::Kind::boolean);
  EXPECT_EQ(value->items[3].kind, JsonValue::Kind::null);
  EXPECT_FALSE(ParseJson("9223372036854775808").has_value());
  EXPECT_FALSE(ParseJson("\"a\nb\"").has_value());  // a control character unescaped
  EXPECT_FALSE(ParseJson("[1,]").has_value());
  EXPECT_FALSE(ParseJson("{\"a\" 1}").has_value());
}

}  // namespace
}  // namespace engine::catalog
