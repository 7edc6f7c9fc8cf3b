// The genuine-file reader: saved queries rebuilt as Jet SQL, the decodings
// that the samples do not pin down, the child process's limits, and damaged,
// protected and foreign files. Rows of every sample are compared with two
// independent readers by compare_readers.mjs.
#include "engine/genuine/genuine_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unicode/ucnv.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "engine/genuine/byte_view.h"
#include "engine/genuine/file_header.h"
#include "engine/genuine/rc4.h"
#include "engine/genuine/reader_process.h"
#include "engine/genuine/text_decoder.h"
#include "engine/genuine/value_decoder.h"
#include "engine/sql/parser.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace {

namespace fs = std::filesystem;
using engine::Status;
using engine::StatusCode;
using namespace engine::genuine;

using kelvra_test::GenuineSample;
// The idle limit given to readers opened through TestOptions, and the base of the time bounds in
// the bad-file tests: 2 s plus 2 s there for the prepared damage, three times 2 s plus 2 s for the
// random damage. Changing it moves those bounds too.
constexpr std::chrono::milliseconds kTestLimit{2000};

ReaderOptions TestOptions() {
  ReaderOptions options;
  options.idleLimit = kTestLimit;
  return options;
}

// Uses EXPECT, not ASSERT, because a fatal gtest assertion returns void and cannot stand in a
// function with a result. A failed open is therefore recorded and null comes back, so a test that
// goes on must check the pointer first.
std::unique_ptr<GenuineReader> OpenOk(const fs::path& path) {
  auto reader = GenuineReader::Open(path.string(), TestOptions());
  EXPECT_TRUE(reader.ok()) << reader.status().description();
  return reader.ok() ? std::move(reader.value()) : nullptr;
}

// The iterator pair converts each char to an unsigned byte, so 0xFF stays 255 whether or not char
// is signed, and zero bytes are kept.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const std::string bytes = kelvra_test::ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Writes `bytes` as the file `name` of `folder` and answers its path.
fs::path WriteFile(const kelvra_test::TempFolder& folder, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
  return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

// --- Saved queries -----------------------------------------------------------

std::string QuerySql(const GenuineReader& reader, const std::string& name) {
  // An exact, case-sensitive search; the first query of that name wins.
  for (const auto& q : reader.schema().queries) {
    if (q.name == name) return q.sql;
  }
  // A missing query gives a text that equals none of the expected SQL, so the comparison fails and
  // shows the name instead of an empty string.
  return "(no query " + name + ")";
}

// The table of expected SQL is shared by all three files, so the older and newer formats must give
// the same text to the letter: brackets, spaces and the \r\n inside the union query count.
TEST(GenuineQueries, EveryKindIsRebuiltAsJetSql) {
  struct Case {
    const char* query;
    const char* sql;
  };
  const Case cases[] = {
      {"SelectQuery",
       "SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3 FROM ([Table1] LEFT JOIN "
       "[Table3] ON Table1.col1 = Table3.col1) INNER JOIN [Table2] ON (Table3.col1 = Table2.col2) "
       "AND (Table3.col1 = Table2.col1) WHERE (((Table2.col2)=\"foo\" Or (Table2.col2) In "
       "(\"buzz\",\"bazz\"))) ORDER BY Table2.col1"},
      {"AppendQuery",
       "INSERT INTO [Table3] ([col2], [col2], [col3]) SELECT [Table1].[col2], [Table2].[col2], "
       "[Table2].[col3] FROM [Table3], [Table1] INNER JOIN [Table2] ON "
       "[Table1].[col1]=[Table2].[col1]"},
      {"CrosstabQuery",
       "TRANSFORM Count([Table2].[col2]) AS [CountOfcol2] SELECT Table2_1.col1, [Table2].[col3], "
       "Avg(Table2_1.col2) AS [AvgOfcol2] FROM ([Table1] INNER JOIN [Table2] ON "
       "[Table1].[col1]=[Table2].[col1]) INNER JOIN [Table2] AS [Table2_1] ON "
       "[Table2].[col1]=Table2_1.col3 WHERE ((([Table1].[col1])>\"10\") And ((Table2_1.col1) Is "
       "Not Null) And ((Avg(Table2_1.col2))>\"10\")) GROUP BY Table2_1.col1, [Table2].[col3] "
       "ORDER BY [Table2].[col3] PIVOT [Table1].[col1]"},
      {"DataDefinitionQuery", "CREATE TABLE Table5 (col1 CHAR, col2 CHAR)"},
      {"DeleteQuery", "DELETE Table1.* FROM [Table1] WHERE (((Table1.col1)>\"blah\"))"},
      {"MakeTableQuery",
       "SELECT Max(Table2.col1) AS [MaxOfcol1], Table2.col2, Table3.col2 INTO [Table4] FROM "
       "([Table2] INNER JOIN [Table1] ON Table2.col1 = Table1.col2) RIGHT JOIN [Table3] ON "
       "Table1.col2 = Table3.col3 GROUP BY Table2.col2, Table3.col2 HAVING "
       "(((Max(Table2.col1))=\"buzz\") AND ((Table2.col2)<>\"blah\"))"},
      {"PassthroughQuery", "ALTER TABLE Table4 DROP COLUMN col5"},
      {"UnionQuery",
       "Select Table1.col1, Table1.col2\r\nwhere Table1.col1 = \"foo\"\r\nUNION\r\nSelect "
       "Table2.col1, Table2.col2 UNION ALL Select Table3.col1, Table3.col2\r\nwhere Table3.col3 > "
       "\"blah\""},
      {"UpdateQuery",
       "PARAMETERS [User Name] Text; UPDATE [Table1] SET Table1.col1 = \"foo\", "
       "Table1.col2 = [Table2].[col3], [Table2].[col1] = [User Name] WHERE "
       "((([Table2].[col1]) Is Not Null))"},
  };
  for (const char* file : {"queryTestV1997.mdb", "queryTestV2000.mdb", "queryTestV2007.accdb"}) {
    SCOPED_TRACE(file);
    auto reader = OpenOk(GenuineSample(file));
    ASSERT_TRUE(reader);
    // The loop below looks up only the names it knows, so the count is what catches an extra
    // query. A query the reader gave up on would be listed in queriesNotRead, which must be empty.
    EXPECT_EQ(reader->schema().queries.size(), std::size(cases));
    EXPECT_TRUE(reader->schema().queriesNotRead.empty());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.query);
      EXPECT_EQ(QuerySql(*reader, c.query), c.sql);
    }
  }
}

