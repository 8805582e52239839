#pragma once
// The private backend the test run was started with (tools/gateway/run_with_backend.mjs): fresh
// servers copied from the schema's template, faults queued on the gateway, and devices with their
// own data folder that sync against a server.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "../unit/support/temp_folder.h"
#include "store/preferences.h"
#include "store/table_store.h"
#include "sync/rest_client.h"
#include "sync/sync_engine.h"

namespace quelvo::test {

struct Backend {
  std::string origin;
  std::string key;
  static const Backend& get();
  // A new, empty server ("full": the schema as shipped; "bare": without receptions nor clock).
  std::string new_server(std::string_view kind = "full") const;
  // Faults for the next requests of that server, as the gateway reads them (tipo, ms, metodo,
  // ruta, veces).
  void faults(std::string_view server, const boost::json::array& faults) const;
  std::uint64_t requests(std::string_view server) const;
  // Every row of that server as if received `minutes` earlier than it was.
  void age_receptions(std::string_view server, int minutes) const;
};

class Device {
 public:
  explicit Device(std::string_view server, sync::RestOptions rest = quick());
  static sync::RestOptions quick();

  boost::json::object sync();
  // Runs `work` under this device's lock, as an action would.
  template <typename F>
  auto act(F&& work) {
    std::lock_guard lock(mutex_);
    return work(tables_);
  }
  // A new record of `table` marked `insert`.
  void add(std::string_view table, boost::json::object record);
  // The stored record changed by `changes`, marked `update` and stamped now.
  void edit(std::string_view table, std::string_view id, const boost::json::object& changes);
  void remove(std::string_view table, std::string_view id);
  boost::json::object record(std::string_view table, std::string_view id);
  bool has(std::string_view table, std::string_view id);
  std::size_t count(std::string_view table);
  boost::json::object document(std::string_view key);
  void put_document(boost::json::object document);
  sync::SyncEngine& engine() { return *engine_; }
  store::Preferences& preferences() { return preferences_; }
  std::mutex& mutex() { return mutex_; }
  store::TableStore& tables() { return tables_; }

 private:
  TempFolder folder_;
  std::mutex mutex_;
  store::TableStore tables_;
  store::Preferences preferences_;
  std::unique_ptr<sync::SyncEngine> engine_;
};

// The rows a server holds for a table, as its REST interface answers them.
boost::json::array server_rows(std::string_view server, std::string_view table,
                               std::string_view select = "*");

bool ok(const boost::json::object& result);
std::string error_of(const boost::json::object& result);

}  // namespace quelvo::test
