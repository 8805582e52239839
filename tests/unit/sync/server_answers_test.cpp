/*
 * Feeds good and malformed text to the readers of the server's headers and bodies. Each reader
 * reports trouble in its own way: a header number gives an empty optional, an error body falls
 * back to the HTTP status, and a page of rows throws SyncFailure.
 */
#include "sync/server_answers.h"

#include <gtest/gtest.h>

namespace quelvo::sync {
namespace {

// Headers as any server could send them; a number past 64 bits is not read rather than wrapped.
TEST(ServerAnswers, CountsAndWaitsReadOnlyWholeNumbers) {
  // Each header goes through both readers, so a row also checks that neither accepts the other's
  // form: "5" has no total and "0-99/1234" is no wait.
  struct Case {
    const char* header;
    std::optional<std::int64_t> total;
    std::optional<long> wait_ms;
  };
  // Waits are seconds turned into milliseconds, 29 giving 29000, with kLongestRetryWaitMs as the
  // ceiling. The largest signed 64-bit number can be read but would overflow when multiplied by
  // 1000, so the ceiling has to act before the product.
  const Case cases[] = {
      {"0-99/1234", 1234, std::nullopt},
      {"*/0", 0, std::nullopt},
      {"0-9/*", std::nullopt, std::nullopt},
      {"0-9/", std::nullopt, std::nullopt},
      {"5", std::nullopt, 5000},
      {"0", std::nullopt, 0},
      {"29", std::nullopt, 29000},
      {"3600", std::nullopt, kLongestRetryWaitMs},
      {"99999999999999999999", std::nullopt, std::nullopt},
      {"0-9/99999999999999999999", std::nullopt, std::nullopt},
      {"9223372036854775807", std::nullopt, kLongestRetryWaitMs},
      {"-5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_content_range_total(c.header), c.total) << c.header;
    EXPECT_EQ(read_retry_after_ms(c.header), c.wait_ms) << c.header;
  }
}

TEST(ServerAnswers, ErrorObjectsAndAnswersThatAreNotOne) {
  // Fields that are not text are still read: a null becomes empty and the number 7 becomes "7".
  const ServerError error = read_server_error(
      409, R"({"code":"23505","message":"duplicate key","details":null,"hint":7})");
  EXPECT_EQ(error.code, "23505");
  EXPECT_EQ(error.message, "duplicate key");
  EXPECT_EQ(error.details, "");
  EXPECT_EQ(error.hint, "7");
  for (const char* body : {"<html>Bad gateway</html>", "[1]", R"({"message":null})", ""})
    EXPECT_EQ(read_server_error(502, body).message, "HTTP 502") << body;
}

TEST(ServerAnswers, APageIsAListOfRows) {
  EXPECT_EQ(read_rows_answer(R"([{"id":"a"}])").size(), 1u);
  // ADD_FAILURE is reached only when nothing was thrown, so accepting one of these bodies fails
  // the test.
  for (const char* body : {"{}", "no es JSON", ""}) {
    try {
      read_rows_answer(body);
      ADD_FAILURE() << body;
    } catch (const SyncFailure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::bad_answer) << body;
    }
  }
}

}  // namespace
}  // namespace quelvo::sync
