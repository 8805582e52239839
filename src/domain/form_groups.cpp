/*
 * Finds a text's group in two steps: trimmed text to comparison form, then form to group number.
 * The first step is remembered in form_of_text_, which find also fills although it opens no group.
 */
#include "domain/form_groups.h"

#include "domain/comparison.h"
#include "domain/text.h"

namespace quelvo::domain {

const std::string& FormGroups::form_of(std::string_view trimmed) {
  auto known = form_of_text_.find(trimmed);
  if (known == form_of_text_.end())
    known = form_of_text_.emplace(std::string(trimmed), comparison_form(trimmed)).first;
  return known->second;
}

std::size_t FormGroups::group_of(std::string_view text) {
  text = trim(text);
  if (text.empty()) return npos;
  const std::string& form = form_of(text);
  if (form.empty()) return npos;
  // The next free index into names_ is the new group's number, so a name must be added exactly
  // when the form is new.
  const auto [group, opened] = by_form_.try_emplace(form, names_.size());
  if (opened) names_.emplace_back(text);
  return group->second;
}

std::size_t FormGroups::find(std::string_view text) {
  text = trim(text);
  if (text.empty()) return npos;
  const auto group = by_form_.find(form_of(text));
  return group == by_form_.end() ? npos : group->second;
}

}  // namespace quelvo::domain
