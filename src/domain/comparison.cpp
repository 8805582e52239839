#include "domain/comparison.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "domain/text.h"

namespace quelvo::domain {
namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Almost every name is plain ASCII, where decomposition changes nothing and there are no marks.
std::string ascii_form(std::string_view text) { return ascii_lower(trim(text)); }

icu::UnicodeString unicode_of(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

const icu::Normalizer2& decomposition() {
  static const icu::Normalizer2* const nfd = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU no ofrece la descomposición NFD");
    return instance;
  }();
  return *nfd;
}

icu::UnicodeString without_marks(const icu::UnicodeString& text) {
  icu::UnicodeString kept;
  for (int32_t at = 0; at < text.length();) {
    const UChar32 c = text.char32At(at);
    if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
    at += U16_LENGTH(c);
  }
  return kept;
}

std::string unicode_form(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString decomposed = decomposition().normalize(unicode_of(text), status);
  if (U_FAILURE(status)) throw std::runtime_error("No se pudo descomponer un texto");
  icu::UnicodeString plain = without_marks(decomposed);
  plain.toLower(icu::Locale::getRoot());
  std::string out;
  plain.toUTF8String(out);
  return std::string(trim(out));
}

}  // namespace

std::string comparison_form(std::string_view text) {
  return is_ascii(text) ? ascii_form(text) : unicode_form(text);
}

std::string lower_case(std::string_view text) {
  if (is_ascii(text)) return ascii_lower(text);
  icu::UnicodeString unicode = unicode_of(text);
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

}  // namespace quelvo::domain
