#pragma once
// Field limits count characters as the earlier edition did, in UTF-16 code units: an accented
// letter counts one, an emoji two. Cutting never splits a character.
#include <cstddef>
#include <string_view>

namespace quelvo::domain {

// The length of the UTF-8 text in UTF-16 code units.
std::size_t text_length(std::string_view text);

// The longest beginning of the text of at most `limit` UTF-16 code units; a character that would
// straddle the limit is left out whole.
std::string_view cut_text(std::string_view text, std::size_t limit);

// Trimmed, then cut: how every text field is stored.
std::string_view trimmed_and_cut(std::string_view text, std::size_t limit);

}  // namespace quelvo::domain
