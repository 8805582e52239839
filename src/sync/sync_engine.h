#pragma once
// The sync run: one complete exchange of this device with the hosted backend. It runs on the
// sync trigger's thread, reaches the local data only under the application's lock and never holds
// that lock while it waits for the server.
#include <boost/json/object.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sync/local_side.h"
#include "sync/rest_client.h"
#include "sync/run_context.h"

namespace quelvo::sync {

class SyncEngine {
 public:
  // `online` is asked under the lock.
  SyncEngine(LocalSide local, std::function<bool()> online, RestOptions rest = {});

  // `ok` true with `rechazados`; or `ok` false with `error` (and `offline` true when offline).
  // Without a server there is nothing to exchange and the answer is `ok` true.
  boost::json::object run();

  // Whether the server in force is known to stamp receptions (gate of the 2-minute trigger).
  bool probe_known() const;
  void reset_client();
  const SyncProgress& progress() const { return progress_; }

 private:
  void pass(RunContext& run);
  std::shared_ptr<RestClient> client();
  bool reception_probe(RestClient& rest);
  void pull_tables(RunContext& run, bool reception);

  LocalSide local_;
  std::function<bool()> online_;
  RestOptions rest_options_;
  SyncProgress progress_;
  mutable std::mutex mutex_;
  std::shared_ptr<RestClient> client_;
  std::string client_for_;
  std::map<std::string, bool> probe_;
};

// "Sincronizando…" while a run is under way, with the rows sent and received of the total when
// the exchange is large enough to take a while; empty otherwise.
std::string progress_text(const SyncProgress& progress);

// Under the lock: every shared document and every record not `insert` marked to be sent again.
void resend_everything(store::TableStore& tables, const std::string& now);
// Under the lock: switches to the server announced in the shared document `servidor` when it is a
// newer announcement than this device made or applied. True when it switched.
bool apply_shared_server(LocalSide& local);
// Under the lock: the status of the last run, not rewritten when unchanged and recent.
void write_sync_status(LocalSide& local, bool ok, std::string_view error,
                       const boost::json::array& rechazados);

}  // namespace quelvo::sync
