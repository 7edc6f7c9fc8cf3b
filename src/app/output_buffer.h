// OutputBuffer: output to a file descriptor, collected in blocks and written
// with writev(2); StandardOutput() is the one for standard output.
//
// Everything the program prints goes through StandardOutput(), so messages
// and listings leave in the order they were sent. Text collects in a buffer
// of kCapacity bytes; a text that does not fit goes out at once together with
// what is pending, in one call, so a long listing costs one write per block
// and a large text is never copied into the buffer. Flush writes out what is
// pending; the buffer also flushes when it is destroyed (for StandardOutput,
// when the process exits).
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <string_view>

class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = std::size_t{1} << 16;

  explicit OutputBuffer(int fd) : fd_(fd) {}
  ~OutputBuffer() { Flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view text);
  void Flush();
  // True once some output could not be written (a full disk, a closed pipe):
  // that output is lost.
  bool failed() const { return failed_; }

 private:
  // Writes the pending bytes and then `text`, all of them, retrying after
  // interruptions and partial writes; empties the buffer.
  void WriteOut(std::string_view text);

  int fd_;
  bool failed_ = false;
  std::size_t used_ = 0;
  // Not cleared: only what was appended is ever written, and pages that a
  // short run never reaches are never touched.
  std::array<char, kCapacity> pending_;
};

// The buffer of file descriptor 1 (inline: every message goes through it).
inline OutputBuffer& StandardOutput() {
  static OutputBuffer output(STDOUT_FILENO);
  return output;
}
