// LineReader: reads a script file line by line, lines of any length whole.
//
// A line ends at '\n', which is not kept, and a '\r' right before it is
// dropped too, so scripts with either line end read alike. A last line
// without a line end still counts as a line. NUL bytes are ordinary
// characters of a line. The script name "-" reads standard input: each line
// is handed on as soon as it has arrived, so a pipe or a terminal feeds the
// run as it writes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The script name that stands for standard input.
inline constexpr std::string_view kStandardInputName = "-";

class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when `path` cannot be opened for reading or names a folder (also
  // standard input, for "-").
  bool Open(const std::string& path);
  // The next line into `line`; false at the end of the file or after a
  // read error (see failed()).
  bool ReadLine(std::string& line);
  // True when reading stopped at a read error rather than at the end.
  bool failed() const { return failed_; }

 private:
  bool Refill();

  int fd_ = -1;
  bool ownsFd_ = false;  // standard input stays open
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
  // Not cleared: only what read() filled is ever looked at, so a short
  // script never touches most of its pages.
  std::unique_ptr<char[]> chunk_ = std::make_unique_for_overwrite<char[]>(kChunkBytes);
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};
