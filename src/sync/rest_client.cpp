/*
 * Turns table reads, writes and function calls into HTTPS requests on one reused libcurl handle. A
 * public method builds the URL with `address`, then `exchange` runs `send` until it has an answer
 * to return or a failure to throw. `send` performs a single transfer and reports only transport
 * failures; `exchange` judges the HTTP status and decides on repeats. Since the handle and the
 * request count are shared by all calls without a lock, one client must not be used by two threads
 * at once.
 */
#include "sync/rest_client.h"

#include <curl/curl.h>

#include <boost/json/serialize.hpp>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "sync/server_answers.h"
#include "sync/sync_failure.h"

namespace quelvo::sync {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// libcurl may deliver a body in several pieces, so each is appended. Returning fewer bytes than
// were received would make it fail the transfer.
std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct HeaderSink {
  std::string content_range;
  std::string retry_after;
};

// libcurl calls this once per header line, ending included. "Content-Range: 0-999/2500" leaves
// "0-999/2500" in the sink; the status line and other headers match neither name and are ignored.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* out) {
  std::string_view line(data, size * count);
  auto* sink = static_cast<HeaderSink*>(out);
  // `name` must be given in lower case, as only the received line is lowered before comparing. The
  // colon is checked first, so a longer header name with the same beginning doesn't match.
  auto value_of = [&](std::string_view name) -> std::optional<std::string> {
    if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.remove_suffix(1);
    return std::string(value);
  };
  if (auto range = value_of("content-range")) sink->content_range = *range;
  if (auto retry = value_of("retry-after")) sink->retry_after = *retry;
  return size * count;
}

// A result other than 0 makes libcurl stop with `CURLE_ABORTED_BY_CALLBACK`. A null flag means the
// caller offers no way to abort.
int abort_check(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* abort = static_cast<const std::atomic<bool>*>(flag);
  return abort && abort->load() ? 1 : 0;
}

// Gathers the union of field names, in order of first appearance, because rows may carry different
// fields. Rows with {id, monto} and {id, detalle} give "id","monto","detalle", each name in
// quotes.
std::string quoted_columns(const boost::json::array& rows) {
  std::set<std::string> seen;
  std::string out;
  for (const auto& row : rows) {
    if (!row.is_object()) continue;
    for (const auto& field : row.get_object()) {
      if (!seen.insert(std::string(field.key())).second) continue;
      if (!out.empty()) out += ',';
      out += '"' + std::string(field.key()) + '"';
    }
  }
  return out;
}

}  // namespace

