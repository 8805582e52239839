/*
 * Reduces the wanted name to its comparison form once, then compares each ASCII text in place and
 * builds a form only for the others.
 */
#include "domain/name_match.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

bool is_ascii(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass without the cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// For ASCII, the comparison form is the trimmed text in lower case.
bool ascii_matches(std::string_view text, std::string_view form) {
  text = trim(text);
  // The sizes must be compared first: std::equal would otherwise read past the end of a shorter
  // form.
  return text.size() == form.size() &&
         std::equal(text.begin(), text.end(), form.begin(),
                    [](char a, char b) { return ascii_lower(a) == b; });
}

}  // namespace

SameName::SameName(std::string_view name) : form_(comparison_form(name)) {}

bool SameName::operator()(std::string_view text) const {
  return is_ascii(text) ? ascii_matches(text, form_) : comparison_form(text) == form_;
}

}  // namespace quelvo::domain
