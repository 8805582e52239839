#include "ui/html.h"

#include <algorithm>

namespace quelvo::ui {

std::string escape(std::string_view text) {
  // Long runs of plain text go in whole: a page may escape a megabyte of names.
  static constexpr std::string_view kSpecial = "&<>\"'";
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t special = std::min(text.find_first_of(kSpecial, at), text.size());
    out.append(text, at, special - at);
    if (special == text.size()) break;
    switch (text[special]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += "&#39;";
    }
    at = special + 1;
  }
  return out;
}

Html text(std::string_view content) { return Html::literal(escape(content)); }

namespace {
bool is_void(std::string_view tag) {
  for (std::string_view v : {"input", "br", "meta", "link", "img", "hr"})
    if (tag == v) return true;
  return false;
}

// Every level of nesting copies its content once more; sizing the markup first keeps that to one
// copy, where growing it would copy a list of thousands of rows several times over.
template <typename Attrs, typename Children>
std::size_t markup_size(std::string_view tag, const Attrs& attrs, const Children& children) {
  std::size_t size = 2 * tag.size() + 5;
  for (const Attr& a : attrs) size += a.name.size() + a.value.size() + 4;
  for (const Html& child : children) size += child.str().size();
  return size;
}

template <typename Attrs, typename Children>
Html build(std::string_view tag, const Attrs& attrs, const Children& children) {
  std::string out;
  out.reserve(markup_size(tag, attrs, children));
  out += '<';
  out += tag;
  for (const Attr& a : attrs) {
    if (!a.present) continue;
    out += ' ';
    out += a.name;
    out += "=\"";
    out += escape(a.value);
    out += '"';
  }
  out += '>';
  if (is_void(tag)) return Html::literal(std::move(out));
  for (const Html& child : children) out += child.str();
  out += "</";
  out += tag;
  out += '>';
  return Html::literal(std::move(out));
}
}  // namespace

Html element(std::string_view tag, std::initializer_list<Attr> attrs,
             std::initializer_list<Html> children) {
  return build(tag, attrs, children);
}

Html element(std::string_view tag, const std::vector<Attr>& attrs,
             const std::vector<Html>& children) {
  return build(tag, attrs, children);
}

Html join(const std::vector<Html>& parts) {
  std::size_t size = 0;
  for (const Html& p : parts) size += p.str().size();
  std::string all;
  all.reserve(size);
  for (const Html& p : parts) all += p.str();
  return Html::literal(std::move(all));
}

}  // namespace quelvo::ui
