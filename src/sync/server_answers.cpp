/*
 * Reads the server's raw text into typed values for the REST client. The readers of headers and
 * error bodies never treat odd text as a failure: they give an empty result or a fallback message.
 * The readers of successful answers throw `bad_answer` instead, because a caller can't go on
 * without the data.
 */
#include "sync/server_answers.h"

#include <boost/json/serialize.hpp>
#include <limits>
#include <string>

#include "domain/json_text.h"

namespace quelvo::sync {
namespace {

// A string comes back without quotes and another kind as its JSON text, so a numeric code 42 reads
// as "42". Missing and null both give an empty string.
std::string text_of(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (!value || value->is_null()) return {};
  if (value->is_string()) return std::string(value->get_string());
  return boost::json::serialize(*value);
}

// Digits only, with no more than fits; a longer number is not read rather than wrapped.
std::optional<std::int64_t> whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Tests before multiplying, so the sum can't overflow: 9223372036854775807 is still read,
    // while one ending in 8 is refused at its last digit.
    if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ServerError read_server_error(long status, std::string_view body) {
  ServerError error{status, {}, {}, {}, {}};
  boost::system::error_code parse_error;
  boost::json::value parsed = domain::parse_outside_json(body, parse_error);
  if (!parse_error && parsed.is_object()) {
    const auto& object = parsed.get_object();
    error.code = text_of(object, "code");
    error.message = text_of(object, "message");
    error.details = text_of(object, "details");
    error.hint = text_of(object, "hint");
  }
  // Covers a body that isn't JSON, such as a proxy's HTML page: status 502 gives "HTTP 502".
  if (error.message.empty()) error.message = "HTTP " + std::to_string(status);
  return error;
}

std::optional<std::int64_t> read_content_range_total(std::string_view content_range) {
  auto slash = content_range.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return whole_number(content_range.substr(slash + 1));
}

std::optional<long> read_retry_after_ms(std::string_view retry_after) {
  const std::optional<std::int64_t> seconds = whole_number(retry_after);
  if (!seconds) return std::nullopt;
  // Comparing in seconds first keeps a huge value from overflowing in the product. "2" gives 2000,
  // and a date, which the header also allows, gives nothing.
  return *seconds >= kLongestRetryWaitMs / 1000 ? kLongestRetryWaitMs
                                                : static_cast<long>(*seconds * 1000);
}

boost::json::value read_json_answer(std::string_view body) {
  boost::system::error_code error;
  boost::json::value value = domain::parse_outside_json(body, error);
  if (error)
    throw SyncFailure(FailureKind::bad_answer,
                      {0, {}, "El servidor respondió algo que no es JSON.", {}, {}});
  return value;
}

boost::json::array read_rows_answer(std::string_view body) {
  boost::json::value rows = read_json_answer(body);
  // An object is refused too, even though it is valid JSON.
  if (!rows.is_array())
    throw SyncFailure(FailureKind::bad_answer,
                      {0, {}, "El servidor no respondió una lista.", {}, {}});
  return std::move(rows.get_array());
}

}  // namespace quelvo::sync
