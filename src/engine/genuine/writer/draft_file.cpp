#include "engine/genuine/writer/draft_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/genuine/jet_format.h"

namespace engine::genuine::writer {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

Result<DraftFile> DraftFile::Create(const std::string& target, int mode) {
  const std::string draft = target + ".new-" + std::to_string(getpid());
  unlink(draft.c_str());
  const int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    return Status::File("The database file " + Quoted(target) +
                        " cannot be written: " + std::strerror(errno) + ".");
  }
  DraftFile file(target, draft, fd);
  if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    return file.Failure("setting its permissions", errno);
  }
  return file;
}

DraftFile::DraftFile(DraftFile&& other) noexcept
    : target_(std::move(other.target_)), draft_(std::move(other.draft_)), fd_(other.fd_) {
  other.fd_ = -1;
  other.draft_.clear();
}

DraftFile::~DraftFile() {
  if (fd_ >= 0) close(fd_);
  if (!draft_.empty()) unlink(draft_.c_str());
}

Status DraftFile::Failure(const std::string& doing, int error) const {
  if (error == ENOSPC || error == EDQUOT) {
    return Status::File("The disk is full: the database file " + Quoted(target_) +
                        " was not written and is unchanged.");
  }
  return Status::File("The database file " + Quoted(target_) + " was not written (" + doing + ": " +
                      std::strerror(error) + "); it is unchanged.");
}

Status DraftFile::WritePage(std::uint32_t page, const Bytes& bytes) {
  if (fd_ < 0) return Status::Internal("A draft page was written after the draft was closed.");
  if (bytes.size() != jet4::kPageSize) return Status::Internal("A page of the wrong size.");
  const off_t at = static_cast<off_t>(page) * static_cast<off_t>(jet4::kPageSize);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure("writing", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

Status DraftFile::Commit() {
  if (fd_ < 0) return Status::Internal("The draft was committed twice.");
  if (fsync(fd_) != 0) return Failure("syncing", errno);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Failure("closing", errno);
  if (rename(draft_.c_str(), target_.c_str()) != 0) return Failure("renaming", errno);
  draft_.clear();
  const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return Status::Ok();
}

}  // namespace engine::genuine::writer
