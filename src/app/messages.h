// The texts of the command line, the script runner and the dispatcher: the
// banner, the usage text, the start-up errors, the run summary and the
// runner's messages. Code and tests share these constants, so the wording
// lives here only. Texts with arguments are small functions.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace messages {

inline constexpr const char* kNotice = "(c) 2026 the Kelvra developers";
inline const std::string kBanner = std::string("Kelvra v0.1 ") + kNotice;

// Sized by its lines, so that a size set too large never adds empty ones.
inline const auto kUsage = std::to_array<std::string>({
    "Kelvra - SQL script interpeter for MS Jet database engine",
    std::string("Version 0.1 ") + kNotice,
    "",
    "Command line syntax:",
    "",
    "Kelvra [options] sqlfile[.sql] mdbfile[.mdb]",
    "",
    "  options:",
    "    -c ... new database file is created (existing file is rewrited)",
    "    -v ... verbose mode",
    "    -e ... echo on (prints executed commands)",
    "    -mMACRO=VALUE ... defines macro (occurences of %MACRO% are replaced",
    "                        by VALUE before executing commands)",
    "    -n ... check only (the whole run is rolled back, nothing is changed)",
    "    -t ... one transaction (committed only when no statement failed)",
    "    -q ... query results listed as CSV (RFC 4180)",
    "    -j ... full Jet SQL (the engine judges every statement as Jet 4 does)",
    "    -g ... with -c: the new database is a genuine Jet 4 file (Access 2000)",
    "    -- ... ends the options (later names may begin with - or /)",
    "",
    "  sqlfile ... SQL script file with extension .sql",
    "              (after --, the name - reads the script from standard input)",
    "",
    "  mdbfile ... database file with extension .mdb",
    "",
    "Example: Kelvra -mEXTFILE=c:\\db\\data.mdb test test",
    "         Kelvra -mEXTFILE=c:\\db\\data.mdb test.sql test.mdb - is the same",
    "         Kelvra -c -mPARAM=\"two words\" test test - is the same",
    "         Kelvra -c -- /srv/build/setup.sql /srv/build/shop.mdb",
    "         generate.sh | Kelvra -c -- - shop",
    "",
});

// Start-up (sent as msgError, so they print as "*** " + text).
inline std::string InvalidMacroOption(const std::string& argument) {
  return "invalid macro option:" + argument;
}
inline std::string IgnoreUnknownOption(const std::string& argument) {
  return "ignore unknown option: " + argument;
}
inline constexpr const char* kFilenamesMissing = "filenames missing";
inline constexpr const char* kDatabaseFilenameMissing = "database filename missing";

// Run summary.
inline constexpr const char* kNoErrors = "No errors";
inline std::string ErrorCount(int count) { return std::to_string(count) + " errors"; }

// Database and script files (msgError, line 0).
inline std::string CantDeleteOldDatabase(const std::string& path) {
  return "Can't delete old database " + path + "!";
}
inline std::string CantOpenDatabaseFile(const std::string& path) {
  return "Can't open database file " + path + "!";
}
inline std::string CantOpenSqlFile(const std::string& path) {
  return "Can't open SQL file " + path + "!";
}
inline std::string CantReadSqlFile(const std::string& path) {
  return "Can't read SQL file " + path + " to its end!";
}
inline std::string CantReopenDatabase(const std::string& description) {
  return "Can't reopen the database: " + description;
}
inline constexpr const char* kCantReopenDatabase = "Can't reopen the database!";
// The script's name in these messages when it is read from standard input.
inline constexpr const char* kStandardInput = "(standard input)";
inline std::string CantCommitRun(const std::string& description) {
  return "Can't commit the run's changes, so none is kept: " + description;
}
inline std::string CantSaveRun(const std::string& description) {
  return "Can't write the genuine database file, so no change of the run is kept: " + description;
}
inline constexpr const char* kGenuineNeedsCreate =
    "-g needs -c: it makes the new database a genuine Jet 4 file (a genuine file that exists "
    "keeps its own format without it)";

// The end of a run that was one transaction (-t), after the summary.
inline constexpr const char* kRunCommitted =
    "Transaction committed: every change of the run is kept";
inline constexpr const char* kRunRolledBack =
    "Transaction rolled back: no change of the run is kept";

// The progress line on a terminal (app/progress_line.h).
inline std::string Progress(int line, std::optional<long> total, double perSecond) {
  std::string text = "Line " + std::to_string(line);
  if (total) text += " of " + std::to_string(*total);
  // Tenths for a slow run, whole numbers otherwise.
  const long tenths = std::lround(perSecond * 10);
  const std::string rate = tenths < 100
                               ? std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)
                               : std::to_string(std::lround(perSecond));
  return text + ", " + rate + " statements per second";
}

// Statements (msgLineError with the script line).
inline constexpr const char* kTooLongCommand = "Too long command";
inline constexpr const char* kMissingIndexAfterCreateUnique = "Missing INDEX after CREATE UNIQUE";
inline constexpr const char* kInvalidCreateStatement = "Invalid CREATE statement";
inline constexpr const char* kUnknownStatement = "Unknown statement";
inline constexpr const char* kStatementNotEnded =
    "Statement not ended by ';' at the end of the script";
inline constexpr const char* kCommentNotClosed =
    "Comment not closed by '*/' at the end of the script";
inline std::string LiteralNotClosed(int openedOnLine) {
  return "String or name begun on line " + std::to_string(openedOnLine) +
         " not closed at the end of the script";
}
inline constexpr const char* kStatementHoldsNul =
    "Statement contains a NUL character; it is not executed";
inline std::string UnexpectedError(const std::string& what) {
  return "Unexpected error while executing the statement: " + what;
}
inline constexpr const char* kUnknownFailure = "unknown exception";

}  // namespace messages
