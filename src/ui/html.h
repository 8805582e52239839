#pragma once
// A small HTML builder that escapes by construction: text and attribute values always go through
// escape(); only fragments already built as Html can be nested without escaping.
//
// Small fragments are plain text, copied into the element around them. A large one keeps its
// parts as a tree shared with the fragments built around it, so a page of thousands of rows is
// written out once, at the top, instead of being copied again at every level of nesting.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::ui {

std::string escape(std::string_view text);
// The same, added to the end of `out`.
void escape_into(std::string& out, std::string_view text);

class Html {
 public:
  Html() = default;
  // The whole markup, written out in one go.
  std::string str() const;
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Html& operator+=(const Html& more);
  friend Html operator+(Html a, const Html& b) { return a += b; }
  // For markup written in the program itself (never for anything a person typed).
  static Html literal(std::string_view markup) { return literal(std::string(markup)); }
  static Html literal(const char* markup) { return literal(std::string_view(markup)); }
  static Html literal(std::string&& markup);
  // Markup around fragments: `open`, the fragments in order, then `close`.
  static Html around(std::string open, std::span<const Html> inside, std::string_view close);
  static Html around(std::string open, std::vector<Html>&& inside, std::string_view close);

 private:
  // Fragments up to this size are kept as plain text; copying them costs less than sharing them.
  static constexpr std::size_t kPlainUpTo = 2048;
  struct Parts {
    std::string open;
    std::vector<Html> inside;
    std::string close;
  };
  static Html plain_around(std::string open, std::span<const Html> inside, std::string_view close,
                           std::size_t size);
  void write_to(std::string& out) const;

  std::string plain_;             // the markup of a small fragment
  std::shared_ptr<Parts> parts_;  // or the parts of a large one
  std::size_t size_ = 0;
};

struct Attr {
  std::string_view name;
  std::string value;
  bool present = true;  // a boolean attribute such as disabled is written only when present
};

Html text(std::string_view content);
Html element(std::string_view tag, std::initializer_list<Attr> attrs,
             std::initializer_list<Html> children = {});
Html element(std::string_view tag, const std::vector<Attr>& attrs,
             const std::vector<Html>& children);
// The same, taking the children over rather than sharing them: for long lists built in place.
Html element(std::string_view tag, const std::vector<Attr>& attrs, std::vector<Html>&& children);
Html join(const std::vector<Html>& parts);
Html join(std::vector<Html>&& parts);

}  // namespace quelvo::ui
