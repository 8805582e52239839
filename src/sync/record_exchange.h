#pragma once
// The exchange of one record table with the server: push of what changed here, pull of what
// changed elsewhere.
#include <optional>
#include <string>
#include <string_view>

#include "sync/run_context.h"

namespace quelvo::sync {

void push_table(RunContext& run, std::string_view table);

struct PullOptions {
  bool reception = false;  // the server stamps `recibido`
  std::string cursor;      // rows received after it, when not empty
  bool review_due = false;
};
// Answers the latest reception seen, when any.
std::optional<std::int64_t> pull_table(RunContext& run, std::string_view table,
                                       const PullOptions& options);

}  // namespace quelvo::sync
