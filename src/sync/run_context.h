#pragma once
// What the steps of one sync run share: the device's side, the REST client, the records refused
// so far and the progress a large first exchange shows.
#include <atomic>
#include <boost/json/array.hpp>
#include <cstdint>

#include "sync/local_side.h"
#include "sync/rest_client.h"

namespace quelvo::sync {

struct SyncProgress {
  std::atomic<bool> running{false};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> to_send{0};
  std::atomic<std::uint64_t> to_receive{0};
};

struct RunContext {
  LocalSide& local;
  RestClient& rest;
  SyncProgress& progress;
  boost::json::array& rechazados;  // the records refused so far in the run
};

// Reads every page of a query: 1000 rows at a time, counted by the server when it can, handing
// each page to `page` as it arrives.
template <typename F>
void paged_read(RestClient& rest, std::string_view table, const Query& query, F&& page) {
  constexpr std::int64_t kPage = 1000;
  std::int64_t received = 0;
  while (true) {
    Query with_range = query;
    with_range.add("offset", std::to_string(received)).add("limit", std::to_string(kPage));
    Page answer = rest.get(table, with_range, true);
    std::int64_t count = static_cast<std::int64_t>(answer.rows.size());
    if (count == 0) return;
    received += count;
    page(answer.rows, answer.total);
    if (answer.total ? received >= *answer.total : count < kPage) return;
  }
}

}  // namespace quelvo::sync
