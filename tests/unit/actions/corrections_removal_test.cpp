/*
 * Checks what is removed along with a customer or a collection, and in which order. The
 * RemovalPlan tests feed plain rows to the planning functions and compare the two lists they
 * return: `deletions`, and `queue`, the order in which the server is told. The DeletingRecords
 * tests run eliminar_de_base on a seeded store and look at what is left in the tables and in
 * pending(). A split row belongs to a record through its origin id together with its origin type,
 * where a row without a type still counts.
 */
#include <boost/json/parse.hpp>

#include "action_fixture.h"
#include "domain/corrections/removals.h"
#include "rules/rows.h"
#include "shell/actions/deletion_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using domain::RemovedRecord;
using Records = std::vector<RemovedRecord>;

// e2 and o2 belong to another customer, and r2 hangs from e2, so none of the three may appear. r4
// has no type but its origin e3 is a delivery of c1, so it goes too.
TEST(RemovalPlan, ACustomersSplitRowsGoFirstAndTheServerHearsOfTheCustomerFirst) {
  const auto entregas =
      domain::testing::rows({R"({"id":"e1","cliente_id":"c1"})", R"({"id":"e2","cliente_id":"c2"})",
                             R"({"id":"e3","cliente_id":"c1"})"});
  const auto cobros = domain::testing::rows({R"({"id":"k1","cliente_id":"c1"})"});
  const auto repartos =
      domain::testing::rows({R"({"id":"r1","origen_id":"k1","origen_tipo":"cobro"})",
                             R"({"id":"r2","origen_id":"e2","origen_tipo":"entrega"})",
                             R"({"id":"r3","origen_id":"e1","origen_tipo":"entrega"})",
                             R"({"id":"r4","origen_id":"e3"})"});
  const auto comprobantes = domain::testing::rows({R"({"id":"v1","cliente_id":"c1"})"});
  const auto preventas = domain::testing::rows(
      {R"({"id":"o1","cliente_id":"c1"})", R"({"id":"o2","cliente_id":"c2"})"});
  const domain::RemovalPlan plan =
      domain::plan_customer_removal("c1", {entregas, cobros, repartos, comprobantes, preventas});
  // Rows go before the records they point to: split rows before deliveries and collections, and
  // the customer last. Within a table the order is that of the input, so r1 of the collection
  // stands before r3 of the delivery.
  EXPECT_EQ(plan.deletions, (Records{{"repartos", "r1"},
                                     {"repartos", "r3"},
                                     {"repartos", "r4"},
                                     {"entregas", "e1"},
                                     {"entregas", "e3"},
                                     {"cobros", "k1"},
                                     {"comprobantes", "v1"},
                                     {"preventas", "o1"},
                                     {"clientes", "c1"}}));
  // The same nine records as above in another order: the customer leads, and the split rows follow
  // the deliveries and collections they came from.
  EXPECT_EQ(plan.queue, (Records{{"clientes", "c1"},
                                 {"entregas", "e1"},
                                 {"entregas", "e3"},
                                 {"cobros", "k1"},
                                 {"repartos", "r1"},
                                 {"repartos", "r3"},
                                 {"repartos", "r4"},
                                 {"comprobantes", "v1"},
                                 {"preventas", "o1"}}));
}

// Rows without a type were written by the earlier edition for this very collection.
TEST(RemovalPlan, ACollectionTakesItsOwnRowsAndThoseWithoutType) {
  // r2 has the right origin id but belongs to a delivery, so it stays. r5 has no type, like r3,
  // but its origin is another collection: lacking a type does not make a row match.
  const auto repartos = domain::testing::rows(
      {R"({"id":"r1","origen_id":"k1","origen_tipo":"cobro"})",
       R"({"id":"r2","origen_id":"k1","origen_tipo":"entrega"})", R"({"id":"r3","origen_id":"k1"})",
       R"({"id":"r4","origen_id":"k1","origen_tipo":"cobro"})", R"({"id":"r5","origen_id":"k2"})"});
  const domain::RemovalPlan plan = domain::plan_collection_removal("k1", repartos);
  EXPECT_EQ(
      plan.deletions,
      (Records{{"repartos", "r1"}, {"repartos", "r3"}, {"repartos", "r4"}, {"cobros", "k1"}}));
  EXPECT_EQ(
      plan.queue,
      (Records{{"cobros", "k1"}, {"repartos", "r1"}, {"repartos", "r3"}, {"repartos", "r4"}}));
}