// Every rebuilt query of the Jet kinds is accepted by the engine's parser:
// parameter queries that update and append, and data-definition queries,
// included; each sample gives at least its number of parsed queries. The
// samples of the shared test data are checked where it is there.
TEST(GenuineQueries, RebuiltQueriesParse) {
  struct Sample {
    fs::path file;
    // A lower bound on the queries handed to the parser, pass-through ones left out. The queryTest
    // files hold nine queries, one of them pass-through, which gives the 8 below.
    int parsed;  // at least
  };
  const Sample samples[] = {
      {GenuineSample("queryTestV1997.mdb"), 8},
      {GenuineSample("queryTestV2000.mdb"), 8},
      {GenuineSample("queryTestV2007.accdb"), 8},
      {GenuineSample("pivot.mdb"), 2},
      {GenuineSample("parameters.accdb"), 16},
      {GenuineSample("reservedWordLeave.mdb"), 1},
      {kelvra_test::SharedGenuineSample("nwind.mdb"), 22},
      {kelvra_test::SharedGenuineSample("ASampleDatabase.accdb"), 6},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.file.filename().string());
    // MissingSharedFile answers an empty text when the file can be used. A missing shared sample
    // skips only its own turn; the other samples are still checked.
    if (const std::string missing = kelvra_test::MissingSharedFile(sample.file); !missing.empty()) {
      std::cout << "skipped: " << missing << "\n";
      continue;
    }
    auto reader = OpenOk(sample.file);
    ASSERT_TRUE(reader);
    int parsed = 0;
    for (const auto& q : reader->schema().queries) {
      // Pass-through SQL is written for another database server and need not follow Jet's grammar,
      // so it is neither parsed nor counted.
      if (q.kind == QueryKind::passThrough) continue;
      SCOPED_TRACE(q.name + ": " + q.sql);
      auto statement = engine::sql::ParseStatement(q.sql);
      EXPECT_TRUE(statement.ok()) << statement.status().description();
      // Counts each query tried, whether or not it parsed; a refused one has already failed the
      // test above. The minimum below guards against a reader that returns too few queries, which
      // would leave this loop with little to check.
      ++parsed;
    }
    EXPECT_GE(parsed, sample.parsed);
  }
}

