// ProgressLine: the one line that shows, on a terminal, how far a long run
// has come: the script line reached (of all the script's lines, when the
// script is a file) and the statements per second so far.
//
// It appears once the run has taken two seconds, is rewritten in place at
// most a few times a second, and is erased before any other output, so that
// it never stays in what the run prints. ConsoleSink erases it; the runner's
// flush after every statement updates it. Disabled (standard output is no
// terminal), it writes nothing at all.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  // Puts text straight out (flushed), ahead of nothing pending.
  using Writer = std::function<void(const std::string& text)>;

  // A line for a run that started at `start`; writes nothing unless
  // `enabled`.
  ProgressLine(bool enabled, Writer write, Clock::time_point start = Clock::now());

  // The script whose lines are counted when the line first shows ("-",
  // standard input, has no count).
  void Track(const std::string& scriptFile) { scriptFile_ = scriptFile; }
  // After a statement: shows or rewrites the line when it is due (at `now`).
  void Update(int line, long statements) {
    if (enabled_) Update(line, statements, Clock::now());
  }
  void Update(int line, long statements, Clock::time_point now);
  // Before any other output: erases the line if it shows.
  void Erase() {
    if (shownWidth_ != 0) EraseShown();
  }

 private:
  void EraseShown();

  bool enabled_;
  Writer write_;
  Clock::time_point start_;
  Clock::time_point shownAt_{};
  std::string scriptFile_;
  std::optional<long> totalLines_;
  bool counted_ = false;
  std::size_t shownWidth_ = 0;  // 0 while nothing shows
};

// The number of lines of the regular file `path`, a last line without a line
// end included; none for standard input, a pipe or a file that cannot be
// read.
std::optional<long> CountScriptLines(const std::string& path);
