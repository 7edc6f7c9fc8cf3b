// The Jet 4 writer on generated cases: each written file passes jetcheck's
// check and reads back, through every reader the machine has, as what was
// written; and a write that the format cannot take fails with its reason
// and leaves the previous file as it was.
#include "engine/genuine/writer/jet4_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>

#include "dump_reader.h"
#include "engine/genuine/writer/byte_buffer.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "written_file_check.h"

namespace kelvra_test {
namespace {

using namespace engine::genuine;
using engine::JetType;
using engine::Value;
using engine::genuine::writer::WriteJet4File;

TEST(Jet4Writer, EveryTypeWithEdgeValues) {
  TempFolder folder;
  CheckWrittenFile(EveryTypeCase(), folder.path().string());
}

TEST(Jet4Writer, IndexesOfEveryKeyKind) {
  TempFolder folder;
  CheckWrittenFile(IndexCase(), folder.path().string());
}

TEST(Jet4Writer, RelationsWithCascades) {
  TempFolder folder;
  CheckWrittenFile(RelationCase(), folder.path().string());
}

TEST(Jet4Writer, SavedQueriesOfEveryKind) {
  TempFolder folder;
  CheckWrittenFile(QueryCase(), folder.path().string());
}

TEST(Jet4Writer, DefinitionSpanningPages) {
  TempFolder folder;
  CheckWrittenFile(WideCase(), folder.path().string());
}

TEST(Jet4Writer, HundredThousandRecordsWithSeveralIndexLevels) {
  TempFolder folder;
  CheckWrittenFile(LargeCase(100000), folder.path().string());
}

// The table definition records the last COUNTER number handed out (Access
// hands out the next one): never below a number the rows hold, whatever the
// schema says, so that no number is handed out twice.
TEST(Jet4Writer, LastCounterNumberCoversTheRows) {
  WriterCase w;
  Table t;
  t.name = "T";
  t.columns = {MakeColumn("Id", JetType::jetLong)};
  t.columns[0].counter = true;
  t.nextCounter = 1;
  w.schema.tables = {t};
  w.rows = {{{Value::Long(5)}, {Value::Long(9)}, {Value::Long(7)}}};
  TempFolder folder;
  const std::string file = folder.File("t.mdb");
  VectorRowSource source(w.schema, w.rows);
  ASSERT_TRUE(WriteJet4File(w.schema, source, file).ok());
  // The user table's definition: the first page of kind 2 whose table kind
  // is 'N' (the template's MSysAccessObjects, further on, is one too).
  const std::string bytes = ReadBytes(file);
  std::optional<std::uint32_t> last;
  for (std::size_t page = 0; page + 4096 <= bytes.size(); page += 4096) {
    if (bytes[page] == 0x02 && bytes[page + 40] == 0x4E) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + page);
      last = engine::genuine::GetU32(p, 4096, 20);
      break;
    }
  }
  EXPECT_EQ(last, 9u);
}

