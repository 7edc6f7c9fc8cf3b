// Measures the Jet 4 writer against the checker's `create` (Jackcess, in
// the shared test data's tools/jackcess) on the same work: writing the large
// table of the writer's tests (large_table.h) with RECORDS records as a Jet 4
// file. The checker reads
// the records from a table text in its dump form, made once before the
// rounds; our side (jet4_write) makes each record as it writes it. The two
// run alternately as processes of their own; the report gives the medians,
// their ratio, each round's ratio, the peak memory of each and the size of
// each file. It only measures and reports: it never fails on a slow machine.
//
// Usage: jet4_write_comparison JET4_WRITE JETCHECK WORKDIR [records]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "large_table.h"
#include "process_measurement.h"

namespace fs = std::filesystem;

namespace {

// The same table in the dump form that `jetcheck create` reads.
void WriteTableText(const fs::path& path, long records) {
  std::ofstream out(path, std::ios::binary);
  out << "TABLE\tBig\nCOLUMN\t1\tId\tLONG\tauto\nCOLUMN\t2\tName\tTEXT\tlen=50 compressed\n"
         "COLUMN\t3\tAmount\tDOUBLE\t-\n";
  char amount[32];
  for (long i = 1; i <= records; ++i) {
    std::snprintf(amount, sizeof amount, "%g", kelvra_test::LargeTableAmount(i));
    out << "ROW\t" << i << '\t' << kelvra_test::LargeTableName(i, records) << '\t' << amount
        << '\n';
  }
  out << "INDEX\tBig\tName\t-\tName ASC\nINDEX\tBig\tPrimaryKey\tprimary,unique,required\tId ASC\n"
         "END\tBig\n";
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code absent;
  const std::uintmax_t size = fs::file_size(file, absent);
  return absent ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cout << "Usage: jet4_write_comparison JET4_WRITE JETCHECK WORKDIR [records]\n";
    return 0;
  }
  const std::string ours = fs::absolute(argv[1]).string();
  const std::string jetcheck = argv[2];
  const fs::path dir = fs::absolute(argv[3]);
  const long records = argc > 4 ? std::atol(argv[4]) : 1000000;
  // Only the files it writes are replaced: the folder itself, named on the
  // command line, is never emptied.
  fs::create_directories(dir);
  const fs::path text = dir / "table.txt", ourFile = dir / "ours.mdb",
                 peerFile = dir / "jackcess.mdb";
  auto runOurs = [&] {
    fs::remove(ourFile);
    return RunProcess({ours, ourFile.string(), std::to_string(records)}, dir);
  };
  std::printf("jet4-write: %ld records\n", records);
  if (!fs::exists(jetcheck)) {
    const Measurement alone = runOurs();
    std::printf("jet4-write Kelvra %8.3f s (%6ld KB, exit %d)   no peer: %s is absent\n",
                alone.seconds, alone.peakKilobytes, alone.status, jetcheck.c_str());
    return 0;
  }
  WriteTableText(text, records);
  Report("jet4-write", "jetcheck-create", Compare(runOurs, [&] {
           fs::remove(peerFile);
           return RunProcess({jetcheck, "create", peerFile.string(), text.string()}, dir);
         }));
  std::printf("file sizes: Kelvra %ju bytes, jetcheck create %ju bytes\n", SizeOf(ourFile),
              SizeOf(peerFile));
  return 0;
}
