#include "app/output_buffer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

[[gnu::hot]] void OutputBuffer::Append(std::string_view text) {
  if (text.size() <= kCapacity - used_) {
    std::memcpy(pending_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return;
  }
  WriteOut(text);
}

void OutputBuffer::Flush() {
  if (used_ != 0) WriteOut({});
}

void OutputBuffer::WriteOut(std::string_view text) {
  iovec parts[2] = {{pending_.data(), used_}, {const_cast<char*>(text.data()), text.size()}};
  iovec* next = parts;
  int left = 2;
  while (left > 0) {
    if (next->iov_len == 0) {
      ++next;
      --left;
      continue;
    }
    const ssize_t written = ::writev(fd_, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      break;
    }
    auto done = static_cast<std::size_t>(written);
    while (left > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
  used_ = 0;
}