TEST(GenuineQueries, NorthwindQueriesKeepJoinsAliasesGroupingAndCrosstabs) {
  const fs::path nwind = kelvra_test::SharedGenuineSample("nwind.mdb");
  // Skips the whole test when the shared sample is absent, since each check below depends on it.
  KELVRA_SKIP_IF(kelvra_test::MissingSharedFile(nwind));
  auto reader = OpenOk(nwind);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->schema().queries.size(), 22u);
  EXPECT_EQ(QuerySql(*reader, "Category Sales for 1995"),
            "SELECT DISTINCTROW [Product Sales for 1995].CategoryName, Sum([Product Sales for "
            "1995].ProductSales) AS [CategorySales] FROM [Product Sales for 1995] GROUP BY "
            "[Product Sales for 1995].CategoryName");
  // Only the first 30 characters are compared, enough to show the TRANSFORM clause and the start
  // of its aggregate. substr from position 0 does not throw on a shorter text, so a missing query
  // ends in a plain mismatch.
  EXPECT_EQ(QuerySql(*reader, "Quarterly Orders by Product").substr(0, 30),
            "TRANSFORM Sum(CCur([Order Deta");
  EXPECT_EQ(QuerySql(*reader, "Ten Most Expensive Products"),
            "SELECT DISTINCTROW TOP 10 Products.ProductName AS [TenMostExpensiveProducts], "
            "Products.UnitPrice FROM [Products] ORDER BY Products.UnitPrice DESC");
}

// --- Decodings ---------------------------------------------------------------

TEST(GenuineDecoding, DecimalAndLargeNumberText) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int scale;
    const char* text;
  };
  // Builds a 17-byte decimal field: the sign in byte 0, the high word in bytes 9 to 12, the low
  // word in bytes 13 to 16, the rest zero. The words stand high before low, but each has its
  // lowest byte first: 123400 is 0x0001E208, stored as 08 E2 01 00.
  auto decimal = [](bool negative, std::uint32_t high, std::uint32_t low) {
    std::vector<std::uint8_t> b(17, 0);
    b[0] = negative ? 0x80 : 0;
    for (int i = 0; i < 4; ++i) {
      b[9 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high >> (8 * i));
      b[13 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low >> (8 * i));
    }
    return b;
  };
  // The edges of the text form: a negative zero loses its sign but keeps its two decimals, 5 at
  // scale 3 is padded to 0.005, trailing zeros stay in -12.3400, and a high word of 1 counts as
  // 2^32.
  const Case cases[] = {
      {decimal(false, 0, 0), 0, "0"},
      {decimal(true, 0, 0), 2, "0.00"},
      {decimal(true, 0, 123400), 4, "-12.3400"},
      {decimal(false, 0, 5), 3, "0.005"},
      {decimal(false, 1, 0), 0, "4294967296"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.bytes.data(), c.scale), c.text);
  // The lowest byte comes first, so this is 0x8000000000000000, or -2^63. Its magnitude does not
  // fit a signed 64-bit integer, so code that negated the value before printing it would overflow.
  const std::uint8_t smallest[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
  EXPECT_EQ(BigIntText(smallest), "-9223372036854775808");
}

TEST(GenuineDecoding, CompressedAndUncompressedText) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* text;
  };
  // Text starting with FF FE is compressed: it begins in one-byte characters, and a zero byte
  // switches between one-byte and two-byte runs. Other text is UTF-16 with the low byte first, so
  // 1C 04 is U+041C. In the second case 3D D8 01 DE is one character, U+1F601. Its expected text
  // is split before "b" because the hex escape \x81 would otherwise take in the b as another
  // digit.
  const Case cases[] = {
      {{0xFF, 0xFE, 'a', 'b'}, "ab"},
      // a one-byte run, a two-byte run holding a surrogate pair, one byte again
      {{0xFF, 0xFE, 'a', 0x00, 0x3D, 0xD8, 0x01, 0xDE, 0x00, 'b'},
       "a\xF0\x9F\x98\x81"
       "b"},
      {{0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {{0x3D, 0xD8, 'x', 0x00}, "\xEF\xBF\xBDx"},  // a lone surrogate
      {{0x1C, 0x04, 0x38, 0x04}, "\xD0\x9C\xD0\xB8"},
  };
  auto unicode = TextDecoder::ForUnicode();
  for (const auto& c : cases) EXPECT_EQ(unicode->Decode(c.bytes.data(), c.bytes.size()), c.text);
  // GBK uses two bytes for these characters, so four bytes must give two characters, each three
  // bytes long in UTF-8. This covers the decoding that a table of single bytes cannot do.
  auto gbk = TextDecoder::ForCodePage("GBK");
  ASSERT_TRUE(gbk.ok());
  const std::uint8_t gbkBytes[] = {0xB1, 0xE0, 0xC2, 0xEB};
  EXPECT_EQ(gbk.value()->Decode(gbkBytes, 4), "\xE7\xBC\x96\xE7\xA0\x81");
  // An unknown code page must fail when the decoder is made, with the name in the message, before
  // any text is decoded.
  auto missing = TextDecoder::ForCodePage("no-such-code-page");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.status().description(),
            "The code page 'no-such-code-page' is not known, so Jet 3 text cannot be read in it.");
}

