#include "ui/html.h"

namespace quelvo::ui {

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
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

template <typename Attrs, typename Children>
Html build(std::string_view tag, const Attrs& attrs, const Children& children) {
  std::string out = "<";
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
  if (is_void(tag)) return Html::literal(out);
  for (const Html& child : children) out += child.str();
  out += "</";
  out += tag;
  out += '>';
  return Html::literal(out);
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
  Html all;
  for (const Html& p : parts) all += p;
  return all;
}

}  // namespace quelvo::ui
