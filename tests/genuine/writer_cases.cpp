/*
 * Builds, in memory, the schemas and rows that the Jet 4 writer is checked with. Each case
 * function fills tables with columns and indexes, copies them into the schema and adds one row
 * list for each table in the same order. The cells of a row are matched to columns by position
 * alone, so a column added or moved must be followed in the rows. The small helpers at the top
 * make values, columns and indexes with plain defaults that a case then adjusts. The queries case
 * starts from the relations case, and random data comes from generators with fixed seeds, so a
 * failure can be repeated.
 */
#include "writer_cases.h"

#include <cstdint>
#include <limits>
#include <random>

#include "engine/values/conversion.h"
#include "engine/values/ole_date.h"
#include "large_table.h"

namespace kelvra_test {
namespace {

using engine::JetType;
using engine::Value;
using namespace engine::genuine;

// The time is passed on as seconds of the day: 12:34:56 becomes 43200 + 2040 + 56 = 45296. No
// range is checked here, so callers must give a real calendar date.
Value Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return Value::DateTime(engine::JoinSerial(engine::DaysFromCivil(year, month, day),
                                            hour * 3600.0 + minute * 60.0 + second));
}

// The parse result is dereferenced at once, so the text must be a well-formed GUID, braces
// included as in the rows below.
Value Guid(const std::string& text) { return Value::Guid(*engine::ParseGuidText(text)); }

// A DECIMAL column is a text column with the decimal flag set, which is why its cells are given as
// Value::Text. The compression flag that MakeColumn sets for text is taken back here.
Column Decimal(const std::string& name, int precision, int scale) {
  Column c = MakeColumn(name, JetType::jetText);
  c.compressedUnicode = false;
  c.decimal = true;
  c.precision = precision;
  c.scale = scale;
  return c;
}

// In each IndexColumn the flag after the name is true for descending order. Unique, primary,
// required and ignore-nulls keep their defaults, and a case sets them on the result.
Index MakeIndex(const std::string& name, std::vector<IndexColumn> columns) {
  Index i;
  i.name = name;
  i.columns = std::move(columns);
  return i;
}

// Covers one ascending column; the two-column key in RelationCase sets the same three flags by
// hand.
Index PrimaryKey(const std::string& column) {
  Index i = MakeIndex("PrimaryKey", {{column, false}});
  i.primary = true;
  i.unique = true;
  i.required = true;
  return i;
}

// The standard fixes the output of mt19937, so a length and a seed stand for the same bytes on
// each run. Cells use different seeds, so that one cell's bytes written in place of another's
// would show.
Value::Bytes Pattern(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Value::Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(random() & 0xFF);
  return b;
}

// The count is of copies, not of bytes: 255 copies of "Ж" are 255 characters but 510 bytes of
// UTF-8.
std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Compression is switched on for TEXT and MEMO alone; a caller that wants plain two-byte text
// clears it afterwards. The size stays 0 unless given.
Column MakeColumn(const std::string& name, JetType type, int size) {
  Column c;
  c.name = name;
  c.type = type;
  c.size = size;
  c.compressedUnicode = type == JetType::jetText || type == JetType::jetMemo;
  return c;
}

// One table with a column for each kind of value and five rows. The order of the columns here is
// the order of the cells in each row below.
WriterCase EveryTypeCase() {
  WriterCase w;
  w.name = "every_type";
  Table t;
  t.name = "Every Type";
  t.columns = {MakeColumn("Id", JetType::jetLong),
               MakeColumn("Flag", JetType::jetBit),
               MakeColumn("Tiny", JetType::jetByte),
               MakeColumn("Small", JetType::jetShort),
               MakeColumn("Whole", JetType::jetLong),
               MakeColumn("Money", JetType::jetCurrency),
               MakeColumn("Single", JetType::jetSingle),
               MakeColumn("Double", JetType::jetDouble),
               MakeColumn("When", JetType::jetDateTime),
               MakeColumn("Text", JetType::jetText, 255),
               MakeColumn("Plain Text", JetType::jetText, 255),
               MakeColumn("Memo", JetType::jetMemo),
               MakeColumn("Bytes", JetType::jetBinary, 255),
               MakeColumn("Blob", JetType::jetLongBinary),
               MakeColumn("Guid", JetType::jetGuid),
               Decimal("Decimal", 28, 4),
               Decimal("Whole Decimal", 18, 0)};
  // These settings go by position: 0 is Id, 10 Plain Text, 1 Flag, 5 Money and 9 Text. A column
  // inserted before them would move the settings to the wrong fields.
  t.columns[0].counter = true;
  t.columns[10].compressedUnicode = false;
  t.columns[1].required = true;
  t.columns[5].defaultValue = "0";
  // The default is kept as an expression, so a text default carries its own quotes inside the
  // string.
  t.columns[9].defaultValue = "\"none\"";
  t.indexes = {PrimaryKey("Id")};
  const double kMaxDouble = std::numeric_limits<double>::max();
  // CURRENCY is a 64-bit count of ten-thousandths, so its limits are those of the integer; 35000
  // in the third row is 3.5.
  const auto kMaxUnits = std::numeric_limits<std::int64_t>::max();
  const auto kMinUnits = std::numeric_limits<std::int64_t>::min();
  // The first row holds low limits and empty values, the second high limits, full-length text and
  // long values that need many pages. The third has awkward ones such as negative zero and a time
  // on the day before the zero date, 1899-12-30. The fourth is Null except for Id and the required
  // Flag, and the fifth is ordinary mixed data. The second row's MEMO repeats 20 characters 52429
  // times, which makes 1048580, just over 2^20.
  w.rows.push_back({
      {Value::Long(1), Value::Bit(true), Value::Byte(0), Value::Short(-32768),
       Value::Long(std::numeric_limits<std::int32_t>::min()), Value::Currency(kMinUnits),
       Value::Single(-3.4028235e38f), Value::Double(-kMaxDouble), Date(100, 1, 1, 0, 0, 1),
       Value::Text(""), Value::Text(""), Value::Memo(""), Value::Binary({}), Value::LongBinary({}),
       Guid("{00000000-0000-0000-0000-000000000000}"), Value::Text("-9999999999999999999999.9999"),
       Value::Text("-999999999999999999")},
      {Value::Long(2), Value::Bit(false), Value::Byte(255), Value::Short(32767),
       Value::Long(std::numeric_limits<std::int32_t>::max()), Value::Currency(kMaxUnits),
       Value::Single(1.17549435e-38f), Value::Double(4.9e-324), Date(9999, 12, 31, 23, 59, 59),
       Value::Text(Repeat("x", 255)), Value::Text(Repeat("Ж", 255)),
       Value::Memo(Repeat("Zoë, Мир, ääkkösiä; ", 52429)), Value::Binary(Pattern(255, 1)),
       Value::LongBinary(Pattern(1000000, 2)), Guid("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
       Value::Text("999999999999999999999999.9999"), Value::Text("999999999999999999")},
      {Value::Long(3), Value::Bit(true), Value::Byte(7), Value::Short(-1), Value::Long(0),
       Value::Currency(35000), Value::Single(0.1f), Value::Double(-0.0),
       Date(1899, 12, 29, 6, 0, 0), Value::Text(Repeat("é", 255)),
       Value::Text("emoji 😀👍🏽 and 𝄞"), Value::Memo(Repeat("a", 1000000)),
       Value::Binary(Pattern(16, 3)), Value::LongBinary(Pattern(40, 4)),
       Guid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), Value::Text("-0.0001"), Value::Text("0")},
      {Value::Long(4), Value::Bit(false), Value::Null(), Value::Null(), Value::Null(),
       Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(),
       Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null()},
      {Value::Long(5), Value::Bit(true), Value::Byte(128), Value::Short(1234),
       Value::Long(-123456789), Value::Currency(-12345678), Value::Single(3.14159274f),
       Value::Double(1.0 / 3.0), Date(2024, 2, 29, 12, 34, 56),
       Value::Text("Мир ääkkösiä Ελλάδα 日本語"),
       Value::Text("tab\there, line\nbreak, back\\slash"),
       Value::Memo("short memo with ß and \r\n"), Value::Binary(Pattern(1, 5)),
       Value::LongBinary(Pattern(5000, 6)), Guid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"),
       Value::Text("1.5000"), Value::Text("42")},
  });
  // One past the highest Id in the rows, 5.
  t.nextCounter = 6;
  // The schema takes a copy, so changes to the local table after this would have no effect.
  w.schema.tables.push_back(t);
  return w;
}

// One table of 600 rows under many indexes. Most columns turn Null at their own interval, so Nulls
// meet values in varied combinations within the multi-field keys.
WriterCase IndexCase() {
  WriterCase w;
  w.name = "indexes";
  Table t;
  t.name = "Keys";
  t.columns = {
      MakeColumn("Id", JetType::jetLong),         MakeColumn("Code", JetType::jetText, 40),
      MakeColumn("Amount", JetType::jetCurrency), MakeColumn("When", JetType::jetDateTime),
      MakeColumn("Score", JetType::jetDouble),    MakeColumn("Flag", JetType::jetBit),
      MakeColumn("Small", JetType::jetByte),      MakeColumn("G", JetType::jetGuid),
      MakeColumn("Blob", JetType::jetBinary, 20), Decimal("Dec", 10, 2),
      MakeColumn("Short", JetType::jetShort),     MakeColumn("Real", JetType::jetSingle),
      MakeColumn("Note", JetType::jetMemo),       MakeColumn("Serial", JetType::jetText, 10)};
  t.columns[0].counter = true;
  Index unique = MakeIndex("UniqueSerial", {{"Serial", false}});
  unique.unique = true;
  // Every third Score is Null, so this index has 400 rows to hold, while ScoreDesc covers the same
  // column with its Nulls.
  Index ignore = MakeIndex("ScoreIgnoringNulls", {{"Score", false}});
  ignore.ignoreNulls = true;
  // Short takes just 40 different values over the 600 rows, so Id as the second field is what
  // keeps these keys distinct.
  Index uniqueTwo = MakeIndex("UniqueShortFlag", {{"Short", false}, {"Id", true}});
  uniqueTwo.unique = true;
  // Several columns are indexed in both directions, and CodeWhen and FlagSmall mix an ascending
  // with a descending field inside one key.
  t.indexes = {PrimaryKey("Id"),
               unique,
               ignore,
               uniqueTwo,
               MakeIndex("CodeWhen", {{"Code", false}, {"When", true}}),
               MakeIndex("AmountDesc", {{"Amount", true}}),
               MakeIndex("ScoreDesc", {{"Score", true}}),
               MakeIndex("FlagSmall", {{"Flag", false}, {"Small", true}}),
               MakeIndex("GuidAsc", {{"G", false}}),
               MakeIndex("GuidDesc", {{"G", true}}),
               MakeIndex("BlobAsc", {{"Blob", false}}),
               MakeIndex("BlobDesc", {{"Blob", true}}),
               MakeIndex("DecAsc", {{"Dec", false}}),
               MakeIndex("DecDesc", {{"Dec", true}}),
               MakeIndex("RealDesc", {{"Real", true}}),
               MakeIndex("CodeDesc", {{"Code", true}}),
               MakeIndex("NoteAsc", {{"Note", false}})};
  // Words that differ only in case, accent, hyphen or apostrophe stand beside ligatures, blanks
  // and a control character, to try the text sort keys. There are 35 for 600 rows, so each also
  // repeats as a duplicate key. The escape in "x\x01y" ends because y is no hex digit; a letter
  // from a to f there would be taken into it.
  static const char* const kWords[] = {
      "apple", "Apple", "APPLE",  "äpple",   "aéb",   "a-b",   "a'b",    "ab",    "a b",
      "coop",  "co-op", "Straße", "strasse", "æther", "œuvre", "ﬁle",    "naïve", "Ж",
      "жук",   "日本",  "😀",      "a😀b",     "",      "  ",    "x\x01y", "zebra", "Zebra!",
      "100",   "99",    "#tag",   "$5",      "ǅ",     "İ",     "ı",      "ﬀ"};
  // All random cells draw from this one generator in turn, so adding, removing or moving a draw
  // changes every value after it. A Null Amount, When, Score or Small skips its draws, while the
  // GUID and Blob bytes are drawn even when the cell ends up Null.
  std::mt19937 random(7);
  const int kRows = 600;
  std::vector<Row> rows;
  for (int i = 1; i <= kRows; ++i) {
    const std::size_t word = static_cast<std::size_t>(i) % std::size(kWords);
    Row r;
    r.push_back(Value::Long(i));
    r.push_back(i % 29 == 0 ? Value::Null() : Value::Text(kWords[word]));
    // Shifts the 32-bit draw to the range -2^31 to 2^31 - 1, so that amounts of both signs occur,
    // up to about 214748 either way.
    r.push_back(i % 11 == 0 ? Value::Null()
                            : Value::Currency(static_cast<std::int64_t>(random()) - (1ll << 31)));
    // A whole day from -100000 to 99999 plus a fraction of a day, roughly the years 1626 to 2173.
    // The cast to int comes before the subtraction because an unsigned result would wrap instead
    // of going negative.
    r.push_back(i % 13 == 0 ? Value::Null()
                            : Value::DateTime(static_cast<double>(
                                                  static_cast<int>(random() % 200000) - 100000) +
                                              static_cast<double>(random() % 86400) / 86400.0));
    r.push_back(i % 3 == 0
                    ? Value::Null()
                    : Value::Double((static_cast<double>(random()) - 2147483648.0) / 1000.0));
    r.push_back(Value::Bit(i % 2 == 0));
    r.push_back(i % 17 == 0 ? Value::Null()
                            : Value::Byte(static_cast<std::uint8_t>(random() % 256)));
    Value::Bytes g(16);
    for (auto& b : g) b = static_cast<std::uint8_t>(random() & 0xFF);
    r.push_back(i % 19 == 0 ? Value::Null() : Value::Guid(g));
    // The length runs from 0 to 20, the column's size, so an empty value that is not Null can
    // occur too.
    Value::Bytes blob(static_cast<std::size_t>(random() % 21));
    for (auto& b : blob) b = static_cast<std::uint8_t>(random() & 0xFF);
    r.push_back(i % 23 == 0 ? Value::Null() : Value::Binary(blob));
    // From -10000.00 to 9999.99 once written with two decimals, well inside the column's precision
    // of 10.
    const long cents = static_cast<long>(random() % 2000000) - 1000000;
    // Split from the absolute value, with the sign added as text: -5 cents gives whole 0 and
    // fraction 5, then "-0.05". A whole part of 0 could not carry the minus itself.
    const long whole = (cents < 0 ? -cents : cents) / 100,
               fraction = (cents < 0 ? -cents : cents) % 100;
    r.push_back(Value::Text((cents < 0 ? "-" : "") + std::to_string(whole) + "." +
                            (fraction < 10 ? "0" : "") + std::to_string(fraction)));
    // Cycles through -20 to 19, so both signs and many duplicates occur.
    r.push_back(Value::Short(static_cast<std::int16_t>(i % 40 - 20)));
    r.push_back(Value::Single(static_cast<float>(random() % 100000) / 7.0f - 5000.0f));
    r.push_back(i % 5 == 0 ? Value::Null() : Value::Memo(std::string(kWords[word]) + " note"));
    // Unique, with Nulls repeated (an all-Null key may repeat in a unique index).
    r.push_back(i % 3 == 0 ? Value::Null() : Value::Text("k" + std::to_string(i)));
    rows.push_back(std::move(r));
  }
  t.nextCounter = kRows + 1;
  w.rows.push_back(std::move(rows));
  w.schema.tables.push_back(t);
  return w;
}

// Three tables whose rows are made to fit together: each foreign key of an enforced relation is
// either Null or finds its row in the referenced table.
WriterCase RelationCase() {
  WriterCase w;
  w.name = "relations";
  Table parent;
  parent.name = "Parent";
  parent.columns = {MakeColumn("Id", JetType::jetLong), MakeColumn("Code", JetType::jetText, 10),
                    MakeColumn("Name", JetType::jetText, 50)};
  Index code = MakeIndex("Code", {{"Code", false}});
  code.unique = true;
  parent.indexes = {PrimaryKey("Id"), code};
  Table pair;
  pair.name = "Pair";
  pair.columns = {MakeColumn("A", JetType::jetLong), MakeColumn("B", JetType::jetText, 10),
                  MakeColumn("Label", JetType::jetText, 20)};
  Index pairKey = MakeIndex("PrimaryKey", {{"A", false}, {"B", false}});
  pairKey.primary = pairKey.unique = pairKey.required = true;
  pair.indexes = {pairKey};
  Table child;
  child.name = "Child";
  child.columns = {MakeColumn("Id", JetType::jetLong),
                   MakeColumn("ParentId", JetType::jetLong),
                   MakeColumn("ParentCode", JetType::jetText, 10),
                   MakeColumn("PairA", JetType::jetLong),
                   MakeColumn("PairB", JetType::jetText, 10),
                   MakeColumn("Loose", JetType::jetLong)};
  child.columns[0].counter = true;
  // A unique index on a column that is mostly Null: the first 30 children have distinct values,
  // and the other 370 share Null.
  Index onlyChild = MakeIndex("OneChildEach", {{"Loose", false}});
  onlyChild.unique = true;
  Index parentId = MakeIndex("ParentId", {{"ParentId", false}});
  child.indexes = {PrimaryKey("Id"), parentId, onlyChild};
  w.schema.tables = {parent, pair, child};
  // The referencing table comes first, then the referenced one. The two column lists pair up by
  // position, so they must have the same length and order.
  auto relation = [](std::string name, std::string table, std::vector<std::string> columns,
                     std::string referenced, std::vector<std::string> referencedColumns) {
    Relation r;
    r.name = std::move(name);
    r.table = std::move(table);
    r.columns = std::move(columns);
    r.referencedTable = std::move(referenced);
    r.referencedColumns = std::move(referencedColumns);
    return r;
  };
  // Each enforced relation gets one cascade flag of its own, so delete, update and Null can be
  // told apart in what is written.
  Relation byId = relation("ParentChild", "Child", {"ParentId"}, "Parent", {"Id"});
  byId.cascadeDelete = true;
  Relation byCode = relation("ParentCodeChild", "Child", {"ParentCode"}, "Parent", {"Code"});
  byCode.cascadeUpdate = true;
  Relation byPair = relation("PairChild", "Child", {"PairA", "PairB"}, "Pair", {"A", "B"});
  byPair.cascadeNull = true;
  // Must stay unenforced: Loose holds 1001 to 1030, while the parents' Ids end at 50.
  Relation loose = relation("LooseChild", "Child", {"Loose"}, "Parent", {"Id"});
  loose.enforced = false;
  w.schema.relations = {byId, byCode, byPair, loose};
  std::vector<Row> parents, pairs, children;
  for (int i = 1; i <= 50; ++i) {
    parents.push_back({Value::Long(i), Value::Text("P" + std::to_string(i)),
                       Value::Text("Parent " + std::to_string(i))});
    // A repeats every seven rows, so neither a duplicate A nor its index order alone identifies a
    // row; B makes the two-field key unique.
    pairs.push_back(
        {Value::Long(i % 7), Value::Text("B" + std::to_string(i)), Value::Text("pair")});
  }
  for (int i = 1; i <= 400; ++i) {
    // Maps the child to a parent from 1 to 50. Child 123 gets p = 24, so its pair is (3, "B24"),
    // which is the 24th row of Pair since 24 % 7 = 3.
    const int p = i % 50 + 1;
    // PairA and PairB share one test, so the two-field key is Null as a whole and never half
    // filled. ParentId and ParentCode turn Null at different intervals, so a child may have one
    // without the other.
    children.push_back({Value::Long(i), i % 9 == 0 ? Value::Null() : Value::Long(p),
                        i % 10 == 0 ? Value::Null() : Value::Text("P" + std::to_string(p)),
                        i % 4 == 0 ? Value::Null() : Value::Long(p % 7),
                        i % 4 == 0 ? Value::Null() : Value::Text("B" + std::to_string(p)),
                        i <= 30 ? Value::Long(i + 1000) : Value::Null()});
  }
  // Index 2 is Child. The counter is set on the schema's copy, because the local table was copied
  // in before the rows were made.
  w.schema.tables[2].nextCounter = 401;
  // The same order as the schema's tables: parent, pair, child.
  w.rows = {parents, pairs, children};
  return w;
}

// Keeps the tables, relations and rows of RelationCase, so the names in the queries refer to real
// fields; only the case's name is replaced.
WriterCase QueryCase() {
  WriterCase w = RelationCase();
  w.name = "queries";
  // The kind is stated by the caller and not worked out from the SQL, so the two must be kept in
  // agreement.
  auto query = [](std::string name, QueryKind kind, std::string sql) {
    Query q;
    q.name = std::move(name);
    q.kind = kind;
    q.sql = std::move(sql);
    return q;
  };
  // The statements are only stored here, not run. Long ones are adjacent literals that the
  // compiler joins, so each piece needs its space at the break or two words would run together.
  w.schema.queries = {
      query("Children", QueryKind::select,
            "SELECT DISTINCT Parent.Name, Child.Id AS [Child Id] FROM Parent INNER JOIN Child ON "
            "Parent.Id = Child.ParentId WHERE Child.Id > 10 AND Parent.Code LIKE \"P*\" ORDER BY "
            "Parent.Name DESC, Child.Id"),
      query("Counts", QueryKind::select,
            "SELECT TOP 5 Parent.Code, Count(*) AS Children FROM (Parent LEFT JOIN Child ON "
            "Parent.Id = Child.ParentId) LEFT JOIN Pair ON Child.PairA = Pair.A GROUP BY "
            "Parent.Code HAVING Count(*) > 1 ORDER BY Count(*) DESC"),
      query("Everything", QueryKind::select, "SELECT * FROM Parent AS p WHERE p.Id IN (1, 2, 3)"),
      query("Asked", QueryKind::select,
            "PARAMETERS [Lowest Id] Long, [Name Part] Text(20); SELECT Parent.* FROM Parent WHERE "
            "Parent.Id >= [Lowest Id] AND Parent.Name LIKE [Name Part]"),
      query("Codes", QueryKind::unionQuery,
            "SELECT Code FROM Parent UNION SELECT ParentCode FROM Child UNION ALL SELECT B FROM "
            "Pair ORDER BY Code"),
      query(
          "Grid", QueryKind::crosstab,
          "TRANSFORM Count(Child.Id) AS Number SELECT Parent.Code FROM Parent INNER JOIN Child ON "
          "Parent.Id = Child.ParentId GROUP BY Parent.Code PIVOT Child.PairA"),
      query("Copy", QueryKind::makeTable, "SELECT Parent.Id, Parent.Name INTO Copied FROM Parent"),
      query("Add", QueryKind::append,
            "INSERT INTO Pair (A, B, Label) SELECT Id, Code, Name FROM Parent WHERE Id > 40"),
      query("Add One", QueryKind::append,
            "INSERT INTO Pair (A, B, Label) VALUES (99, \"B99\", \"added\")"),
      query("Rename", QueryKind::update,
            "UPDATE Parent INNER JOIN Child ON Parent.Id = Child.ParentId SET Parent.Name = "
            "Parent.Name & \"!\", Child.Loose = Null WHERE Child.Id < 5"),
      query("Remove", QueryKind::remove, "DELETE Child.* FROM Child WHERE Child.ParentId IS NULL"),
      query("Make Table", QueryKind::dataDefinition, "CREATE TABLE Extra (Id LONG, Note TEXT(20))"),
      query("Remote", QueryKind::passThrough, "SELECT name FROM sys.tables"),
  };
  return w;
}

// Uses 255 fields, the most a Jet table can have, with LONG, TEXT and MEMO taking turns, 85 of
// each.
WriterCase WideCase() {
  WriterCase w;
  w.name = "wide";
  Table t;
  t.name = "Wide";
  Row row;
  for (int i = 0; i < 255; ++i) {
    // The number keeps the names distinct, and the padding brings them to 58 to 60 characters,
    // under Jet's limit of 64.
    const std::string name = "Field " + std::to_string(i) + " " + std::string(50, 'w');
    const JetType type = i % 3 == 0   ? JetType::jetLong
                         : i % 3 == 1 ? JetType::jetText
                                      : JetType::jetMemo;
    t.columns.push_back(MakeColumn(name, type, type == JetType::jetText ? 10 : 0));
    row.push_back(type == JetType::jetLong   ? Value::Long(i)
                  : type == JetType::jetText ? Value::Text("t" + std::to_string(i))
                                             : Value::Memo(Repeat("m", 100)));
  }
  t.indexes = {
      MakeIndex(t.columns[0].name, {{t.columns[0].name, false}, {t.columns[1].name, true}})};
  w.schema.tables = {t};
  // One table with the same row twice, so its index gets two equal keys and must not be made
  // unique.
  w.rows = {{row, row}};
  return w;
}

// Holds all the records in memory, where LargeTableRows makes them one at a time; both use
// LargeTableRecord, so the values agree. The count must not be negative, as the cast for reserve
// would turn it into a huge size; zero gives an empty table.
WriterCase LargeCase(int records) {
  WriterCase w;
  w.name = "large";
  w.schema.tables.push_back(LargeTable(records));
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(records));
  for (long i = 1; i <= records; ++i) rows.push_back(LargeTableRecord(i, records));
  w.rows.push_back(std::move(rows));
  return w;
}

}  // namespace kelvra_test
