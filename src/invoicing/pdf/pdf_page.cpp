/*
 * Builds PDF content streams as text and packs the finished pages into one file. Drawing calls on
 * a Page each append operators ending in a newline, so later shapes cover earlier ones and the
 * fill colour last set stays in force for the texts and areas that follow. Text passes through one
 * UTF-8 decoder, whether it is being counted, wrapped or escaped, so widths are in characters and
 * not bytes. Once the pages are drawn, pdf_file numbers the objects and records their byte offsets
 * for the cross-reference table.
 */
#include "invoicing/pdf/pdf_page.h"

#include <cstdio>

namespace quelvo::invoicing::pdf {
namespace {

// Decodes one UTF-8 character; an invalid byte stands for itself.
char32_t next_code(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text is read as a single byte, which keeps the loop below
  // inside the view and still moves `at` forward.
  if (at + length > text.size()) length = 1;
  // The shift leaves just the payload bits of the lead byte. For "é" (C3 A9) length is 2, C3 & 1F
  // gives 3, and 3 << 6 | 29 hex gives 233.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(at + i) & 0x3F);
  at += length;
  return code;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  // The three fixed decimals guarantee a dot, and the dot stops the zero stripping: "100.000"
  // becomes "100." and then "100", while "12.500" becomes "12.5".
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string collapsed(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      blank = true;
      continue;
    }
    // A run of blanks is written only when another character follows, so leading and trailing
    // blanks vanish and inner runs become one space.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Byte offset of the character at `index`.
std::size_t offset_of(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < index && at < text.size(); ++i) next_code(text, at);
  return at;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::size_t characters(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) next_code(utf8, at);
  return count;
}

std::string pdf_string(std::string_view utf8) {
  std::string out = "(";
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = next_code(utf8, at);
    // Codes that do not fit in one byte cannot be written with the single-byte font encoding, so
    // "€" prints as a question mark.
    if (code > 255) code = '?';
    if (code == '(' || code == ')' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 32 || code > 126) {
      // Octal with exactly three digits, so a digit that follows in the text is not taken as part
      // of the code: "é" (233) becomes \351.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned>(code));
      out += escaped;
    } else {
      out += static_cast<char>(code);
    }
  }
  return out + ")";
}

std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::string rest = collapsed(text);
  // Empty text gives one line holding a space, so the result has at least one element and callers
  // may take front() unchecked. `width` must be at least 1, because each round below has to cut
  // something off.
  if (characters(rest) <= width) return {rest.empty() ? " " : rest};
  std::vector<std::string> lines;
  while (characters(rest) > width) {
    // The last space at or before position `width` (0-based character positions).
    std::size_t cut = width;
    std::size_t space = std::string::npos;
    // Position `width` itself is included: a space there means the words before it fill the line
    // exactly. The loop condition guarantees that the position exists.
    for (std::size_t i = 0; i <= width; ++i) {
      const std::size_t at = offset_of(rest, i);
      if (at < rest.size() && rest[at] == ' ') space = i;
    }
    // A space before position 12 would leave a very short line, so the text is then cut hard at
    // `width`, even inside a word.
    if (space != std::string::npos && space >= 12) cut = space;
    const std::size_t at = offset_of(rest, cut);
    lines.push_back(trimmed(std::string_view(rest).substr(0, at)));
    rest = trimmed(std::string_view(rest).substr(at));
  }
  if (!rest.empty()) lines.push_back(rest);
  return lines;
}

std::string first_line(std::string_view text, std::size_t width) {
  return wrapped(text, width).front();
}

void Page::line(std::string text) {
  content_ += text;
  content_ += '\n';
}

void Page::fill(Color color) {
  line(number(color.r) + " " + number(color.g) + " " + number(color.b) + " rg");
}

void Page::text(Font font, double size, double x, double y, std::string_view utf8) {
  // The text matrix is set afresh for each text, so x and y are page coordinates from the lower
  // left corner and do not depend on the text before.
  line(std::string("BT /") + (font == Font::bold ? "F2 " : "F1 ") + number(size) + " Tf 1 0 0 1 " +
       number(x) + " " + number(y) + " Tm " + pdf_string(utf8) + " Tj ET");
}

void Page::text_right(Font font, double size, double right, double y, std::string_view utf8) {
  // Ten characters at size 9 count as 46.8 points, so with `right` at 548 the text starts at
  // 501.2.
  text(font, size, right - static_cast<double>(characters(utf8)) * size * 0.52, y, utf8);
}

void Page::text_right_from(Font font, double size, double right, double min_x, double y,
                           std::string_view utf8) {
  const double x = right - static_cast<double>(characters(utf8)) * size * 0.52;
  // Text too long for the space keeps its start at `min_x` and runs past `right` instead.
  text(font, size, x < min_x ? min_x : x, y, utf8);
}

void Page::rect(Color color, double x, double y, double width, double height) {
  // The colour stays set afterwards, so callers must call fill again before writing text on the
  // rectangle.
  fill(color);
  area(x, y, width, height);
}

void Page::area(double x, double y, double width, double height) {
  line(number(x) + " " + number(y) + " " + number(width) + " " + number(height) + " re f");
}

void Page::outline(Color color, double line_width, double x, double y, double width,
                   double height) {
  // RG sets the stroke colour, which is separate from the fill colour, so an outline leaves the
  // colour of later texts alone.
  line(number(color.r) + " " + number(color.g) + " " + number(color.b) + " RG " +
       number(line_width) + " w " + number(x) + " " + number(y) + " " + number(width) + " " +
       number(height) + " re S");
}

std::string pdf_file(const std::vector<Page>& pages) {
  // Object numbers are computed ahead and must match the order of push_back into `bodies`: 1
  // catalog, 2 page tree, then a page and its content in turn, then the fonts. Two pages give
  // pages 3 and 5, contents 4 and 6, and fonts 7 and 8.
  const std::size_t count = pages.size();
  std::vector<std::string> bodies;
  bodies.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (std::size_t k = 0; k < count; ++k)
    kids += (k ? " " : "") + std::to_string(3 + 2 * k) + " 0 R";
  bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  const std::string fonts = "/Resources << /Font << /F1 " + std::to_string(3 + 2 * count) +
                            " 0 R /F2 " + std::to_string(4 + 2 * count) + " 0 R >> >>";
  for (std::size_t k = 0; k < count; ++k) {
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                     std::to_string(4 + 2 * k) + " 0 R " + fonts + " >>");
    const std::string& content = pages[k].content();
    // The content ends with its own newline, which Length counts, so "endstream" starts on a fresh
    // line without another one.
    bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                     "endstream");
  }
  bodies.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  bodies.push_back(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");

  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the object's first byte.
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    // Each entry must be exactly 20 bytes, including the space before the newline, because readers
    // find entries by multiplying.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  // Size counts the free entry 0 as well, hence one more than the number of bodies.
  file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF";
  return file;
}

}  // namespace quelvo::invoicing::pdf
