#include "script/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ReadAll(const std::string& content) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kelvra_line_reader_" + std::to_string(::getpid()));
  {
    std::ofstream file(path, std::ios::binary);
    file << content;
  }
  LineReader reader;
  EXPECT_TRUE(reader.Open(path.string()));
  std::string out;
  std::string line;
  while (reader.ReadLine(line)) out += "[" + line + "]";
  EXPECT_FALSE(reader.failed());
  std::filesystem::remove(path);
  return out;
}

TEST(LineReaderTest, ReadsLinesWhole) {
  struct Case {
    std::string content;
    std::string lines;
  };
  const Case cases[] = {
      {"", ""},
      {"\n", "[]"},
      {"a\nb", "[a][b]"},
      {"a\r\nb\r\n", "[a][b]"},
      {"a\rb\n", "[a\rb]"},
      {std::string("a\0b\n", 4), std::string("[a\0b]", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(ReadAll(c.content), c.lines);
  }
  std::string longLine(200000, 'x');
  EXPECT_EQ(ReadAll(longLine + "\nend"), "[" + longLine + "][end]");
}

TEST(LineReaderTest, RefusesAMissingFileAndAFolder) {
  LineReader missing;
  EXPECT_FALSE(missing.Open("/nonexistent/kelvra/script.sql"));
  LineReader folder;
  EXPECT_FALSE(folder.Open(std::filesystem::temp_directory_path().string()));
}

}  // namespace
