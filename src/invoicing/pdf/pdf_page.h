#pragma once
// One page's content stream of the voucher PDF: texts in the two standard fonts and filled or
// outlined rectangles, in the order they are drawn.
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::invoicing::pdf {

struct Color {
  double r, g, b;
};
inline constexpr Color kGreen{0.078, 0.376, 0.239};
inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kText{0.18, 0.16, 0.14};
inline constexpr Color kPale{0.94, 0.96, 0.95};
inline constexpr Color kZebra{0.97, 0.98, 0.97};
inline constexpr Color kSand{0.91, 0.89, 0.84};

enum class Font { regular, bold };  // F1 Helvetica, F2 Helvetica-Bold

// "(…)" with WinAnsi bytes, escapes and octal codes: plain ASCII.
std::string pdf_string(std::string_view utf8);
// Collapsed blanks, cut at the last space within `width` characters.
std::vector<std::string> wrapped(std::string_view text, std::size_t width);
// The first wrapped line.
std::string first_line(std::string_view text, std::size_t width);

class Page {
 public:
  void fill(Color color);
  void text(Font font, double size, double x, double y, std::string_view utf8);
  // Right-aligned at `right`, assuming 0.52 of the size per character.
  void text_right(Font font, double size, double right, double y, std::string_view utf8);
  // Starts no further left than `min_x`.
  void text_right_from(Font font, double size, double right, double min_x, double y,
                       std::string_view utf8);
  void rect(Color color, double x, double y, double width, double height);
  // A filled rectangle in the colour last set.
  void area(double x, double y, double width, double height);
  void outline(Color color, double line_width, double x, double y, double width, double height);
  const std::string& content() const { return content_; }

 private:
  void line(std::string text);
  std::string content_;
};

// The PDF 1.4 file of the pages, every object numbered as described for voucher files.
std::string pdf_file(const std::vector<Page>& pages);

// Character count as the right alignment counts them.
std::size_t characters(std::string_view utf8);

}  // namespace quelvo::invoicing::pdf
