// FileIdentity: which file a path names and in which state: the device and
// inode, the size and the time of the last change. A genuine file is read a
// table at a time, each time from its path, and saved back by renaming a new
// file over it: comparing identities tells when another program changed or
// replaced the file meanwhile, whose tables can then no longer be read
// against the catalog already read, and whose changes a save would lose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine::genuine {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // the last change, in nanoseconds since the epoch

  // The identity of the file at `path` (symbolic links followed); nullopt
  // when it cannot be read.
  static std::optional<FileIdentity> Of(const std::string& path);
  // The identity of the open file `fd`.
  static std::optional<FileIdentity> OfOpenFile(int fd);

  bool operator==(const FileIdentity&) const = default;
};

}  // namespace engine::genuine