// A code page of one byte a character is decoded through a table of its
// characters: every byte, alone and among others, as ICU converts it.
TEST(GenuineDecoding, SingleByteCodePagesAsIcuConvertsThem) {
  // All 256 byte values in rising order, then 255, 252 and so on down to 0: 256 + 86 = 342 bytes.
  // The second run gives the bytes other neighbours, which would show a decoder that lets one byte
  // affect the next.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  for (int i = 255; i >= 0; i -= 3) bytes.push_back(static_cast<std::uint8_t>(i));
  // The name given to TextDecoder, then ICU's own name for the same code page. The expected text
  // comes from ICU directly, not from the decoder under test.
  const std::pair<const char*, const char*> codePages[] = {
      {"1252", "windows-1252"},    {"1250", "windows-1250"}, {"1251", "windows-1251"},
      {"1255", "windows-1255"},    {"874", "windows-874"},   {"437", "cp437"},
      {"ISO-8859-1", "ISO-8859-1"}};
  for (const auto& [codePage, name] : codePages) {
    SCOPED_TRACE(codePage);
    auto decoder = TextDecoder::ForCodePage(codePage);
    ASSERT_TRUE(decoder.ok()) << decoder.status().description();
    // ICU calls do nothing when the error code passed in already holds a failure, so it has to
    // start as U_ZERO_ERROR.
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &error);
    ASSERT_TRUE(U_SUCCESS(error));
    // One input byte gives one character here, and UTF-8 needs at most four bytes for a character,
    // so 342 * 4 = 1368 bytes are enough. The resize then cuts the buffer to the length ICU
    // reports.
    std::string expected(bytes.size() * 4, '\0');
    expected.resize(static_cast<std::size_t>(ucnv_toAlgorithmic(
        UCNV_UTF8, converter, expected.data(), static_cast<int32_t>(expected.size()),
        reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), &error)));
    // Closed before the check, because a failing ASSERT returns from the test at once and would
    // leave the converter open.
    ucnv_close(converter);
    ASSERT_TRUE(U_SUCCESS(error));
    EXPECT_EQ(decoder.value()->Decode(bytes.data(), bytes.size()), expected);
  }
}

