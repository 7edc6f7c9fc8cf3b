// DraftFile: the file a write goes to, made under a draft name beside the
// target (target.new-<pid>), written page by page in any order, synced, and
// only then renamed over the target. Until Commit succeeds the target is not
// touched, so a killed process or a full disk leaves the previous file
// byte-identical; a draft that is not committed is removed when the
// DraftFile is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/genuine/writer/byte_buffer.h"
#include "engine/status.h"

namespace engine::genuine::writer {

class DraftFile {
 public:
  // Creates the draft, with the permission bits `mode` when it is not -1;
  // fails with a fileError naming the target.
  static Result<DraftFile> Create(const std::string& target, int mode = -1);
  DraftFile(DraftFile&& other) noexcept;
  DraftFile& operator=(DraftFile&&) = delete;
  DraftFile(const DraftFile&) = delete;
  ~DraftFile();

  // Writes one whole page (page.size() must be the page size) at its place.
  Status WritePage(std::uint32_t page, const Bytes& bytes);
  // Syncs the draft, renames it over the target and syncs the folder.
  Status Commit();

  const std::string& target() const { return target_; }

 private:
  DraftFile(std::string target, std::string draft, int fd)
      : target_(std::move(target)), draft_(std::move(draft)), fd_(fd) {}
  Status Failure(const std::string& doing, int error) const;

  std::string target_;
  std::string draft_;
  int fd_ = -1;
};

}  // namespace engine::genuine::writer
