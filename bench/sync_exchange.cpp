// The sync against the test gateway over PostgreSQL: the first push and the first pull of many
// records, an incremental run with nothing new, and the index comparison of a server without
// reception stamps. Each exchange is measured next to the gateway's own cost for the very same
// requests, replayed without the program in between, so the ratio is the client's share.
// Run under tools/gateway/run_with_backend.mjs. Prints "name seconds gateway-seconds requests".
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include "domain/ids.h"
#include "support/backend.h"

using namespace quelvo;

namespace {

double seconds_of(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The same requests again, one reused connection, answers read and dropped.
double replay(const std::vector<sync::SentRequest>& requests) {
  CURL* curl = curl_easy_init();
  double spent = seconds_of([&] {
    for (const auto& request : requests) {
      curl_easy_reset(curl);
      curl_slist* headers = nullptr;
      for (const auto& header : request.headers)
        headers = curl_slist_append(headers, header.c_str());
      curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
      curl_easy_setopt(curl, CURLOPT_CAINFO, std::getenv("CURL_CA_BUNDLE"));
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
      if (request.has_body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
      }
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
      curl_easy_perform(curl);
      curl_slist_free_all(headers);
    }
  });
  curl_easy_cleanup(curl);
  return spent;
}

// Requests recorded with the server address they went to, so they can go to a copy.
struct Recorder {
  std::vector<sync::SentRequest> sent;
  sync::RestOptions options() {
    sync::RestOptions options;
    options.observe = [this](const sync::SentRequest& request) { sent.push_back(request); };
    return options;
  }
  std::vector<sync::SentRequest> to(const std::string& from, const std::string& server) const {
    std::vector<sync::SentRequest> moved = sent;
    for (auto& request : moved) request.url.replace(0, from.size(), server);
    return moved;
  }
};

void fill(test::Device& device, std::size_t count) {
  device.act([&](store::TableStore& tables) {
    std::vector<boost::json::object> rows;
    std::string stamp = domain::now_stamp();
    for (std::size_t i = 0; i < count; ++i)
      rows.push_back({{"id", domain::new_id()},
                      {"nombre", "Cliente " + std::to_string(i)},
                      {"telefono", "351 555 0000"},
                      {"localidad", "Córdoba"},
                      {"updated_at", stamp},
                      {"sync_state", "insert"}});
    tables["clientes"].bulk_put(rows);
  });
}

// A paid delivery as an action writes it: the delivery and its four split rows in one transaction,
// under the device's lock, every 20 ms: `calls` of them, or while `keep_going` holds. Answers the
// median time of one, in milliseconds.
double delivery_writes(test::Device& device, int calls, const std::atomic<bool>* keep_going) {
  const auto more = [&](int call) { return keep_going ? keep_going->load() : call < calls; };
  std::vector<double> times;
  for (int call = 0; more(call); ++call) {
    const std::string id = domain::new_id(), stamp = domain::now_stamp();
    times.push_back(seconds_of([&] {
      device.act([&](store::TableStore& tables) {
        tables.transaction([&] {
          tables["entregas"].put({{"id", id},
                                  {"fecha", "2026-03-10"},
                                  {"monto_total", 100000},
                                  {"monto_cobrado", 100000},
                                  {"updated_at", stamp},
                                  {"sync_state", "insert"}});
          for (int cuenta = 1; cuenta <= 4; ++cuenta)
            tables["repartos"].put({{"id", domain::new_id()},
                                    {"origen_tipo", "entrega"},
                                    {"origen_id", id},
                                    {"cuenta", cuenta},
                                    {"monto", 25000},
                                    {"updated_at", stamp},
                                    {"sync_state", "insert"}});
        });
      });
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2] * 1000;
}

void report(const char* name, double own, double gateway, std::size_t requests) {
  std::cout << name << ' ' << own << ' ' << gateway << ' ' << requests << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const auto& backend = test::Backend::get();

  // First push into an empty server, and the same requests to another empty server.
  std::string server = backend.new_server();
  Recorder pushed;
  test::Device a(server, pushed.options());
  fill(a, count);
  double push = seconds_of([&] { a.sync(); });
  report("primer_envio", push, replay(pushed.to(server, backend.new_server())), pushed.sent.size());

  // First pull into an empty device; the replay reads the same pages again.
  Recorder pulled;
  test::Device b(server, pulled.options());
  double pull = seconds_of([&] { b.sync(); });
  report("primera_recepcion", pull, replay(pulled.sent), pulled.sent.size());

  // Nothing new: how many requests a run makes on a full store. The rows are made to have arrived
  // before the pull's overlap, as they have in daily use, so the run reads only what came since.
  backend.age_receptions(server, 10);
  pulled.sent.clear();
  double quiet = seconds_of([&] { b.sync(); });
  report("sin_novedades", quiet, replay(pulled.sent), pulled.sent.size());

  // A delivery written while a run receives every customer, next to one written alone.
  {
    test::Device e(server);
    const double alone = delivery_writes(e, 40, nullptr);
    test::Device f(server);
    std::atomic<bool> running{true};
    std::thread run([&] {
      f.sync();
      running = false;
    });
    const double during = delivery_writes(f, 40, &running);
    run.join();
    std::cout << "entrega_durante " << alone << ' ' << during << '\n';
  }

  // A server without reception stamps: every run compares the index of each table.
  std::string bare = backend.new_server("bare");
  test::Device c(bare);
  fill(c, count);
  c.sync();
  Recorder compared;
  test::Device d(bare, compared.options());
  d.sync();
  compared.sent.clear();
  double index = seconds_of([&] { d.sync(); });
  report("comparacion_indice", index, replay(compared.sent), compared.sent.size());
  return 0;
}