std::string in_list(const std::vector<std::string>& ids) {
  std::string out = "in.(";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += '"';
    for (char c : ids[i]) {
      // Inside quotes, a quote or backslash in an id needs a backslash before it, or it would end
      // or alter the item: a"b becomes "a\"b".
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + ")";
}

RestClient::RestClient(ServerSettings settings, RestOptions options)
    : settings_(std::move(settings)), options_(options) {
  // A function-local static runs the global setup once, on the first client, even if several
  // threads construct clients together. It has to precede `curl_easy_init`.
  static CurlGlobal global;
  curl_ = curl_easy_init();
}

RestClient::~RestClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

// Values are percent-encoded but keys are appended as given, so keys must already be fit for a
// URL. With offset and limit the result ends in "?offset=1000&limit=1000".
std::string RestClient::address(std::string_view path, const Query& query) const {
  std::string url = settings_.url + "/rest/v1/" + std::string(path);
  char separator = '?';
  for (const auto& [key, value] : query.params()) {
    char* escaped =
        curl_easy_escape(static_cast<CURL*>(curl_), value.data(), static_cast<int>(value.size()));
    url += separator + key + "=" + escaped;
    // `curl_easy_escape` allocates its result, which must be released with libcurl's own function.
    curl_free(escaped);
    separator = '&';
  }
  return url;
}

RestClient::Answer RestClient::send(std::string_view method, const std::string& url,
                                    const std::string* body,
                                    const std::vector<std::string>& headers, int retry) {
  CURL* curl = static_cast<CURL*>(curl_);
  // Reset clears every option yet keeps open connections, so reuse still works. It also means each
  // option must be set again below, or one from the last request would be missing.
  curl_easy_reset(curl);
  Answer answer;
  HeaderSink sink;
  curl_slist* list = nullptr;
  std::vector<std::string> all = headers;
  all.push_back("apikey: " + settings_.anon_key);
  all.push_back("Authorization: Bearer " + settings_.anon_key);
  all.push_back("Accept: application/json");
  if (body) all.push_back("Content-Type: application/json");
  if (retry > 0) all.push_back("X-Retry-Count: " + std::to_string(retry));
  for (const auto& header : all) list = curl_slist_append(list, header.c_str());

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // The first variable with a non-empty value wins; if neither has one, libcurl's default
  // authorities stay in use.
  for (const char* variable : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
    const char* bundle = std::getenv(variable);
    if (bundle && *bundle) {
      curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
      break;
    }
  }
  // Keeps libcurl from using signals for time-outs, which matters in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.timeout_ms);
  // Sets the verb itself. `CURLOPT_POSTFIELDS` below would otherwise make every request with a
  // body a POST, PATCH included.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, std::string(method).c_str());
  if (body) {
    // libcurl doesn't copy this buffer, so `body` must outlive the transfer. The explicit size
    // lets it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else if (method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
  // Progress is off by default, and while it is off `abort_check` is never called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abort_check);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options_.abort));
  char error_text[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);

  // Counted before the transfer, so repeats and failed attempts count too.
  ++requests_;
  if (options_.observe)
    options_.observe({std::string(method), url, body ? *body : "", all, body != nullptr});
  CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(list);
  // A time-out and a raised flag both become `abort`, a kind `exchange` doesn't repeat; other
  // transport errors become `network`, which it may.
  if (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_ABORTED_BY_CALLBACK)
    throw SyncFailure(FailureKind::abort, {0, {}, "The operation was aborted", {}, {}});
  if (result != CURLE_OK) {
    std::string message = *error_text ? error_text : curl_easy_strerror(result);
    throw SyncFailure(FailureKind::network, {0, {}, "network: " + message, {}, {}});
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.content_range = std::move(sink.content_range);
  answer.retry_after = std::move(sink.retry_after);
  return answer;
}

// Makes up to four sends when `repeatable`, otherwise one. Writes pass false: if the connection
// fails after the server applied a change, a repeat would apply it again.
RestClient::Answer RestClient::exchange(std::string_view method, const std::string& url,
                                        const std::string* body,
                                        const std::vector<std::string>& headers, bool repeatable) {
  for (int attempt = 0;; ++attempt) {
    bool last = !repeatable || attempt == 3;
    // The wait doubles with each attempt: 1000, 2000 and 4000 ms with the default base, unless the
    // cap is lower.
    long wait_ms = std::min<long>(options_.retry_base_ms << attempt, kLongestRetryWaitMs);
    try {
      Answer answer = send(method, url, body, headers, attempt);
      bool unavailable = answer.status == 503 || answer.status == 520;
      if (!unavailable || last) {
        if (answer.status >= 200 && answer.status < 300) return answer;
        // This throw is caught just below, where its kind `server` makes it leave at once instead
        // of being repeated.
        throw SyncFailure(FailureKind::server, read_server_error(answer.status, answer.body));
      }
      // A wait named by the server replaces the computed one; an unreadable header leaves it as it
      // was.
      if (auto asked = read_retry_after_ms(answer.retry_after)) wait_ms = *asked;
    } catch (const SyncFailure& failure) {
      if (last || failure.kind() != FailureKind::network) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
  }
}

// Without `count` the server isn't asked for a total, and `total` is empty when the range ends in
// "*".
Page RestClient::get(std::string_view table, const Query& query, bool count) {
  std::vector<std::string> headers;
  if (count) headers.push_back("Prefer: count=exact");
  Answer answer = exchange("GET", address(table, query), nullptr, headers, true);
  return {read_rows_answer(answer.body), read_content_range_total(answer.content_range)};
}

void RestClient::upsert(std::string_view table, const boost::json::array& rows) {
  std::string body = boost::json::serialize(rows);
  Query query;
  // `columns` tells PostgREST which fields to expect, so the objects of one array needn't all have
  // the same ones.
  query.add("columns", quoted_columns(rows));
  exchange("POST", address(table, query), &body, {"Prefer: resolution=merge-duplicates"}, false);
}

void RestClient::upsert(std::string_view table, const boost::json::object& row) {
  std::string body = boost::json::serialize(row);
  // A single row has just its own fields, so no `columns` is needed. The answer's body is dropped,
  // as in the other writes, so an empty one is fine.
  exchange("POST", address(table, {}), &body, {"Prefer: resolution=merge-duplicates"}, false);
}

void RestClient::patch(std::string_view table, std::string_view id,
                       const boost::json::object& changes) {
  std::string body = boost::json::serialize(changes);
  Query query;
  query.add("id", "eq." + std::string(id));
  exchange("PATCH", address(table, query), &body, {}, false);
}

boost::json::value RestClient::rpc(std::string_view function) {
  // The function is called without arguments, which PostgREST takes as an empty JSON object.
  std::string body = "{}";
  Answer answer = exchange("POST", address("rpc/" + std::string(function), {}), &body, {}, false);
  return read_json_answer(answer.body);
}

}  // namespace quelvo::sync
