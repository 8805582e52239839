#pragma once
// The server's answers read into typed values: the rows of a page, the total of Content-Range, the
// wait of Retry-After and the PostgREST error object. An answer that is not what was asked for is
// thrown as SyncFailure of kind bad_answer.
#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sync/sync_failure.h"

namespace quelvo::sync {

// Past this, a wait the server asks for is cut to it.
inline constexpr long kLongestRetryWaitMs = 30000;

// The error object of a failed request, or what can be said of an answer that is not one.
ServerError read_server_error(long status, std::string_view body);

// "0-99/1234" gives 1234; nothing when the server did not count or the total does not read.
std::optional<std::int64_t> read_content_range_total(std::string_view content_range);

// Retry-After in seconds as milliseconds, at most kLongestRetryWaitMs; nothing when it is not a
// whole number of seconds.
std::optional<long> read_retry_after_ms(std::string_view retry_after);

boost::json::value read_json_answer(std::string_view body);
boost::json::array read_rows_answer(std::string_view body);

}  // namespace quelvo::sync