// Unlike a fixture with common records, this one seeds nothing by itself, so the counts in each
// test are those of its own rows.
class DeletingRecords : public test::ActionTest {
 protected:
  // Only the id and the customer are stored, as those are what ties a record to the customer being
  // removed.
  void seed_for(std::string_view table, std::string id, std::string_view cliente) {
    seed(table, {{"id", id}, {"cliente_id", cliente}});
  }
  // Four split rows of the origin, ids "<origin>-1" to "<origin>-4".
  // Without `origen_tipo` when `tipo` is empty, as the earlier edition wrote them.
  void seed_split(std::string_view tipo, const std::string& origen) {
    for (int cuenta = 1; cuenta <= 4; ++cuenta) {
      json::object row = {{"id", origen + "-" + std::to_string(cuenta)},
                          {"origen_id", origen},
                          {"cuenta", cuenta},
                          {"monto", 100}};
      // The key is omitted, not stored empty, to reproduce the shape of the old rows.
      if (!tipo.empty()) row["origen_tipo"] = tipo;
      seed("repartos", row);
    }
  }
};

// Three deliveries (two with money), one collection, two vouchers and two orders: 8 records and
// 12 split rows, among another customer's records that must stay.
TEST_F(DeletingRecords, ACustomerGoesWithEverythingThatHangsFromThem) {
  seed("clientes", {{"id", "c1"}, {"nombre", "María"}});
  seed("clientes", {{"id", "c2"}, {"nombre", "Juan"}});
  for (const char* id : {"e1", "e2", "e3"}) seed_for("entregas", id, "c1");
  // x1 and its four split rows belong to c2. They are what the counts of one delivery and four
  // split rows find after the removal.
  seed_for("entregas", "x1", "c2");
  seed_for("cobros", "k1", "c1");
  seed_split("entrega", "e1");
  // The rows of x1 are seeded in the midst of those to be removed, so a removal that took a run of
  // neighbouring rows would be noticed.
  seed_split("entrega", "x1");
  seed_split("cobro", "k1");
  seed_split("entrega", "e3");
  for (const char* id : {"v1", "v2"}) seed_for("comprobantes", id, "c1");
  for (const char* id : {"o1", "o2"}) seed_for("preventas", id, "c1");
  seed_for("preventas", "o9", "c2");
  // Queued before by an earlier removal of the same voucher, it must not be queued twice.
  app.store->queue_pending_deletions({{"comprobantes", "v2"}});

  // The action takes a word for the kind of record, "cliente", and not the name of the table,
  // "clientes".
  ASSERT_TRUE(eliminar_de_base(*app.store, "cliente", "c1").ok);
  app.restart();
  EXPECT_EQ(count("clientes"), 1u);
  EXPECT_EQ(count("entregas"), 1u);
  EXPECT_EQ(count("cobros"), 0u);
  EXPECT_EQ(count("repartos"), 4u);
  EXPECT_EQ(shares_of("x1").size(), 4u);
  EXPECT_EQ(count("comprobantes"), 0u);
  EXPECT_EQ(count("preventas"), 1u);
  // v2 keeps the first place it got when it was queued earlier; the new entries come after it,
  // starting with the customer. In all there are 21: the customer, 8 records and 12 split rows,
  // with v2 counted once.
  test::Items expected = {{"comprobantes", "v2"}, {"clientes", "c1"}, {"entregas", "e1"},
                          {"entregas", "e2"},     {"entregas", "e3"}, {"cobros", "k1"}};
  // The split rows follow the order in which they were seeded, not the kind of origin, so those of
  // k1 stand between those of e1 and e3. e2 has none.
  for (const char* origin : {"e1", "k1", "e3"})
    for (int cuenta = 1; cuenta <= 4; ++cuenta)
      expected.emplace_back("repartos", std::string(origin) + "-" + std::to_string(cuenta));
  // Only v1 is left to add among the vouchers, since v2 already heads the list.
  expected.insert(expected.end(),
                  {{"comprobantes", "v1"}, {"preventas", "o1"}, {"preventas", "o2"}});
  EXPECT_EQ(pending(), expected);
}

