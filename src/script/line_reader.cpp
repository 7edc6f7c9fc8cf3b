#include "script/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

LineReader::~LineReader() {
  if (ownsFd_) ::close(fd_);
}

bool LineReader::Open(const std::string& path) {
  if (path == kStandardInputName) {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    ownsFd_ = true;
  }
  // A folder opens on Linux but cannot be read: refuse it here, so that it
  // is never taken for an empty script. So is a standard input that is
  // closed or open for writing only.
  struct stat info {};
  const int mode = ::fcntl(fd_, F_GETFL);
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode) || mode < 0 ||
      (mode & O_ACCMODE) == O_WRONLY) {
    if (ownsFd_) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    return false;
  }
  return true;
}

bool LineReader::Refill() {
  if (atEnd_ || fd_ < 0) return false;
  ssize_t got = 0;
  do {
    got = ::read(fd_, chunk_.get(), kChunkBytes);
  } while (got < 0 && errno == EINTR);
  position_ = 0;
  filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (got <= 0) {
    atEnd_ = true;
    failed_ = got < 0;
    return false;
  }
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool readAny = false;
  while (position_ < filled_ || Refill()) {
    readAny = true;
    const char* start = chunk_.get() + position_;
    std::size_t available = filled_ - position_;
    const void* newline = std::memchr(start, '\n', available);
    if (newline == nullptr) {
      line.append(start, available);
      position_ = filled_;
      continue;
    }
    std::size_t length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
    line.append(start, length);
    position_ += length + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  if (failed_) return false;
  if (readAny && !line.empty() && line.back() == '\r') line.pop_back();
  return readAny;
}
