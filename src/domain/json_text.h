#pragma once
// JSON text from outside the program: rows stored by the earlier edition, files, the server's
// answers. Such text may hold a lone UTF-16 surrogate escape, such as "\ud83d" of an emoji cut to a
// field limit in the middle: valid JSON, but no character. It reads as U+FFFD, the replacement
// character, as a browser shows it, so the rest of the record is not lost.
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::domain {

// The text with every lone surrogate escape written as "\ufffd"; nothing when it has none (or is
// not JSON a parser could read anyway), so a reader retries only when this answers a text.
std::optional<std::string> with_lone_surrogates_replaced(std::string_view json);

// Parses JSON text from outside by that rule; `error` is set as boost::json::parse sets it.
boost::json::value parse_outside_json(std::string_view json, boost::system::error_code& error);

}  // namespace quelvo::domain
