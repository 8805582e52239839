#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "store/row.h"

namespace quelvo::store {
namespace {

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using IdsByName = std::unordered_map<std::string, std::uint32_t, TransparentHash, std::equal_to<>>;

// Field names seen by the program. Ids are never reused, so an id read from a row always names
// the same field for the life of the process.
struct FieldNames {
  std::shared_mutex mutex;
  std::deque<std::string> names{""};
  IdsByName ids;
};

FieldNames& field_names() {
  static FieldNames instance;
  return instance;
}

std::uint32_t shared_id(std::string_view name) {
  FieldNames& all = field_names();
  {
    std::shared_lock read(all.mutex);
    if (auto found = all.ids.find(name); found != all.ids.end()) return found->second;
  }
  std::unique_lock write(all.mutex);
  if (auto found = all.ids.find(name); found != all.ids.end()) return found->second;
  auto id = static_cast<std::uint32_t>(all.names.size());
  all.names.emplace_back(name);
  all.ids.emplace(all.names.back(), id);
  return id;
}

}  // namespace

// Each thread remembers the ids it has asked for: opening reads a million rows on two threads at
// once, and a shared lock taken for every field of every row would bounce between the cores.
std::uint32_t FieldKey::intern(std::string_view name) {
  thread_local IdsByName known;
  if (auto found = known.find(name); found != known.end()) return found->second;
  const std::uint32_t id = shared_id(name);
  known.emplace(std::string(name), id);
  return id;
}

std::string_view FieldKey::name_of(std::uint32_t id) {
  FieldNames& all = field_names();
  std::shared_lock read(all.mutex);
  return id < all.names.size() ? std::string_view(all.names[id]) : std::string_view();
}

FieldKey::FieldKey(std::string_view name) : id_(intern(name)) {}

std::string_view FieldKey::name() const { return name_of(id_); }

}  // namespace quelvo::store