TEST_F(DeletingRecords, ACollectionGoesWithItsRowsAndAMovementOrAPurchaseAlone) {
  seed("cobros", {{"id", "k1"}, {"cliente_id", "c1"}});
  seed_split("cobro", "k1");
  // Shares the origin id k1 with the collection but has the type of a delivery, so it has to
  // survive the removal.
  seed("repartos", {{"id", "k1-e"},
                    {"origen_tipo", "entrega"},
                    {"origen_id", "k1"},
                    {"cuenta", 1},
                    {"monto", 5}});
  seed("movimientos", {{"id", "m1"}});
  seed("compras", {{"id", "p1"}});
  ASSERT_TRUE(eliminar_de_base(*app.store, "cobro", "k1").ok);
  ASSERT_TRUE(eliminar_de_base(*app.store, "movimiento", "m1").ok);
  ASSERT_TRUE(eliminar_de_base(*app.store, "compra", "p1").ok);
  app.restart();
  EXPECT_EQ(count("cobros"), 0u);
  EXPECT_EQ(count("movimientos"), 0u);
  EXPECT_EQ(count("compras"), 0u);
  EXPECT_EQ(shares_of("k1").size(), 1u) << "a delivery's row is not the collection's";
  // The three removals add to one queue in the order of the calls. The collection comes before its
  // rows here as well, and the movement and the purchase bring nothing else with them.
  EXPECT_EQ(pending(), (test::Items{{"cobros", "k1"},
                                    {"repartos", "k1-1"},
                                    {"repartos", "k1-2"},
                                    {"repartos", "k1-3"},
                                    {"repartos", "k1-4"},
                                    {"movimientos", "m1"},
                                    {"compras", "p1"}}));
}

// A collection recorded by the earlier edition: its rows have no type and go with it.
TEST_F(DeletingRecords, AnOldCollectionLeavesNoSplitRowBehind) {
  seed("cobros", {{"id", "k1"}, {"cliente_id", "c1"}, {"monto", 400}});
  seed_split("", "k1");
  // These rows lack a type too but hang from k2. They show that the origin id is still compared
  // when there is no type to go by.
  seed_split("", "k2");
  ASSERT_TRUE(eliminar_de_base(*app.store, "cobro", "k1").ok);
  app.restart();
  EXPECT_TRUE(shares_of("k1").empty());
  EXPECT_EQ(shares_of("k2").size(), 4u);
  // The collection and its four split rows; nothing of k2 is queued.
  EXPECT_EQ(pending().size(), 5u);
}

TEST_F(DeletingRecords, RefusalsDeleteNothing) {
  seed("entregas", {{"id", "e1"}, {"cliente_id", "c1"}});
  // The id e1 exists only as a delivery. Asking for it as another kind finds nothing, and
  // "entrega" itself is not a kind this action removes, so it gets the same general answer as an
  // empty one.
  const struct {
    std::string_view tipo;
    std::string_view error;
  } cases[] = {
      {"cliente", "No se encontró el cliente."},       {"cobro", "No se encontró el pago."},
      {"movimiento", "No se encontró el movimiento."}, {"compra", "No se encontró la compra."},
      {"entrega", "No se encontró el dato."},          {"", "No se encontró el dato."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eliminar_de_base(*app.store, c.tipo, "e1").error, c.error) << c.tipo;
  // Seeded after the cases above, so that the customer does exist when the other user asks. The
  // refusal can then only come from the role.
  seed("clientes", {{"id", "c1"}});
  sign_in_as("general");
  EXPECT_EQ(eliminar_de_base(*app.store, "cliente", "c1").error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(count("entregas"), 1u);
  EXPECT_EQ(count("clientes"), 1u);
  EXPECT_TRUE(pending().empty());
}

}  // namespace
}  // namespace quelvo::shell
