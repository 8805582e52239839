#pragma once
// The interface's small persistent key-value storage (the connection choice, the chosen role and
// the like): a JSON object of texts in preferencias.json in the configuration folder.
#include <boost/json/object.hpp>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::store {

class Preferences {
 public:
  // Reads <folder>/preferencias.json. A missing, unreadable or damaged file reads as empty and is
  // left as it is until the first change replaces it. The folder is created on the first change.
  explicit Preferences(std::filesystem::path folder);

  std::optional<std::string> get(std::string_view key) const;
  // Each change replaces the file atomically before it becomes visible. When the file cannot be
  // written, throws std::runtime_error with a Spanish text and nothing changes.
  void set(std::string_view key, std::string_view value);
  void remove(std::string_view key);

 private:
  void store(boost::json::object changed);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  boost::json::object values_;
};

}  // namespace quelvo::store