TEST(GenuineDecoding, NullEmptyAndBitFields) {
  auto text = TextDecoder::ForUnicode();
  // A source of long values that fails when asked. None of these fields should need one, so a
  // decoding that turned to it would not give the value expected below.
  const LongValueSource none = [](const std::uint8_t*, std::size_t) {
    return engine::Result<std::vector<std::uint8_t>>(Status::Internal("unused"));
  };
  const DecodeContext context{*text, none};
  // A FieldBytes left at its defaults is a null field. Clearing nullBit without giving bytes makes
  // an empty one, and the checks below keep the two apart: null text is Null, empty text is "".
  FieldBytes null;
  FieldBytes empty;
  empty.nullBit = false;
  EXPECT_TRUE(DecodeField(0x0A, 0, null, context)->IsNull());
  EXPECT_EQ(DecodeField(0x0A, 0, empty, context).value(), engine::Value::Text(""));
  EXPECT_EQ(DecodeField(0x0C, 0, empty, context).value(), engine::Value::Memo(""));
  // A bit field has its value in the null bit itself, so it never decodes to Null: a set null bit
  // means false, a cleared one means true, and no data bytes are needed.
  EXPECT_EQ(DecodeField(0x01, 0, null, context).value(), engine::Value::Bit(false));
  EXPECT_EQ(DecodeField(0x01, 0, empty, context).value(), engine::Value::Bit(true));
  // An extended date of 1/1/0001: no DATETIME holds it, so the read fails.
  const std::string early = std::string(19, '0') + ":" + std::string(19, '0') + ":7" + '\0';
  // Only points into `early`, which therefore has to live until DecodeField has run.
  FieldBytes extended{reinterpret_cast<const std::uint8_t*>(early.data()), early.size(), false};
  auto tooEarly = DecodeField(0x14, 0, extended, context);
  ASSERT_FALSE(tooEarly.ok());
  EXPECT_EQ(tooEarly.status().description(),
            "the extended date/time 1-1-1 lies before the year 100, where no DATETIME value can "
            "hold it");
  // Two bytes where a long integer needs four: the decoder must report an error and not read past
  // the end of the field.
  const std::uint8_t shortLong[2] = {1, 2};
  FieldBytes cut{shortLong, 2, false};
  EXPECT_FALSE(DecodeField(0x04, 0, cut, context).ok());
}

// --- The reading process -----------------------------------------------------

