// The server's answers: the Content-Range and Retry-After headers (first two lines) and the body
// (the rest), read as an error object and as a page of rows taken into every synced table.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "sync/moments.h"
#include "sync/record_rules.h"
#include "sync/server_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelvo::sync;
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  const auto lines = quelvo::fuzz::lines_of(text);
  if (lines.size() < 3) return 0;
  (void)read_content_range_total(lines[0]);
  if (const auto wait = read_retry_after_ms(lines[1]); wait && *wait > kLongestRetryWaitMs)
    __builtin_trap();
  const std::string_view body = text.substr(lines[0].size() + lines[1].size() + 2);
  (void)sync_error_text(FailureKind::server, read_server_error(400, body).message);
  try {
    for (const auto& row : read_rows_answer(body)) {
      if (!row.is_object()) continue;
      for (std::string_view table : kSyncedTables) {
        const boost::json::object record = incoming_record(table, row.get_object());
        if (const auto* stamp = record.if_contains("updated_at"); stamp && stamp->is_string())
          (void)read_moment(stamp->get_string());
      }
    }
  } catch (const SyncFailure& failure) {
    (void)sync_error_text(failure);
  }
  return 0;
}
