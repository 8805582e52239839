/*
 * Lets integration tests drive a live backend over HTTP and play the part of devices that sync
 * against it. A test asks Backend for a new server and gets its URL, which it then passes to
 * Device, to server_rows and to the fault, age and request-count calls; those last three cut the
 * server name back out of it. Control calls go through one blocking libcurl helper that throws on
 * failure. Device's own table helpers and the local work of its sync engine run under one mutex,
 * so neither sees the other's half-done changes.
 */
#include "support/backend.h"

#include <curl/curl.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdlib>
#include <stdexcept>

#include "domain/ids.h"
#include "sync/pending_deletions.h"
#include "sync/run_context.h"

namespace quelvo::test {
namespace {

// An empty variable counts as missing, so a run started without the backend stops with a message
// naming the variable rather than later on a malformed URL.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value)
    throw std::runtime_error(std::string("Falta ") + name +
                             ": corra estas pruebas con tools/gateway/run_with_backend.mjs");
  return value;
}

// libcurl may hand over the body in several pieces, hence the append. Returning anything other
// than size * count would make it abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// With an empty body curl stays on its default GET, which requests() relies on; any other body
// turns the call into a POST. Throws both when the transfer fails and when the status is 300 or
// more.
boost::json::value control(const std::string& path, const std::string& body) {
  const Backend& backend = Backend::get();
  CURL* curl = curl_easy_init();
  std::string answer;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("apikey: " + backend.key).c_str());
  headers = curl_slist_append(headers, ("Authorization: Bearer " + backend.key).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/json");
  std::string url = backend.origin + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, std::getenv("CURL_CA_BUNDLE"));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // curl keeps this pointer without copying the text, so body has to outlive curl_easy_perform.
  if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The header list must live until the transfer ends. Freeing it before the check below releases
  // it on the throwing path too.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK || status >= 300)
    throw std::runtime_error("control " + path + " falló: " + answer);
  // The parser rejects empty text, so an answer without a body is read as an empty object.
  return boost::json::parse(answer.empty() ? "{}" : answer);
}

std::string base_of(std::string_view server) {
  return std::string(server.substr(server.rfind('/') + 1));
}

}  // namespace

// The environment is read on the first call only. If a variable is missing the exception leaves
// the static unbuilt, and the next call tries again.
const Backend& Backend::get() {
  static const Backend backend{environment("QUELVO_PRUEBA_ORIGEN"),
                               environment("QUELVO_PRUEBA_CLAVE")};
  return backend;
}

// The process id keeps parallel runs apart and the counter keeps servers within one run apart: the
// second server of process 812 is "prueba_812_2". Any kind other than "bare" gets the full
// template.
std::string Backend::new_server(std::string_view kind) const {
  static int made = 0;
  std::string name = "prueba_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
  std::string plantilla = kind == "bare" ? "plantilla_sin_recibido" : "plantilla";
  control("/_control/bases",
          boost::json::serialize(boost::json::object{{"nombre", name}, {"plantilla", plantilla}}));
  return origin + "/" + name;
}

void Backend::faults(std::string_view server, const boost::json::array& faults) const {
  control("/_control/fallas", boost::json::serialize(boost::json::object{{"base", base_of(server)},
                                                                         {"fallas", faults}}));
}

void Backend::age_receptions(std::string_view server, int minutes) const {
  control("/_control/antiguedad", boost::json::serialize(boost::json::object{
                                      {"base", base_of(server)}, {"minutos", minutes}}));
}

std::uint64_t Backend::requests(std::string_view server) const {
  auto answer = control("/_control/pedidos?base=" + base_of(server), "");
  return answer.as_object().at("pedidos").to_number<std::uint64_t>();
}

sync::RestOptions Device::quick() {
  sync::RestOptions options;
  options.timeout_ms = 4000;
  options.retry_base_ms = 20;
  return options;
}

// The settings are stored before the engine that works with them is built. The engine's callback
// captures this, so it depends on the Device staying alive at the same address.
Device::Device(std::string_view server, sync::RestOptions rest) : preferences_(folder_.path()) {
  tables_.abrir(folder_.path() / "quelvo.db");
  sync::store_settings(preferences_, server, Backend::get().key);
  sync::LocalSide local{tables_, preferences_,
                        [this](const std::function<void()>& work) {
                          // This is the mutex that act() takes, and it is not recursive: work
                          // passed to act() must not call another helper that locks it.
                          std::lock_guard lock(mutex_);
                          work();
                        },
                        [] { return std::chrono::system_clock::now(); }};
  engine_ = std::make_unique<sync::SyncEngine>(
      local, [] { return true; }, rest);
}

boost::json::object Device::sync() { return engine_->run(); }

void Device::add(std::string_view table, boost::json::object record) {
  record["updated_at"] = domain::now_stamp();
  record["sync_state"] = "insert";
  act([&](store::TableStore& tables) { tables[table].put(record); });
}

// The record must already exist, because the result of get is dereferenced directly.
void Device::edit(std::string_view table, std::string_view id, const boost::json::object& changes) {
  act([&](store::TableStore& tables) {
    boost::json::object record = tables[table].get(id)->to_object();
    for (const auto& field : changes) record[field.key()] = field.value();
    record["updated_at"] = domain::now_stamp();
    // A record still marked "insert" keeps that mark, so an add followed by an edit remains an
    // insert.
    if (record["sync_state"] != "insert") record["sync_state"] = "update";
    tables[table].put(record);
  });
}

// Removing the record and queueing its deletion share one transaction, so the two are stored
// together.
void Device::remove(std::string_view table, std::string_view id) {
  act([&](store::TableStore& tables) {
    tables.transaction([&] {
      tables[table].remove(id);
      sync::queue_pending_deletions(tables, {{std::string(table), std::string(id)}});
    });
  });
}

// The row is turned into an object while the lock is held, so no pointer into the table escapes. A
// missing record gives an empty object.
boost::json::object Device::record(std::string_view table, std::string_view id) {
  return act([&](store::TableStore& tables) {
    const store::Row* row = tables[table].get(id);
    return row ? row->to_object() : boost::json::object();
  });
}

bool Device::has(std::string_view table, std::string_view id) {
  return act([&](store::TableStore& tables) { return tables[table].get(id) != nullptr; });
}

std::size_t Device::count(std::string_view table) {
  return act([&](store::TableStore& tables) { return tables[table].count(); });
}

boost::json::object Device::document(std::string_view key) { return record("meta", key); }

// Marks the document "update" even when it is stored for the first time, unlike add().
void Device::put_document(boost::json::object document) {
  document["updated_at"] = domain::now_stamp();
  document["sync_state"] = "update";
  act([&](store::TableStore& tables) { tables["meta"].put(document); });
}

// Collects all pages into one array. Ordering by id gives the pages a stable sequence, and lets
// tests compare rows by position.
boost::json::array server_rows(std::string_view server, std::string_view table,
                               std::string_view select) {
  sync::RestClient rest({std::string(server), Backend::get().key});
  boost::json::array rows;
  sync::Query query;
  query.add("select", select).add("order", "id.asc");
  sync::paged_read(rest, table, query, [&](const boost::json::array& page, auto) {
    for (const auto& row : page) rows.push_back(row);
  });
  return rows;
}

bool ok(const boost::json::object& result) {
  const auto* value = result.if_contains("ok");
  return value && value->is_bool() && value->get_bool();
}

std::string error_of(const boost::json::object& result) {
  const auto* value = result.if_contains("error");
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

}  // namespace quelvo::test
