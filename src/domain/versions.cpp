/*
 * Decides whether an offered dotted version is newer than the installed one without converting a
 * part to an integer. Both texts are trimmed and split at the dots, each part is reduced to its
 * significant digits, and the shorter list is padded before the first difference decides.
 */
#include "domain/versions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "domain/text.h"

namespace quelvo::domain {
namespace {

// A part as its digits without leading zeros ("" for 0); nothing when it is not a whole number.
// Comparing digit strings keeps parts of any length exact.
std::optional<std::string_view> whole_number(std::string_view part) {
  if (part.empty() ||
      !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const auto first = part.find_first_not_of('0');
  return first == part.npos ? std::string_view{} : part.substr(first);
}

std::vector<std::string_view> parts_of(std::string_view version) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto dot = version.find('.', start);
    // With no dot left the count runs far past the end and substr clamps it. "1.2." gives "1", "2"
    // and "", so a trailing dot adds an empty part.
    parts.push_back(version.substr(start, dot - start));
    if (dot == version.npos) return parts;
    start = dot + 1;
  }
}

// Neither text may have leading zeros, so the longer one is the larger number: "10" beats "9" by
// size, though as text it sorts first.
int compare_numbers(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

bool is_newer_version(std::string_view installed, std::string_view offered) {
  installed = trim(installed);
  offered = trim(offered);
  if (installed.empty() || offered.empty()) return false;
  std::vector<std::string_view> offered_parts;
  for (std::string_view part : parts_of(offered)) {
    const auto number = whole_number(part);
    if (!number) return false;
    offered_parts.push_back(*number);
  }
  std::vector<std::string_view> installed_parts;
  for (std::string_view part : parts_of(installed))
    installed_parts.push_back(whole_number(part).value_or(std::string_view{}));
  const std::size_t count = std::max(offered_parts.size(), installed_parts.size());
  // The added views are empty, which is how whole_number writes 0, so 1.2 and 1.2.0 compare equal.
  offered_parts.resize(count);
  installed_parts.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int order = compare_numbers(offered_parts[i], installed_parts[i]);
    if (order != 0) return order > 0;
  }
  return false;
}

}  // namespace quelvo::domain
