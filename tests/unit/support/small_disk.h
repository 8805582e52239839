#pragma once
// A real small disk for the tests of a full or read-only data folder: a tmpfs of a given size
// mounted on a temporary folder. Mounting needs root, which the tests run as; where the system
// refuses it, mounted() is false and the test says it was skipped.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace quelvo::test {

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) refusal_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return folder_.path(); }

  // Takes every free byte with a file of its own, so the next write that needs room fails.
  void fill() {
    const int filler = ::open(filler_path().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(65536, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2)
      while (::write(filler, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    ::close(filler);
  }
  // Gives the room back.
  void free_space() { std::filesystem::remove(filler_path()); }

  // The whole disk read-only or writable again, as a disk the system remounts.
  bool set_read_only(bool read_only) {
    const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return ::mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  std::filesystem::path filler_path() const { return folder_.path() / "relleno"; }

  TempFolder folder_;
  bool mounted_ = false;
  std::string refusal_;
};

}  // namespace quelvo::test
