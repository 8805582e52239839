#pragma once
// Maps keyed by text that are searched with views into rows, so a lookup allocates nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quelvo::domain {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// Views into rows that outlive the set (the rows of one pass of a rule).
using ViewSet = std::unordered_set<std::string_view>;

}  // namespace quelvo::domain
