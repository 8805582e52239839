/*
 * Builds markup from the inside out: text and attribute values are escaped as they are added,
 * element wraps its children through Html::around, and str writes the finished tree into one
 * string. A fragment of up to kPlainUpTo bytes is a single string, a larger one a shared node of
 * parts. The code relies on size_ being the exact number of bytes write_to produces, since it
 * chooses between the two forms and also decides what counts as empty.
 */
#include "ui/html.h"

#include <algorithm>
#include <utility>

namespace quelvo::ui {

namespace {
bool is_special(char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }
}  // namespace

void escape_into(std::string& out, std::string_view text) {
  // Runs of plain text go in whole: a page may escape a megabyte of names.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t special = at;
    while (special < text.size() && !is_special(text[special])) ++special;
    out.append(text, at, special - at);
    // The run reached the end, so there is no special character to read; going on would index past
    // the text.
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
      // Only the apostrophe is left here. A character added to is_special needs its own case, or
      // it would come out as an apostrophe.
      default:
        out += "&#39;";
    }
    at = special + 1;
  }
}

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  escape_into(out, text);
  return out;
}

Html Html::literal(std::string&& markup) {
  Html made;
  // Taken before the move below, which leaves markup with unspecified contents.
  made.size_ = markup.size();
  if (made.size_ <= kPlainUpTo)
    made.plain_ = std::move(markup);
  else
    made.parts_ = std::make_shared<Parts>(Parts{std::move(markup), {}, {}});
  return made;
}

Html Html::around(std::string open, std::span<const Html> inside, std::string_view close) {
  std::size_t size = open.size() + close.size();
  for (const Html& fragment : inside) size += fragment.size_;
  // Deciding before any vector is made means a small element never copies its children as
  // fragments, only their text.
  if (size <= kPlainUpTo) return plain_around(std::move(open), inside, close, size);
  return around(std::move(open), std::vector<Html>(inside.begin(), inside.end()), close);
}

Html Html::around(std::string open, std::vector<Html>&& inside, std::string_view close) {
  std::size_t size = open.size() + close.size();
  for (const Html& fragment : inside) size += fragment.size_;
  if (size <= kPlainUpTo) return plain_around(std::move(open), inside, close, size);
  // Empty fragments add nothing to the size already summed, so dropping them saves nodes without
  // changing it.
  std::erase_if(inside, [](const Html& fragment) { return fragment.empty(); });
  Html made;
  made.size_ = size;
  made.parts_ =
      std::make_shared<Parts>(Parts{std::move(open), std::move(inside), std::string(close)});
  return made;
}

// Every fragment inside is small enough to be plain text too.
Html Html::plain_around(std::string open, std::span<const Html> inside, std::string_view close,
                        std::size_t size) {
  Html made;
  made.size_ = size;
  made.plain_ = std::move(open);
  // Usually allocates nothing: opening_tag has already reserved room for the children and the
  // closing tag, and the move keeps that capacity.
  made.plain_.reserve(size);
  for (const Html& fragment : inside) made.plain_ += fragment.plain_;
  made.plain_ += close;
  return made;
}

Html& Html::operator+=(const Html& more) {
  if (more.empty()) return *this;
  if (empty()) return *this = more;
  // A sum within the limit means both sides are within it, so both are plain text. With 2000 bytes
  // here and 100 more, the sum of 2100 is over 2048 and the text becomes the first fragment of a
  // new node, which later additions can extend.
  if (size_ + more.size_ <= kPlainUpTo) {
    plain_ += more.plain_;
  } else if (parts_ && parts_.use_count() == 1 && parts_->close.empty()) {
    // Nobody else holds these parts and nothing comes after what is inside: it grows in place.
    parts_->inside.push_back(more);
  } else {
    *this = around({}, std::vector<Html>{std::move(*this), more}, {});
    // around has already counted both fragments, so the addition below must be skipped.
    return *this;
  }
  size_ += more.size_;
  return *this;
}

std::string Html::str() const {
  std::string out;
  out.reserve(size_);
  write_to(out);
  return out;
}

// Recurses through the tree, with each level appending to the same string, so nested text is
// copied once however deep it lies.
void Html::write_to(std::string& out) const {
  if (!parts_) {
    out += plain_;
    return;
  }
  out += parts_->open;
  for (const Html& fragment : parts_->inside) fragment.write_to(out);
  out += parts_->close;
}

Html text(std::string_view content) { return Html::literal(escape(content)); }

namespace {
bool is_void(std::string_view tag) {
  for (std::string_view v : {"input", "br", "meta", "link", "img", "hr"})
    if (tag == v) return true;
  return false;
}

std::string closing_tag(std::string_view tag) { return "</" + std::string(tag) + ">"; }

// The opening tag, written into a string with room for `room_after` more characters.
template <typename Attrs>
std::string opening_tag(std::string_view tag, const Attrs& attrs, std::size_t room_after = 0) {
  // An estimate for reserve, not a limit: 2 for the angle brackets and 4 per attribute for the
  // space, the equals sign and two quotes, so type="button" takes 4 + 6 + 4 = 14. Escaping can
  // make the result longer, and absent attributes are counted though not written.
  std::size_t size = tag.size() + 2 + room_after;
  for (const Attr& a : attrs) size += a.name.size() + a.value.size() + 4;
  std::string out;
  out.reserve(size);
  out += '<';
  out += tag;
  for (const Attr& a : attrs) {
    if (!a.present) continue;
    out += ' ';
    out += a.name;
    out += "=\"";
    escape_into(out, a.value);
    out += '"';
  }
  out += '>';
  return out;
}

std::size_t size_of(std::span<const Html> fragments) {
  std::size_t size = 0;
  for (const Html& fragment : fragments) size += fragment.size();
  return size;
}

// `children` is a span of fragments to share, or a vector of them to take over. The opening tag is
// written with room for the rest, so a small element stays in the one string.
template <typename Attrs, typename Children>
Html build(std::string_view tag, const Attrs& attrs, Children&& children) {
  // Void elements have no closing tag, so any children given are ignored.
  if (is_void(tag)) return Html::literal(opening_tag(tag, attrs));
  std::string closing = closing_tag(tag);
  // The children are measured here, before the next line may move them away.
  std::string open = opening_tag(tag, attrs, size_of(children) + closing.size());
  return Html::around(std::move(open), std::forward<Children>(children), closing);
}
}  // namespace

Html element(std::string_view tag, std::initializer_list<Attr> attrs,
             std::initializer_list<Html> children) {
  return build(tag, attrs, std::span<const Html>(children.begin(), children.size()));
}

Html element(std::string_view tag, const std::vector<Attr>& attrs,
             const std::vector<Html>& children) {
  return build(tag, attrs, std::span<const Html>(children));
}

// The rvalue reaches the around overload that takes the vector over, so a long list is neither
// copied nor shared fragment by fragment.
Html element(std::string_view tag, const std::vector<Attr>& attrs, std::vector<Html>&& children) {
  return build(tag, attrs, std::move(children));
}

// With nothing before or after the parts, a large result has an empty close, which is what lets +=
// extend it in place.
Html join(const std::vector<Html>& parts) { return Html::around({}, parts, {}); }

Html join(std::vector<Html>&& parts) { return Html::around({}, std::move(parts), {}); }

}  // namespace quelvo::ui
