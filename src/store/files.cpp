#include "store/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace quelvo::store {
namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

// The system calls take C strings, so a path with a NUL byte inside would silently name another
// file; such a path is refused instead.
bool names_a_file(const std::filesystem::path& file) {
  return file.native().find('\0') == std::string::npos;
}

// Closes the descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closing can report a late write error, so callers that care close explicitly.
  std::error_code close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code{} : last_error();
  }

 private:
  int fd_;
};

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code sync_folder(const std::filesystem::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return last_error();
  if (::fsync(dir.get()) != 0) return last_error();
  return dir.close();
}

// One write of a file, counted for as long as it lives among the writes of the same file under
// way in this program, so that one write never takes another's new file for a leftover.
class ReplacementUnderWay {
 public:
  explicit ReplacementUnderWay(std::string file) : file_(std::move(file)) {
    std::lock_guard lock(mutex_);
    alone_ = writes_[file_]++ == 0;
  }
  ~ReplacementUnderWay() {
    std::lock_guard lock(mutex_);
    if (--writes_[file_] == 0) writes_.erase(file_);
  }
  ReplacementUnderWay(const ReplacementUnderWay&) = delete;
  ReplacementUnderWay& operator=(const ReplacementUnderWay&) = delete;
  // Whether no other write of the file was under way when this one began.
  bool alone() const { return alone_; }

 private:
  static inline std::mutex mutex_;
  static inline std::map<std::string, int> writes_;
  std::string file_;
  bool alone_ = false;
};

// A replacement cut short by a crash leaves its new file behind, named like the ones replace_file
// makes (a dot, the name, a dot and six characters); the next replacement of the file removes it.
void remove_leftovers(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
        entry.is_regular_file(error))
      std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& file) {
  if (!names_a_file(file)) return std::nullopt;
  Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.get(), block, sizeof block);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

std::error_code write_file(const std::filesystem::path& file, std::string_view bytes) {
  if (!names_a_file(file)) return std::make_error_code(std::errc::invalid_argument);
  Descriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!out.valid()) return last_error();
  if (auto error = write_all(out.get(), bytes)) return error;
  return out.close();
}

std::error_code replace_file(const std::filesystem::path& file, std::string_view bytes) {
  if (!names_a_file(file)) return std::make_error_code(std::errc::invalid_argument);
  const std::filesystem::path folder = file.parent_path();
  const std::string prefix = "." + file.filename().string() + ".";
  const ReplacementUnderWay under_way(file.string());
  if (under_way.alone()) remove_leftovers(folder, prefix);
  std::string temporary = (folder / (prefix + "XXXXXX")).string();
  Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) return last_error();
  std::error_code error = write_all(out.get(), bytes);
  if (!error && ::fsync(out.get()) != 0) error = last_error();
  if (auto closed = out.close(); !error) error = closed;
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) error = last_error();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  return sync_folder(folder);
}

}  // namespace quelvo::store