// A schema or a value the format cannot take fails before the target is
// touched, and the description names what and why.
TEST(Jet4Writer, RefusalsLeaveThePreviousFile) {
  struct Case {
    const char* what;
    std::function<void(WriterCase&)> spoil;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"text too long", [](WriterCase& w) { w.rows[0][0][1] = Value::Text(std::string(41, 'x')); },
       "The value of field 'Name' of table 'T' cannot be written: the text is longer than the "
       "field's 40 characters."},
      {"byte out of range", [](WriterCase& w) { w.rows[0][0][2] = Value::Long(300); },
       "The value of field 'Small' of table 'T' cannot be written: 300 is out of its range."},
      {"Null in a required field", [](WriterCase& w) { w.rows[0][0][0] = Value::Null(); },
       "The value of field 'Id' of table 'T' cannot be written: the field is required and the "
       "value is Null."},
      {"duplicate key", [](WriterCase& w) { w.rows[0].push_back(w.rows[0][0]); },
       "The unique index 'PrimaryKey' of table 'T' holds one key twice; the file is not written."},
      {"name too long",
       [](WriterCase& w) { w.schema.tables[0].columns[1].name = std::string(65, 'n'); },
       "The field name '" + std::string(65, 'n') +
           "' of table 'T' cannot be written: a Jet 4 name has 1 to 64 characters."},
      {"two fields of one name in other cases",
       [](WriterCase& w) {
         w.schema.tables[0].columns[1].name = "Äpfel";
         w.schema.tables[0].columns[2].name = "äpfel";
       },
       "The table 'T' has two fields named 'äpfel'."},
      {"query named as a table",
       [](WriterCase& w) {
         Query q;
         q.name = "t";
         q.sql = "SELECT * FROM T";
         w.schema.queries = {q};
       },
       "The saved query 't' cannot be written: a table or query of that name comes first."},
      {"query that does not parse",
       [](WriterCase& w) {
         Query q;
         q.name = "Broken";
         q.sql = "SELECT FROM WHERE";
         w.schema.queries = {q};
       },
       ""},
      {"object not carried",
       [](WriterCase& w) {
         w.schema.otherObjects = {{"Main Menu", "a form"}};
       },
       "The database cannot be written as a Jet 4 file: it holds 'Main Menu' (a form), which the "
       "writer cannot carry."},
      {"field not read",
       [](WriterCase& w) { w.schema.tables[0].columns[1].notRead = "an attachment field"; },
       "The database cannot be written as a Jet 4 file: it holds the field 'Name' of table 'T' "
       "(an attachment field), which the writer cannot carry."},
      {"calculated field", [](WriterCase& w) { w.schema.tables[0].columns[1].calculated = true; },
       "The database cannot be written as a Jet 4 file: it holds the field 'Name' of table 'T' "
       "(a calculated field), which the writer cannot carry."},
      {"index on a LONGBINARY field",
       [](WriterCase& w) {
         w.schema.tables[0].columns.push_back(MakeColumn("Picture", JetType::jetLongBinary));
         w.schema.tables[0].indexes.push_back(w.schema.tables[0].indexes[0]);
         w.schema.tables[0].indexes[1].name = "ByPicture";
         w.schema.tables[0].indexes[1].primary = false;
         w.schema.tables[0].indexes[1].columns = {{"Picture", false}};
         w.rows[0][0].push_back(Value::LongBinary({1, 2, 3}));
       },
       "The index 'ByPicture' of table 'T' cannot be written: Jet 4 indexes no LONGBINARY field."},
      {"database password", [](WriterCase& w) { w.schema.hasPassword = true; },
       "The database cannot be written as a Jet 4 file: it holds a database password, which the "
       "writer cannot carry."},
      {"decimal too precise", [](WriterCase& w) { w.rows[0][0][3] = Value::Text("1.234"); },
       "The value of field 'Price' of table 'T' cannot be written: '1.234' is no DECIMAL(8, 2) "
       "value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriterCase w;
    Table t;
    t.name = "T";
    t.columns = {MakeColumn("Id", JetType::jetLong), MakeColumn("Name", JetType::jetText, 40),
                 MakeColumn("Small", JetType::jetByte), MakeColumn("Price", JetType::jetText)};
    t.columns[0].required = true;
    t.columns[3].decimal = true;
    t.columns[3].precision = 8;
    t.columns[3].scale = 2;
    Index pk;
    pk.name = "PrimaryKey";
    pk.primary = pk.unique = pk.required = true;
    pk.columns = {{"Id", false}};
    t.indexes = {pk};
    w.schema.tables = {t};
    w.rows = {{{Value::Long(1), Value::Text("one"), Value::Byte(1), Value::Text("1.50")}}};
    c.spoil(w);
    TempFolder folder;
    const std::string target = folder.Write("previous.mdb", "the previous file");
    VectorRowSource source(w.schema, w.rows);
    const engine::Status status = WriteJet4File(w.schema, source, target);
    ASSERT_FALSE(status.ok());
    if (!c.description.empty()) {
      EXPECT_EQ(status.description(), c.description);
    } else {
      EXPECT_NE(status.description().find("The saved query 'Broken' cannot be written into the "
                                          "Jet 4 file: its SQL does not parse"),
                std::string::npos)
          << status.description();
    }
    EXPECT_EQ(ReadBytes(target), "the previous file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a draft was left behind";
  }
}

}  // namespace
}  // namespace kelvra_test
