// Three devices, random actions, random runs and injected faults; then quiet runs until all agree.
// Every device and the server must hold the same records and visits, and no acknowledged action
// may be lost. QUELVO_SEMILLA repeats a run; QUELVO_ACCIONES sets how many actions (default 60).
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "domain/ids.h"
#include "support/backend.h"
#include "sync/moments.h"

namespace quelvo::test {
namespace {

using boost::json::array;
using boost::json::object;

// Drives three devices against one server with random actions, keeps a model of what must survive,
// and compares that model with the devices and the server at the end. The test builds a World from
// a seed, runs the actions, then calls settle and check in that order, since before settle a
// device may still hold unsent changes. snapshot and visit_ids reduce a device to values that can
// be compared. All choices draw on one seeded generator, though the timing of faults can still
// steer a run differently.
std::uint64_t from_environment(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  // An unset or empty variable gives the default. Text that does not start with a number reads as
  // 0, so "abc" as the action count would run no actions.
  return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

// What must agree between copies: every field but the markers, stamps as moments.
std::map<std::string, std::string> snapshot(Device& device, std::string_view table) {
  std::map<std::string, std::string> out;
  device.act([&](store::TableStore& tables) {
    tables[table].for_each([&](const store::Row& row) {
      object record = row.to_object();
      record.erase("sync_state");
      // As a moment, two spellings of the same instant compare equal. Every row must carry a text
      // stamp that reads as a moment.
      record["updated_at"] = *sync::read_moment(record["updated_at"].as_string()) / 1000;
      // Keyed and sorted by row key, so the order in which a device stores its rows cannot make
      // two copies differ.
      out[std::string(row.key())] = boost::json::serialize(record);
    });
  });
  return out;
}

// A device without the list gives an empty set, which is the right answer while no visit has been
// added.
std::set<std::string> visit_ids(Device& device) {
  std::set<std::string> ids;
  object gestiones = device.document("gestiones");
  if (auto* lista = gestiones.if_contains("lista"))
    for (const auto& entry : lista->as_array())
      ids.insert(std::string(entry.as_object().at("id").as_string()));
  return ids;
}

// The model is updated beside the devices: customers_, deliveries_ and visits_ gain an id once a
// device holds it, and a removed delivery moves from deliveries_ to removed_, so no id is expected
// both present and gone.
class World {
 public:
  World(std::uint64_t seed, std::string server) : random_(seed), server_(std::move(server)) {
    sync::RestOptions options = Device::quick();
    // Shorter than the 2000 ms delay run_with_a_fault injects, so a delayed answer becomes a
    // timeout and not just a slow run.
    options.timeout_ms = 1500;
    options.retry_base_ms = 10;
    for (int i = 0; i < 3; ++i) devices_.push_back(std::make_unique<Device>(server_, options));
  }

  void random_action() {
    Device& device = *devices_[pick(devices_.size())];
    // Values 0 to 4 each have a case; 5 and 6 both reach the default, so about two draws in seven
    // are sync runs. A draw whose customer or delivery is unavailable still uses up one action.
    switch (pick(7)) {
      case 0: {
        std::string id = domain::new_id();
        device.add("clientes", {{"id", id}, {"nombre", "Cliente " + std::to_string(pick(1000))}});
        customers_.push_back(id);
        break;
      }
      case 1: {
        if (customers_.empty()) break;
        std::string id = customers_[pick(customers_.size())];
        if (!device.has("clientes", id)) break;  // not arrived here yet
        device.edit("clientes", id, {{"nombre", "Editado " + std::to_string(pick(1000))}});
        break;
      }
      case 2: {
        std::string id = domain::new_id();
        // Whole cents: draws of 123 and 45 give 12345.
        std::int64_t cents = 100 * static_cast<std::int64_t>(pick(100000)) + pick(100);
        device.add("entregas", {{"id", id},
                                {"fecha", "2026-12-14"},
                                {"monto_total", cents},
                                {"monto_cobrado", cents}});
        // The division drops the remainder: 12345 gives four rows of 3086, 12344 in all. That does
        // no harm here, because check compares copies and not sums.
        for (int cuenta = 1; cuenta <= 4; ++cuenta)
          device.add("repartos", {{"id", domain::new_id()},
                                  {"origen_tipo", "entrega"},
                                  {"origen_id", id},
                                  {"cuenta", cuenta},
                                  {"monto", cents / 4}});
        deliveries_.insert(id);
        break;
      }
      case 3: {
        if (deliveries_.empty()) break;
        auto at = deliveries_.begin();
        std::advance(at, pick(deliveries_.size()));
        // A copy, because the erase below destroys the set's element and the id is still needed
        // for removed_.
        std::string id = *at;
        if (!device.has("entregas", id)) break;
        device.remove("entregas", id);
        deliveries_.erase(at);
        removed_.insert(id);
        break;
      }
      case 4: {
        std::string id = domain::new_id();
        // The whole list is read, extended and written back, so two devices can each add a visit
        // without knowing of the other's. The sync has to merge them, since check expects all of
        // them everywhere.
        object gestiones = device.document("gestiones");
        array lista = gestiones.contains("lista") ? gestiones["lista"].as_array() : array();
        lista.push_back(object{{"id", id}, {"creado", domain::now_stamp()}});
        device.put_document({{"key", "gestiones"}, {"lista", lista}});
        visits_.insert(id);
        break;
      }
      default:
        run_with_a_fault(device);
    }
  }

  void run_with_a_fault(Device& device) {
    static const char* kinds[] = {"demora", "503", "520", "cortar"};
    static const char* methods[] = {"GET", "POST", "PATCH"};
    if (pick(2) == 0) {
      Backend::get().faults(server_, array{object{{"tipo", kinds[pick(4)]},
                                                  {"ms", 2000},
                                                  {"metodo", methods[pick(3)]},
                                                  {"veces", 1 + pick(2)}}});
    }
    // The result is ignored because a failed run is an expected outcome here. The faults are
    // cleared afterwards so that none is left for another device's run or for settle.
    device.sync();
    Backend::get().faults(server_, {});
  }

  // Quiet runs until every device agrees (at most a few rounds).
  void settle() {
    // One pass is not enough: what the third device sends reaches the first two only in the next
    // round.
    for (int round = 0; round < 4; ++round)
      for (auto& device : devices_) {
        object result = device->sync();
        // A failed assertion leaves settle only; the test body still goes on to check.
        ASSERT_TRUE(ok(result)) << error_of(result);
      }
  }

  void check() {
    for (std::string_view table : {"clientes", "entregas", "repartos"}) {
      auto first = snapshot(*devices_[0], table);
      for (std::size_t i = 1; i < devices_.size(); ++i)
        EXPECT_EQ(snapshot(*devices_[i], table), first) << table << " on device " << i;
      std::set<std::string> on_server;
      for (const auto& row : server_rows(server_, table, "id"))
        on_server.insert(std::string(row.as_object().at("id").as_string()));
      // Checked one way only: a row of the first device must be on the server, while extra server
      // rows are not reported.
      for (const auto& [id, record] : first)
        EXPECT_TRUE(on_server.contains(id)) << table << " " << id;
    }
    auto entregas = snapshot(*devices_[0], "entregas");
    for (const auto& id : deliveries_) EXPECT_TRUE(entregas.contains(id)) << "lost delivery " << id;
    for (const auto& id : removed_) EXPECT_FALSE(entregas.contains(id)) << "came back " << id;
    auto clientes = snapshot(*devices_[0], "clientes");
    for (const auto& id : customers_) EXPECT_TRUE(clientes.contains(id)) << "lost customer " << id;
    // Whole sets are compared, so an unexpected visit fails as well as a lost one.
    for (auto& device : devices_) EXPECT_EQ(visit_ids(*device), visits_);
  }

 private:
  // Gives 0 to n - 1. n must be at least 1, since 0 - 1 wraps to the largest size_t; callers
  // drawing from a list that may be empty test it first.
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  std::mt19937_64 random_;
  std::string server_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::vector<std::string> customers_;
  std::set<std::string> deliveries_, removed_, visits_;
};

TEST(Convergence, ThreeDevicesUnderFaultsAgreeAndLoseNothing) {
  std::uint64_t seed = from_environment("QUELVO_SEMILLA", std::random_device{}());
  std::uint64_t actions = from_environment("QUELVO_ACCIONES", 60);
  // Adds the seed to each failure reported in this scope, including those from settle and check.
  SCOPED_TRACE("QUELVO_SEMILLA=" + std::to_string(seed));
  World world(seed, Backend::get().new_server());
  for (std::uint64_t i = 0; i < actions; ++i) world.random_action();
  world.settle();
  world.check();
  if (HasFailure()) std::cerr << "Semilla de esta corrida: QUELVO_SEMILLA=" << seed << '\n';
}

}  // namespace
}  // namespace quelvo::test
