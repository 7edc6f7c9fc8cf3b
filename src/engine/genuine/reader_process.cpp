#include "engine/genuine/reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/genuine/file_header.h"

namespace engine::genuine {
namespace {

// A frame of an answer: a 4-byte length, a tag byte, then the body. A
// request is a 4-byte length and the body.
enum FrameTag : std::uint8_t { tagData = 0, tagDone = 1, tagFailed = 2 };
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kFrameHead = kLengthBytes + 1;
constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;
// How much of the child's standard error a description quotes.
constexpr std::size_t kLogBytesKept = 4096;
constexpr std::size_t kLogLinesQuoted = 3;

void PutLength(std::string& out, std::size_t length) {
  const auto size = static_cast<std::uint32_t>(length);
  for (std::size_t i = 0; i < kLengthBytes; ++i) out.push_back(static_cast<char>(size >> (8 * i)));
}

std::uint32_t GetLength(const char* in) {
  std::uint32_t size = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    size |= std::uint32_t{static_cast<std::uint8_t>(in[i])} << (8 * i);
  }
  return size;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Each frame goes out as it is sent: the server chooses the frames' sizes,
// small ones first, so that the parent can start on them.
class ChannelFrameSink : public FrameSink {
 public:
  explicit ChannelFrameSink(int fd) : fd_(fd) {}
  void Send(std::string_view frame) override {
    Put(tagData, frame);
    Flush();
  }
  void Put(FrameTag tag, std::string_view body) {
    PutLength(buffer_, body.size() + 1);
    buffer_.push_back(static_cast<char>(tag));
    buffer_.append(body);
  }
  void Flush() {
    // The parent has gone or stopped listening: nothing is left to do.
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) ::_exit(3);
    buffer_.clear();
  }

 private:
  int fd_;
  std::string buffer_;
};

// Reads one request frame (a 4-byte length, then the body) from the
// parent; false when the parent has closed its end or gone.
bool ReadRequest(int fd, std::string& request) {
  char head[kLengthBytes];
  if (!ReadAll(fd, head, sizeof head)) return false;
  request.resize(GetLength(head));
  return ReadAll(fd, request.data(), request.size());
}

[[noreturn]] void RunChild(const RequestServer& serve, pid_t parent, int channel, int logFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(0);  // the parent died before the line above
  std::signal(SIGPIPE, SIG_IGN);
  ::dup2(logFd, STDOUT_FILENO);
  ::dup2(logFd, STDERR_FILENO);
  ::close(logFd);
  ChannelFrameSink sink(channel);
  std::string request;
  while (ReadRequest(channel, request)) {
    const Status status = serve(request, sink);
    if (status.ok()) {
      sink.Put(tagDone, {});
    } else {
      sink.Put(tagFailed, std::string(1, static_cast<char>(status.code())) + status.description());
    }
    sink.Flush();
  }
  ::_exit(0);
}

// The first lines of what the child wrote to standard error, for a
// description: "" when it wrote nothing.
std::string LogExcerpt(const std::string& log) {
  std::string excerpt;
  std::size_t start = 0;
  for (std::size_t line = 0; line < kLogLinesQuoted && start < log.size(); ++line) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string text = log.substr(start, end - start);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (!text.empty()) excerpt += (excerpt.empty() ? "" : "; ") + text;
    start = end + 1;
  }
  return excerpt.empty() ? "" : " The page reader said: " + excerpt;
}

