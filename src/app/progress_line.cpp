#include "app/progress_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/messages.h"
#include "script/line_reader.h"

namespace {

constexpr auto kFirstShownAfter = std::chrono::seconds(2);
constexpr auto kRewrittenEvery = std::chrono::milliseconds(250);

}  // namespace

ProgressLine::ProgressLine(bool enabled, Writer write, Clock::time_point start)
    : enabled_(enabled), write_(std::move(write)), start_(start) {}

void ProgressLine::Update(int line, long statements, Clock::time_point now) {
  if (!enabled_ || now - start_ < kFirstShownAfter) return;
  if (shownWidth_ != 0 && now - shownAt_ < kRewrittenEvery) return;
  if (!counted_) {
    totalLines_ = CountScriptLines(scriptFile_);
    counted_ = true;
  }
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::string text =
      messages::Progress(line, totalLines_, static_cast<double>(statements) / seconds);
  const std::size_t width = text.size();
  // Blanks over what is left of a longer line before.
  if (width < shownWidth_) text.append(shownWidth_ - width, ' ');
  write_("\r" + text);
  shownWidth_ = std::max(width, shownWidth_);
  shownAt_ = now;
}

void ProgressLine::EraseShown() {
  write_("\r" + std::string(shownWidth_, ' ') + "\r");
  shownWidth_ = 0;
}

std::optional<long> CountScriptLines(const std::string& path) {
  if (path.empty() || path == kStandardInputName) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<char> chunk(1 << 16);
  long lines = 0;
  char last = '\n';
  for (ssize_t got = 0; (got = ::read(fd, chunk.data(), chunk.size())) > 0;) {
    lines += std::count(chunk.data(), chunk.data() + got, '\n');
    last = chunk[static_cast<std::size_t>(got) - 1];
  }
  ::close(fd);
  return last == '\n' ? lines : lines + 1;
}
