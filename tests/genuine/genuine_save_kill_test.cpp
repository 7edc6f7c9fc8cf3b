// Kill test of the end-of-run save of a genuine Jet 4 file, through the real
// program: a run that changes one record of a large genuine file is killed
// with SIGKILL at random moments, most of them while it writes the file
// back. After every kill the file must be byte-identical to the previous one
// or, when the save had finished, a whole file that holds the change; never
// anything in between. A later run clears the drafts the killed ones left.
//
// Usage: genuine_save_kill_test KELVRA WORKDIR [kills]
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using kelvra_test::ReadBytes;
using kelvra_test::WriteBytes;
using Clock = std::chrono::steady_clock;

// The previous file: 2^17 records of a table with a primary key and a text
// index, made by doubling the table.
std::string MakeScript() {
  std::string script =
      "CREATE TABLE t (id LONG CONSTRAINT pk PRIMARY KEY, name TEXT(40), amount DOUBLE);\n"
      "CREATE INDEX byName ON t (name);\n"
      "INSERT INTO t VALUES (0, \"record 0\", 0);\n";
  for (long step = 1; step < (1L << 17); step *= 2) {
    script += "INSERT INTO t SELECT id + " + std::to_string(step) + " AS id, \"record \" & (id + " +
              std::to_string(step) + ") AS name, amount FROM t;\n";
  }
  return script;
}

const char* const kChangeScript = "UPDATE t SET amount = 42 WHERE id = 77;\n";
const char* const kReadScript = "SELECT amount FROM t WHERE id = 77;\n";

struct Run {
  kelvra_test::ProgramOutcome outcome;
  std::chrono::microseconds took{0};
};

// Runs Kelvra in `work`; kills it after `killAfter` (never when negative).
Run RunKelvra(const fs::path& kelvra, const std::vector<std::string>& args, const fs::path& work,
              std::chrono::microseconds killAfter = std::chrono::microseconds(-1)) {
  const auto start = Clock::now();
  kelvra_test::ProgramRun run(kelvra, args, work);
  if (killAfter.count() >= 0) {
    std::this_thread::sleep_for(killAfter);
    run.Kill(SIGKILL);
  }
  Run done{run.Wait(), {}};
  done.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  return done;
}

bool Killed(const Run& run) { return !run.outcome.exited; }

std::vector<std::string> Drafts(const fs::path& work) {
  std::vector<std::string> drafts;
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("target.mdb.new-", 0) == 0) drafts.push_back(name);
  }
  return drafts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: genuine_save_kill_test KELVRA WORKDIR [kills]\n");
    return 2;
  }
  const fs::path kelvra = fs::absolute(argv[1]);
  const fs::path work = fs::absolute(argv[2]);
  const int kills = argc > 3 ? std::atoi(argv[3]) : 10;
  fs::remove_all(work);
  fs::create_directories(work);
  WriteBytes(work / "make.sql", MakeScript());
  WriteBytes(work / "change.sql", kChangeScript);
  WriteBytes(work / "read.sql", kReadScript);
  const fs::path target = work / "target.mdb";

  const Run made = RunKelvra(kelvra, {"-g", "-c", "make.sql", "target.mdb"}, work);
  if (!made.outcome.exited || made.outcome.status != 0) {
    std::printf("FAILED: the previous file could not be made:\n%s", made.outcome.output.c_str());
    return 1;
  }
  const std::string previous = ReadBytes(target);
  // How long the run takes without its save (-n), and with it.
  const Run checked = RunKelvra(kelvra, {"-n", "change.sql", "target.mdb"}, work);
  const Run saved = RunKelvra(kelvra, {"change.sql", "target.mdb"}, work);
  const std::string read = RunKelvra(kelvra, {"read.sql", "target.mdb"}, work).outcome.output;
  if (saved.outcome.status != 0 || read.find("\n42\n") == std::string::npos) {
    std::printf("FAILED: the change was not saved:\n%s%s", saved.outcome.output.c_str(),
                read.c_str());
    return 1;
  }
  const long before = checked.took.count() * 9 / 10;
  const long span = std::max(1L, static_cast<long>(saved.took.count()) - before);

  std::mt19937 random(12345);
  int failed = 0, killed = 0;
  for (int i = 0; i < kills; ++i) {
    WriteBytes(target, previous);
    const auto after = std::chrono::microseconds(
        before + static_cast<long>(random() % static_cast<unsigned long>(span)));
    const Run run = RunKelvra(kelvra, {"change.sql", "target.mdb"}, work, after);
    if (Killed(run)) ++killed;
    const std::string now = ReadBytes(target);
    if (now == previous) continue;
    const Run check = RunKelvra(kelvra, {"read.sql", "target.mdb"}, work);
    if (check.outcome.status != 0 || check.outcome.output.find("\n42\n") == std::string::npos) {
      std::printf(
          "FAILED: kill %d after %ld us left a file that is neither the previous one nor "
          "the saved one:\n%s",
          i, static_cast<long>(after.count()), check.outcome.output.c_str());
      ++failed;
    }
  }
  // The drafts of killed runs are cleared by the next run that may save the file.
  WriteBytes(target, previous);
  const std::size_t left = Drafts(work).size();
  RunKelvra(kelvra, {"read.sql", "target.mdb"}, work);
  if (!Drafts(work).empty()) {
    std::printf("FAILED: drafts of killed runs were left: %s\n", Drafts(work).front().c_str());
    ++failed;
  }
  std::printf(
      "%d kills of a run whose save takes about %ld us (%ld us without it), %d mid-run, "
      "%zu drafts left and cleared\n",
      kills, static_cast<long>(saved.took.count()), static_cast<long>(checked.took.count()), killed,
      left);
  std::printf("%d failed\n", failed);
  return failed == 0 ? 0 : 1;
}