TEST(GenuineProcess, SilenceCrashAndMessagesAreDescribed) {
  const auto ignore = [](std::string_view) { return Status::Ok(); };
  // Kept short so that the silence case ends soon: the child sleeps for 30 s, the idle limit is
  // 300 ms and the test allows 5 s. It can only pass if the caller stops the child and does not
  // wait for it.
  const ProcessLimits limits{std::chrono::milliseconds(300)};
  struct Case {
    const char* what;
    RequestServer serve;
    const char* starts;
    const char* holds;
    bool keepsChild;  // the child answered, so it serves the next request
  };
  const Case cases[] = {
      {"silence",
       [](std::string_view, FrameSink&) {
         std::this_thread::sleep_for(std::chrono::seconds(30));
         return Status::Ok();
       },
       "Reading 'x.mdb' was stopped: the file gave nothing for 300 ms", "", false},
      {"crash",
       [](std::string_view, FrameSink&) -> Status {
         // What the child writes to standard error must come back in the caller's description.
         // _Exit ends the process without flushing streams or running exit handlers, hence the
         // explicit flush before it. The lambda names its return type because it has no return
         // statement to deduce one from.
         std::fputs("warning: Invalid page buffer\n", stderr);
         std::fflush(stderr);
         std::_Exit(9);
       },
       "Reading 'x.mdb' failed: the page reader stopped on damaged data in the file.",
       "The page reader said: warning: Invalid page buffer", false},
      {"failure",
       [](std::string_view, FrameSink&) { return Status::File("The table 't' is damaged."); },
       "The table 't' is damaged.", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new process for each case, so a child that crashed or was stopped cannot affect the next
    // one.
    ReaderProcess process("x.mdb", c.serve, limits);
    const auto start = std::chrono::steady_clock::now();
    const Status status = process.Ask("", ignore);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(status.code(), StatusCode::fileError);
    // rfind with position 0 can match only at the very start, so this tests a prefix. The next
    // line tests for a part anywhere, and an empty `holds` is always found.
    EXPECT_EQ(status.description().rfind(c.starts, 0), 0u) << status.description();
    EXPECT_NE(status.description().find(c.holds), std::string::npos) << status.description();
    // child() is -1 when no child is running. A failure the server returns as a Status is an
    // ordinary answer and leaves the child alive; silence and a crash do not.
    EXPECT_EQ(process.child() != -1, c.keepsChild);
  }
}

// A server that counts the requests its child has answered: "1" from a new
// child. Asked "crash", it writes a warning and dies; asked "three", it
// answers three frames.
Status CountingServer(int& count, std::string_view request, FrameSink& sink) {
  // The crash comes before the count is raised and before any frame is sent, so the caller sees a
  // child that died without an answer.
  if (request == "crash") {
    std::fputs("warning: Invalid page buffer\n", stderr);
    std::fflush(stderr);
    std::_Exit(9);
  }
  const int frames = request == "three" ? 3 : 1;
  // Raised once a request, not once a frame: "three" as the second request answers 2, 2, 2. The
  // count lives in the child's memory, which is why an answer of "1" shows that a new child is
  // serving.
  ++count;
  for (int i = 0; i < frames; ++i) sink.Send(std::to_string(count));
  return Status::Ok();
}

// Holds one ReaderProcess and turns each answer into a single string, so a test can compare
// frames, their order and failures with one EXPECT_EQ.
class CountingProcess {
 public:
  // The lambda owns its count and is mutable so that it can change it. The increments happen in
  // the child, so the caller's copy stays at 0 and each new child starts counting from there.
  CountingProcess()
      : process_(
            "x.mdb",
            [count = 0](std::string_view request, FrameSink& sink) mutable {
              return CountingServer(count, request, sink);
            },
            ProcessLimits{std::chrono::milliseconds(2000)}) {}
  ReaderProcess& process() { return process_; }
  // The frames of the answer to `request`, each followed by ';', or the
  // failure's description.
  std::string Ask(std::string_view request) {
    // Frames are gathered as they arrive, but when the request fails they are dropped and only the
    // description is returned.
    std::string frames;
    const Status status = process_.Ask(request, [&](std::string_view frame) {
      frames += std::string(frame) + ";";
      return Status::Ok();
    });
    return status.ok() ? frames : status.description();
  }

 private:
  ReaderProcess process_;
};

// Both signs of a single child are checked: the count runs on from 1 to 2 to 3 across requests,
// and the process id stays the same.
TEST(GenuineProcess, OneChildServesEveryRequestAndKeepsItsState) {
  CountingProcess counting;
  EXPECT_EQ(counting.Ask("one"), "1;");
  const pid_t child = counting.process().child();
  EXPECT_EQ(counting.Ask("three"), "2;2;2;");
  EXPECT_EQ(counting.Ask("one"), "3;");
  EXPECT_EQ(counting.process().child(), child);
}

// The page walker's library (and glib and PCRE2 under it) is loaded only in
// the reading process: the caller, having read a whole table, maps none of it.
TEST(GenuineProcess, OnlyTheChildLoadsThePageWalker) {
  auto reader = OpenOk(GenuineSample("compIndexTestV2000.mdb"));
  ASSERT_TRUE(reader);
  ASSERT_FALSE(reader->schema().tables.empty());
  std::size_t rows = 0;
  // A whole table is read before the maps are looked at, so a library that the caller loaded only
  // on first use would be there to find. The row count below shows that the read did real work.
  EXPECT_TRUE(reader
                  ->ForEachRow(reader->schema().tables.front(),
                               [&rows](const Row&) {
                                 ++rows;
                                 return Status::Ok();
                               })
                  .ok());
  EXPECT_GT(rows, 0u);
  // The Linux list of everything mapped into this process, the caller. Libraries loaded by the
  // child do not appear in it.
  const std::string maps = kelvra_test::ReadBytes("/proc/self/maps");
  ASSERT_NE(maps.find("libc.so.6"), std::string::npos);  // the maps name libraries
  for (const char* library : {"libmdb", "libglib", "libpcre2"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  }
}

TEST(GenuineProcess, ANewChildFollowsOneThatCrashedOrWasKilledOrCutShort) {
  {
    SCOPED_TRACE("crashed on a request");
    CountingProcess counting;
    EXPECT_EQ(counting.Ask("one"), "1;");
    EXPECT_EQ(counting.Ask("crash"),
              "Reading 'x.mdb' failed: the page reader stopped on damaged data in the file. The "
              "page reader said: warning: Invalid page buffer");
    // An old child would have answered "2;", so "1;" shows that a new one was started without the
    // caller having to ask for it.
    EXPECT_EQ(counting.Ask("one"), "1;");
  }
  {
    SCOPED_TRACE("killed from outside between two requests");
    CountingProcess counting;
    EXPECT_EQ(counting.Ask("one"), "1;");
    const pid_t child = counting.process().child();
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    siginfo_t info{};
    // Waits until the child is really dead; without this the next request could reach it before
    // the signal took effect. WNOWAIT leaves the exit status uncollected, so ReaderProcess can
    // still wait for its own child.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(counting.Ask("one"), "1;");  // not blamed on the file
    EXPECT_NE(counting.process().child(), child);
  }
  {
    SCOPED_TRACE("the caller stopped an answer");
    CountingProcess counting;
    // The handler refuses the first of three frames. Its status must come back unchanged, and the
    // child must be gone, since the other two frames could otherwise be taken for the answer to
    // the next request.
    const Status stopped = counting.process().Ask(
        "three", [](std::string_view) { return Status::Constraint("no more rows"); });
    EXPECT_EQ(stopped.description(), "no more rows");
    EXPECT_EQ(counting.process().child(), -1);
    EXPECT_EQ(counting.Ask("one"), "1;");  // nothing of the answer cut short
  }
}

// --- Protected, foreign and damaged files -------------------------------------

// A copy of a fixture changed by `change`; the header's masked part is
// unmasked while `change` runs when `header` is set.
std::vector<std::uint8_t> Changed(const std::string& fixture,
                                  const std::function<void(std::vector<std::uint8_t>&)>& change,
                                  bool header = false) {
  // RC4 combines the data with a key stream by exclusive or, so the same call both unmasks and
  // masks again. The range is bytes 24 to 151, so a `change` made with `header` set must leave at
  // least 152 bytes.
  auto bytes = ReadBytes(GenuineSample(fixture));
  const std::array<std::uint8_t, 4> key = {0xC7, 0xDA, 0x39, 0x6B};
  if (header) Rc4(key, bytes.data() + 0x18, 128);
  change(bytes);
  if (header) Rc4(key, bytes.data() + 0x18, 128);
  return bytes;
}

// Looks the page up in the undamaged fixture, as the damaged copies may no longer open. A result
// of 0 means that no table has the name, which the caller must check before computing offsets from
// it.
std::uint32_t DefinitionPage(const std::string& fixture, const std::string& table) {
  auto reader = OpenOk(GenuineSample(fixture));
  for (const auto& t : reader->schema().tables) {
    if (t.name == table) return t.definitionPage;
  }
  return 0;
}

// Opens the file and reads every table; the first failure, or ok.
Status OpenAndReadAll(const fs::path& path) {
  // The rows are thrown away; reading them is what makes damage outside the catalog show itself,
  // as opening alone may succeed.
  auto reader = GenuineReader::Open(path.string(), TestOptions());
  if (!reader.ok()) return reader.status();
  for (const auto& table : reader.value()->schema().tables) {
    ENGINE_RETURN_IF_ERROR(
        reader.value()->ForEachRow(table, [](const Row&) { return Status::Ok(); }));
  }
  return Status::Ok();
}

TEST(GenuineBadFiles, EachFailsClearlyAndQuickly) {
  const std::uint32_t table1 = DefinitionPage("testV2007.accdb", "Table1");
  ASSERT_NE(table1, 0u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<Case> cases;
  cases.push_back({"password.mdb", ReadBytes(GenuineSample("password.mdb")),
                   "is a Jet 4 file with a database password; Kelvra does not open "
                   "password-protected files."});
  // Offset 0x3E lies inside the masked bytes 0x18 to 0x97, so the header is unmasked for this
  // change. The version byte at 0x14 in the next case lies before them and is changed directly.
  cases.push_back({"encrypted.accdb",
                   Changed(
                       "testV2007.accdb", [](auto& b) { b[0x3E] = 0x5A; }, true),
                   "is an encrypted ACE 12 file; Kelvra cannot read encrypted files."});
  cases.push_back({"version.mdb", Changed("testV2007.accdb", [](auto& b) { b[0x14] = 9; }),
                   "is an ACE file of an unknown version (code 9); it cannot be read."});
  // 65536 bytes are exactly 16 pages of 4096, so the size gives no reason to refuse the file and
  // the content has to.
  cases.push_back(
      {"zeros.mdb", std::vector<std::uint8_t>(65536, 0), "is not a Jet or ACE database file."});
  // 100000 is 24 * 4096 + 1696, so the last page is cut short and the size alone shows the damage.
  cases.push_back({"short.accdb", Changed("testV2007.accdb", [](auto& b) { b.resize(100000); }),
                   "is damaged: its size (100000 bytes) is not a whole number of 4096-byte pages"});
  cases.push_back({"half.accdb",
                   Changed("testV2007.accdb", [](auto& b) { b.resize(b.size() / 2); }),
                   "is damaged"});
  cases.push_back({"catalog.accdb",
                   Changed("testV2007.accdb",
                           [](auto& b) {
                             // The fixed seed makes the same damage on each run, as the standard
                             // defines the output of mt19937. The loop fills page 2, bytes 8192 to
                             // 12287, where the catalog is.
                             std::mt19937 random(7);
                             for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) {
                               b[i] = static_cast<std::uint8_t>(random());
                             }
                           }),
                   "MSysObjects"});
  cases.push_back({"definition.accdb",
                   Changed("testV2007.accdb",
                           [table1](auto& b) { std::fill_n(b.begin() + table1 * 4096, 4096, 0); }),
                   "The table 'Table1' of the genuine file is damaged"});
  cases.push_back({"map.accdb",
                   Changed("testV2007.accdb",
                           [table1](auto& b) {
                             // The table's usage map (its row is named at offset
                             // 55 of the definition) of an unknown kind.
                             const std::size_t at = table1 * 4096 + 55;
                             // Byte 55 holds the row number and the next three bytes the page.
                             // That page lists its rows' offsets from byte 14, two bytes each: row
                             // 1 of page 5 has its entry at 5 * 4096 + 14 + 2 = 20496. The mask
                             // keeps the low 13 bits, the offset without its flags. The first byte
                             // of the row is the map's kind.
                             const std::size_t page = LittleEndian(&b[at + 1], 3);
                             const std::size_t slot = page * 4096 + 14 + 2 * std::size_t{b[at]};
                             const std::size_t row = LittleEndian(&b[slot], 2) & 0x1FFF;
                             b[page * 4096 + row] = 7;
                           }),
                   "The table 'Table1' of the genuine file is damaged: its page map is damaged."});
  cases.push_back({"loop.accdb",
                   Changed("testV2007.accdb",
                           [](auto& b) {
                             // The next page is a four-byte number at offset 4, lowest byte first,
                             // so all four are set to make it exactly 2. A reader that followed
                             // the chain without noticing the repeat would never finish.
                             b[2 * 4096 + 4] = 2;  // the catalog's next page: itself
                             b[2 * 4096 + 5] = b[2 * 4096 + 6] = b[2 * 4096 + 7] = 0;
                           }),
                   "its pages point at each other in a loop"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kelvra_test::TempFolder folder;
    const fs::path file = WriteFile(folder, c.name, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    const Status status = OpenAndReadAll(file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kTestLimit + std::chrono::seconds(2));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.code(), StatusCode::fileError);
    // The message must name the file as well as the fault, whichever layer found it, so the path
    // is checked apart from `says`.
    EXPECT_NE(status.description().find(file.string()), std::string::npos) << status.description();
    EXPECT_NE(status.description().find(c.says), std::string::npos) << status.description();
  }
}

// Random damage anywhere past the header: every outcome is a success or a
// described failure naming the file, never a crash or hang of the caller.
TEST(GenuineBadFiles, RandomDamageNeverCrashesTheCaller) {
  for (const char* fixture :
       {"testV1997.mdb", "overflowTestV2000.mdb", "complexDataTestV2007.accdb"}) {
    const auto original = ReadBytes(GenuineSample(fixture));
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(fixture) + " seed " + std::to_string(seed));
      auto bytes = original;
      std::mt19937 random(seed);
      // Both ends are included, hence size - 1, and the fixture must be longer than 4096 bytes. An
      // offset may be drawn twice, so up to 200 bytes change. The standard leaves the
      // distribution's algorithm open, so a seed repeats the same damage only with the same
      // standard library.
      std::uniform_int_distribution<std::size_t> where(4096, bytes.size() - 1);
      for (int n = 0; n < 200; ++n) bytes[where(random)] = static_cast<std::uint8_t>(random());
      kelvra_test::TempFolder folder;
      const fs::path file = WriteFile(folder, fixture, bytes);
      const auto start = std::chrono::steady_clock::now();
      const Status status = OpenAndReadAll(file);
      // 3 * 2 s + 2 s = 8 s. The idle limit bounds silence, not the whole read, so a damaged file
      // that still gives rows now and then may take longer than one limit.
      EXPECT_LT(std::chrono::steady_clock::now() - start, kTestLimit * 3 + std::chrono::seconds(2));
      // Success is allowed, because the damage may fall on bytes that no table uses or may change
      // a value into another valid one.
      if (!status.ok()) {
        EXPECT_EQ(status.code(), StatusCode::fileError) << status.description();
        EXPECT_NE(status.description().find(file.string()), std::string::npos)
            << status.description();
      }
    }
  }
}

}  // namespace
