#pragma once
// A small HTML builder that escapes by construction: text and attribute values always go through
// escape(); only fragments already built as Html can be nested without escaping.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelvo::ui {

std::string escape(std::string_view text);

class Html {
 public:
  Html() = default;
  const std::string& str() const& { return markup_; }
  // A page's markup may be megabytes: the last holder hands it over rather than copying it.
  std::string str() && { return std::move(markup_); }
  Html& operator+=(const Html& more) {
    markup_ += more.markup_;
    return *this;
  }
  friend Html operator+(Html a, const Html& b) { return a += b; }
  // For markup written in the program itself (never for anything a person typed).
  static Html literal(std::string_view markup) { return Html(std::string(markup)); }
  static Html literal(const char* markup) { return literal(std::string_view(markup)); }
  static Html literal(std::string&& markup) { return Html(std::move(markup)); }

 private:
  explicit Html(std::string markup) : markup_(std::move(markup)) {}
  std::string markup_;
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
Html join(const std::vector<Html>& parts);

}  // namespace quelvo::ui
