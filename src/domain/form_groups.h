#pragma once
// Groups texts by comparison form ("Milanesa" and "milanesa " are one product), naming each group
// with the first text met. Every distinct text is put in comparison form only once, so a pass over
// years of rows that repeat a few hundred descriptions builds only what the groups keep.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "domain/text_hash.h"

namespace quelvo::domain {

class FormGroups {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The group of the trimmed text, opened (named with it) when new; npos for a text whose form is
  // empty.
  std::size_t group_of(std::string_view text);
  // The group of the text when one is open; npos otherwise. Opens nothing.
  std::size_t find(std::string_view text);

  std::size_t size() const { return names_.size(); }
  const std::string& name(std::size_t group) const { return names_[group]; }

 private:
  const std::string& form_of(std::string_view trimmed);

  TextMap<std::size_t> by_form_;
  TextMap<std::string> form_of_text_;
  std::vector<std::string> names_;
};

}  // namespace quelvo::domain
