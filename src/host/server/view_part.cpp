#include "host/server/view_part.h"

namespace quelvo::host::server {
namespace {

bool is_name_end(char c) { return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\n'; }

// Whether a tag named `name` opens (or, with the slash, closes) at `at`.
bool tag_at(std::string_view markup, std::size_t at, std::string_view name, bool closing) {
  std::size_t next = at + 1;
  if (closing) {
    if (next >= markup.size() || markup[next] != '/') return false;
    ++next;
  }
  return markup.compare(next, name.size(), name) == 0 && next + name.size() < markup.size() &&
         is_name_end(markup[next + name.size()]);
}

// The end of the element opened at `begin`, named `name`: nested elements of the same name are
// counted, so the closing tag found is its own.
std::optional<std::size_t> closing_end(std::string_view markup, std::size_t begin,
                                       std::string_view name) {
  int depth = 0;
  for (std::size_t at = markup.find('<', begin); at != std::string_view::npos;
       at = markup.find('<', at + 1)) {
    if (tag_at(markup, at, name, false)) {
      ++depth;
    } else if (tag_at(markup, at, name, true) && --depth == 0) {
      const std::size_t close = markup.find('>', at);
      if (close == std::string_view::npos) return std::nullopt;
      return close + 1;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ElementSpan> element_span(std::string_view markup, std::string_view id) {
  const std::string attribute = " id=\"" + std::string(id) + "\"";
  const std::size_t found = markup.find(attribute);
  if (found == std::string_view::npos ||
      markup.find(attribute, found + 1) != std::string_view::npos)
    return std::nullopt;
  const std::size_t begin = markup.rfind('<', found);
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t name_end = begin + 1;
  while (name_end < markup.size() && !is_name_end(markup[name_end])) ++name_end;
  const std::string_view name = markup.substr(begin + 1, name_end - begin - 1);
  // The attribute must be the opening tag's own, not text after another tag.
  if (name.empty() || markup.find('>', begin) < found) return std::nullopt;
  const std::optional<std::size_t> end = closing_end(markup, begin, name);
  if (!end) return std::nullopt;
  return ElementSpan{begin, *end};
}

std::optional<std::string> changed_part(std::string_view shown, std::string_view fresh,
                                        std::string_view id) {
  const std::optional<ElementSpan> before = element_span(shown, id);
  const std::optional<ElementSpan> after = element_span(fresh, id);
  if (!before || !after) return std::nullopt;
  const bool same_around = shown.substr(0, before->begin) == fresh.substr(0, after->begin) &&
                           shown.substr(before->end) == fresh.substr(after->end);
  if (!same_around) return std::nullopt;
  return std::string(fresh.substr(after->begin, after->end - after->begin));
}

}  // namespace quelvo::host::server