// Empties the child's log (which is not blocking).
void DiscardLog(int fd) {
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

// Reads what the child sends until it is done, fails, dies or falls silent.
class ChildListener {
 public:
  ChildListener(int dataFd, int logFd, const FrameHandler& onFrame, const ProcessLimits& limits)
      : dataFd_(dataFd), logFd_(logFd), onFrame_(onFrame), limits_(limits) {}

  // ok with `finished` set when the child said it was done; a failure the
  // child or the handler described; or ok with `finished` unset when the
  // child ended without a word or timedOut is set.
  Status Listen() {
    auto lastFrame = std::chrono::steady_clock::now();
    while (!finished && dataFd_ >= 0) {
      const auto idle = std::chrono::steady_clock::now() - lastFrame;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(limits_.idleLimit - idle);
      if (left.count() <= 0) {
        timedOut = true;
        return Status::Ok();
      }
      pollfd fds[2] = {{dataFd_, POLLIN, 0}, {logFd_, POLLIN, 0}};
      const int n = ::poll(fds, logFd_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::Internal("Waiting for the page reader failed.");
      if (logFd_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) DrainLog();
      if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) continue;
      const std::size_t before = frames_;
      ENGINE_RETURN_IF_ERROR(ReadData());
      if (frames_ != before) lastFrame = std::chrono::steady_clock::now();
    }
    return Status::Ok();
  }

  // Reads what the child has written to its log so far (the log is not
  // blocking), keeping the first kLogBytesKept bytes.
  void DrainLog() {
    char chunk[4096];
    while (logFd_ >= 0) {
      const ssize_t n = ::read(logFd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0 || errno != EAGAIN) logFd_ = -1;
        return;
      }
      const std::size_t room = kLogBytesKept - std::min(kLogBytesKept, log.size());
      log.append(chunk, std::min(room, static_cast<std::size_t>(n)));
    }
  }

  // Bytes after the end of the answer: the child and the parent no longer
  // agree where a frame starts.
  bool Leftover() const { return !pending_.empty(); }

  bool finished = false;
  bool timedOut = false;
  std::string log;

 private:
  Status ReadData() {
    char chunk[kBufferBytes];
    const ssize_t n = ::read(dataFd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return Status::Ok();
    if (n <= 0) {
      dataFd_ = -1;
      return Status::Ok();
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
    std::size_t at = 0;
    while (!finished && pending_.size() - at >= kFrameHead) {
      const std::uint32_t size = GetLength(pending_.data() + at);
      if (size == 0) return Status::Internal("The page reader's answer could not be read.");
      if (pending_.size() - at - kLengthBytes < size) break;
      const auto tag = static_cast<FrameTag>(pending_[at + kLengthBytes]);
      const std::string_view body(pending_.data() + at + kFrameHead, size - 1);
      at += kLengthBytes + size;
      ++frames_;
      if (Status handled = Handle(tag, body); !handled.ok()) {
        pending_.erase(0, at);
        return handled;
      }
    }
    pending_.erase(0, at);
    return Status::Ok();
  }

  Status Handle(FrameTag tag, std::string_view body) {
    if (tag == tagData) return onFrame_(body);
    if (tag == tagDone) {
      finished = true;
      return Status::Ok();
    }
    if (body.empty()) return Status::Internal("The page reader failed without a description.");
    finished = true;
    return Status::Error(static_cast<StatusCode>(body[0]), std::string(body.substr(1)));
  }

  int dataFd_;
  int logFd_;
  const FrameHandler& onFrame_;
  const ProcessLimits& limits_;
  std::string pending_;
  std::size_t frames_ = 0;
};

std::string Seconds(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " seconds";
  return std::to_string(ms) + " ms";
}

}  // namespace

ReaderProcess::~ReaderProcess() {
  EndChild();
  CloseChannels();
}

Status ReaderProcess::Start() {
  int channel[2];
  int log[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
    return Status::File("Reading " + QuotedPath(path_) + " failed: no channel could be made.");
  }
  if (::pipe2(log, O_CLOEXEC) != 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return Status::File("Reading " + QuotedPath(path_) + " failed: no pipe could be made.");
  }
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    for (int fd : {channel[0], channel[1], log[0], log[1]}) ::close(fd);
    return Status::File("Reading " + QuotedPath(path_) +
                        " failed: no process could be started for it (" + std::strerror(errno) +
                        ").");
  }
  if (child == 0) {
    ::close(channel[0]);
    ::close(log[0]);
    RunChild(serve_, parent, channel[1], log[1]);
  }
  ::close(channel[1]);
  ::close(log[1]);
  ::fcntl(log[0], F_SETFL, O_NONBLOCK);
  child_ = child;
  channel_ = channel[0];
  log_ = log[0];
  return Status::Ok();
}

bool ReaderProcess::Running() {
  if (child_ < 0) return false;
  int waitStatus = 0;
  if (::waitpid(child_, &waitStatus, WNOHANG) == 0) return true;
  child_ = -1;  // it ended, and is reaped
  CloseChannels();
  return false;
}

bool ReaderProcess::SendRequest(std::string_view request) {
  std::string frame;
  PutLength(frame, request.size());
  frame.append(request);
  return WriteAll(channel_, frame.data(), frame.size());
}

void ReaderProcess::EndChild() {
  if (child_ < 0) return;
  ::kill(child_, SIGKILL);
  int waitStatus = 0;
  while (::waitpid(child_, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

void ReaderProcess::CloseChannels() {
  for (int* fd : {&channel_, &log_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

Status ReaderProcess::Send(std::string_view request) {
  if (awaited_) return Status::Internal("A request was sent before the last one was answered.");
  // A child that is gone before it took the request (killed from outside
  // while it waited) is replaced once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Running()) ENGINE_RETURN_IF_ERROR(Start());
    DiscardLog(log_);  // what an earlier request left: not this one's
    if (SendRequest(request)) {
      awaited_ = true;
      return Status::Ok();
    }
    EndChild();
    CloseChannels();
  }
  return Status::File("Reading " + QuotedPath(path_) +
                      " failed: the page reader ended before it took the request.");
}

Status ReaderProcess::Receive(const FrameHandler& onFrame) {
  if (!std::exchange(awaited_, false)) return Status::Internal("No request awaits an answer.");
  ChildListener listener(channel_, log_, onFrame, limits_);
  Status heard = listener.Listen();
  if (listener.finished && !listener.Leftover()) return heard;
  EndChild();
  listener.DrainLog();
  CloseChannels();
  if (!heard.ok() || listener.finished) return heard;
  if (listener.timedOut) {
    return Status::File("Reading " + QuotedPath(path_) +
                        " was stopped: the file gave nothing for " + Seconds(limits_.idleLimit) +
                        ", so it is damaged (its pages may point at each other in a loop)." +
                        LogExcerpt(listener.log));
  }
  return Status::File("Reading " + QuotedPath(path_) +
                      " failed: the page reader stopped on damaged data in the file." +
                      LogExcerpt(listener.log));
}

Status ReaderProcess::Ask(std::string_view request, const FrameHandler& onFrame) {
  ENGINE_RETURN_IF_ERROR(Send(request));
  return Receive(onFrame);
}

}  // namespace engine::genuine
