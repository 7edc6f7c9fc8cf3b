#include "script/line_reader.h"

#include <sys/stat.h>

#include <cstring>

LineReader::~LineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  // A folder opens on Linux but cannot be read: refuse it here, so that it
  // is never taken for an empty script.
  struct stat info {};
  if (fstat(fileno(file_), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool LineReader::Refill() {
  if (atEnd_ || file_ == nullptr) return false;
  filled_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
  position_ = 0;
  if (filled_ == 0) {
    atEnd_ = true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool readAny = false;
  while (position_ < filled_ || Refill()) {
    readAny = true;
    const char* start = chunk_.data() + position_;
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
