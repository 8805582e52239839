#include "domain/comparison.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <optional>
#include <stdexcept>

#include "domain/text.h"

namespace quelvo::domain {
namespace {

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

// The comparison form before trimming.
std::string unicode_plain_form(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString decomposed = decomposition().normalize(unicode_of(text), status);
  if (U_FAILURE(status)) throw std::runtime_error("No se pudo descomponer un texto");
  icu::UnicodeString plain = without_marks(decomposed);
  plain.toLower(icu::Locale::getRoot());
  std::string out;
  plain.toUTF8String(out);
  return out;
}

std::string unicode_lower_case(std::string_view text) {
  icu::UnicodeString unicode = unicode_of(text);
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

// Lists of thousands of names are matched on every keystroke, and going through ICU costs a few
// microseconds a name. Names here are written in ASCII and the Latin-1 letters (á, ñ, ü, ...), and
// over those both forms work character by character (no Latin-1 letter decomposes into anything
// that reorders with its neighbours, and lower case needs no context outside Greek), so such texts
// are mapped from a table of each character's form, which ICU itself fills once. Any other text
// goes through ICU whole.
class Latin1Forms {
 public:
  explicit Latin1Forms(std::string (*form)(std::string_view)) {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      const char encoded[] = {static_cast<char>(0xC2 + i / 64), static_cast<char>(0x80 + i % 64)};
      forms_[i] = form(std::string_view(encoded, 2));
    }
  }

  // Nothing when the text has a character outside ASCII and Latin-1, or bytes that are not UTF-8.
  std::optional<std::string> map(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
      const auto lead = static_cast<unsigned char>(text[at]);
      if (lead < 0x80) {
        out += lead >= 'A' && lead <= 'Z' ? static_cast<char>(lead - 'A' + 'a') : text[at];
        ++at;
        continue;
      }
      if ((lead != 0xC2 && lead != 0xC3) || at + 1 >= text.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(text[at + 1]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      out += forms_[(lead - 0xC2) * 64 + (next & 0x3F)];
      at += 2;
    }
    return out;
  }

 private:
  std::array<std::string, 128> forms_;  // U+0080 to U+00FF
};

}  // namespace

std::string comparison_form(std::string_view text) {
  static const Latin1Forms forms(unicode_plain_form);
  std::optional<std::string> mapped = forms.map(text);
  return std::string(trim(mapped ? *mapped : unicode_plain_form(text)));
}

std::string lower_case(std::string_view text) {
  static const Latin1Forms forms(unicode_lower_case);
  std::optional<std::string> mapped = forms.map(text);
  return mapped ? std::move(*mapped) : unicode_lower_case(text);
}

}  // namespace quelvo::domain
