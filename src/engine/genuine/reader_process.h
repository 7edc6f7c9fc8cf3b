// ReaderProcess: runs the page walking of a genuine file in a child process
// that answers requests one at a time, and hands what it sends to the
// caller, under a time limit.
//
// The page walker (libmdb) trusts the file: on a damaged or hostile file it
// can read out of bounds, crash, loop for ever, and it reports problems only
// as text on standard error. So every walk runs in a child made with fork():
// its standard output and error go into a pipe that the parent keeps (the
// first few lines become part of a failure's description, nothing reaches the
// terminal), and requests and what it decodes travel over a socket pair as
// frames. A child that crashes, or sends no frame within the idle limit, is
// killed and the request fails with a description naming the file. A walk
// that sends rows is never cut short while rows keep coming: the limit is on
// silence.
//
// The child is started by the first request and then serves every later one,
// keeping what the server opened in it (the file, its page walker) between
// requests: a run pays for one process and one opening of the file however
// many tables it reads. After a request that failed through a crash or a
// time-out the next request starts a new child; a child found gone between
// requests (killed from outside) is replaced before the request is sent, so
// that request is not blamed on the file.
//
// The child runs only the server and leaves with _exit(), so it runs no
// destructor or exit handler of the parent's objects; it dies with the parent.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine::genuine {

// What the child's server writes to: frames of bytes, buffered.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void Send(std::string_view frame) = 0;
};

// Answers one request in the child, sending its answer as frames. It runs in
// the child's copy of the parent's memory: state that it keeps there (an open
// file) lasts from one request to the next of the same child and is never
// seen by the parent.
using RequestServer = std::function<Status(std::string_view request, FrameSink& sink)>;
using FrameHandler = std::function<Status(std::string_view frame)>;

struct ProcessLimits {
  std::chrono::milliseconds idleLimit{10000};
};

class ReaderProcess {
 public:
  // `path` names the file in the descriptions of a crash or a time-out. No
  // child is started until the first request.
  ReaderProcess(std::string path, RequestServer serve, ProcessLimits limits)
      : path_(std::move(path)), serve_(std::move(serve)), limits_(limits) {}
  // Ends the child.
  ~ReaderProcess();
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  // Has the child answer `request`: each frame it sends is handed to
  // `onFrame`, in order. The server's own failure is answered as it
  // described it, and the child stays. A failure from onFrame ends the child
  // and is answered; so is a crash or a silence, described with the file's
  // name. Send and Receive do the same in two steps, so that the caller can
  // work while the child does: each Send is followed by one Receive.
  Status Ask(std::string_view request, const FrameHandler& onFrame);
  Status Send(std::string_view request);
  Status Receive(const FrameHandler& onFrame);

  // The child's process id; -1 when none runs.
  pid_t child() const { return child_; }

 private:
  Status Start();
  bool Running();
  bool SendRequest(std::string_view request);
  // Kills the child and waits for it; its channels stay open to be read.
  void EndChild();
  void CloseChannels();

  std::string path_;
  RequestServer serve_;
  ProcessLimits limits_;
  pid_t child_ = -1;
  int channel_ = -1;      // the parent's end of the socket pair
  int log_ = -1;          // the read end of the child's standard output and error
  bool awaited_ = false;  // a request was sent whose answer is not yet received
};

}  // namespace engine::genuine
