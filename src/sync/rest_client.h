#pragma once
// The REST client of the hosted backend: PostgREST requests over HTTPS only, with verified TLS,
// authenticated by the publishable key alone (in `apikey` and as Bearer). One connection is kept
// and reused across requests; every request has its own time-out, and an abort flag the caller
// may raise. Read requests that fail on the network or get 503/520 are repeated up to 3 times.
// Answers are read here, once, into typed values; failures are thrown as SyncFailure.
//
// The certificate authorities are the system's, or the bundle named by CURL_CA_BUNDLE or
// SSL_CERT_FILE when set.
#include <atomic>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/server_settings.h"

namespace quelvo::sync {

// A request as sent: what the benchmarks replay to measure the server's own share.
struct SentRequest {
  std::string method;
  std::string url;
  std::string body;
  std::vector<std::string> headers;
  bool has_body = false;
};

struct RestOptions {
  long timeout_ms = 25000;
  long retry_base_ms = 1000;
  const std::atomic<bool>* abort = nullptr;
  std::function<void(const SentRequest&)> observe;
};

// Query parameters of a request, each value percent-encoded when the request is made.
class Query {
 public:
  Query& add(std::string_view key, std::string_view value) {
    params_.emplace_back(std::string(key), std::string(value));
    return *this;
  }
  const std::vector<std::pair<std::string, std::string>>& params() const { return params_; }

 private:
  std::vector<std::pair<std::string, std::string>> params_;
};

// "in.(a,b,c)" with every id quoted, so an id with a comma or a bracket cannot change the list.
std::string in_list(const std::vector<std::string>& ids);

struct Page {
  boost::json::array rows;
  std::optional<std::int64_t> total;  // from Content-Range, when the server counted
};

class RestClient {
 public:
  RestClient(ServerSettings settings, RestOptions options = {});
  ~RestClient();
  RestClient(const RestClient&) = delete;
  RestClient& operator=(const RestClient&) = delete;

  const ServerSettings& settings() const { return settings_; }

  Page get(std::string_view table, const Query& query, bool count = false);
  // Upsert with merge of duplicates; an array lists every field name in `columns`.
  void upsert(std::string_view table, const boost::json::array& rows);
  void upsert(std::string_view table, const boost::json::object& row);
  void patch(std::string_view table, std::string_view id, const boost::json::object& changes);
  boost::json::value rpc(std::string_view function);

  std::uint64_t requests_made() const { return requests_; }

 private:
  struct Answer {
    long status = 0;
    std::string body;
    std::string content_range;
    std::string retry_after;
  };
  Answer send(std::string_view method, const std::string& url, const std::string* body,
              const std::vector<std::string>& headers, int retry);
  Answer exchange(std::string_view method, const std::string& url, const std::string* body,
                  const std::vector<std::string>& headers, bool repeatable);
  std::string address(std::string_view path, const Query& query) const;

  ServerSettings settings_;
  RestOptions options_;
  void* curl_ = nullptr;
  std::uint64_t requests_ = 0;
};

}  // namespace quelvo::sync
