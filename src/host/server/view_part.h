#pragma once
// The part of a view that a live field changes. Typing in a picker's search field changes the
// picker's list and nothing else, so the answer can be that list alone when the rest of the new
// view is, byte for byte, the view the page shows: the page then morphs a list, not the page.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::host::server {

// Where the element with this id starts and ends in markup the program wrote: every text and
// attribute value in it is escaped, so a '<' always opens a tag.
struct ElementSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // just after its closing tag
};
std::optional<ElementSpan> element_span(std::string_view markup, std::string_view id);

// The new markup of the element `id` when everything else in `fresh` is exactly what `shown`
// holds around the same element; nothing when the element is missing from either or anything
// around it differs, and then the whole view must go.
std::optional<std::string> changed_part(std::string_view shown, std::string_view fresh,
                                        std::string_view id);

}  // namespace quelvo::host::server
