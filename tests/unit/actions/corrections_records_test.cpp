/*
 * Runs the corregir_ actions against the store of the fixture and checks what they leave in the
 * tables. A test seeds a record and its split rows, hands the action a JSON change, then reads
 * back the record, the shares by account, the pending deletions or the error text. Several tests
 * repeat the reading after app.restart(), so that the result has to outlast the running store.
 * Amounts are whole cents, so 100000 is 1000,00, and a split has to add up to them exactly. The
 * refusal tables send changes with more than one fault to pin which check answers first.
 */
#include <sqlite3.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "action_fixture.h"
#include "shell/actions/correction_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using Shares = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Two customers exist in every test, so that a correction can move a record from c1 to c2. The
// base SetUp has to run first because seeding writes through what it prepares.
class CorrectingRecords : public test::ActionTest {
 protected:
  void SetUp() override {
    test::ActionTest::SetUp();
    seed("clientes", {{"id", "c1"}, {"nombre", "María"}});
    seed("clientes", {{"id", "c2"}, {"nombre", "Juan"}});
  }

  // A delivery of 1000,00 paid in full, split 25 % each when it was recorded; its split rows have
  // no origin type when `tipo` is empty, as the earlier edition wrote them.
  void seed_paid_delivery(std::string_view tipo = "entrega") {
    // The figures agree with each other: 110000 less the discount of 10000 is 100000, all of it
    // collected, and the four rows of 25000 below add up to it. Tests that lower the collected
    // amount rely on this starting point.
    seed("entregas", {{"id", "e1"},
                      {"fecha", "2026-03-01"},
                      {"cliente_id", "c1"},
                      {"descripcion", "Milanesas"},
                      {"monto_total", 100000},
                      {"subtotal", 110000},
                      {"descuento", 10000},
                      {"estado", "pagado"},
                      {"resultado", "completa"},
                      {"monto_cobrado", 100000}});
    for (int cuenta = 1; cuenta <= 4; ++cuenta)
      seed_row("e1-" + std::to_string(cuenta), tipo, "e1", cuenta, 25000);
  }

  void seed_row(std::string id, std::string_view tipo, std::string_view origen, int cuenta,
                std::int64_t monto) {
    json::object row = {{"id", id}, {"origen_id", origen}, {"cuenta", cuenta}, {"monto", monto}};
    // With an empty `tipo` the key is left out altogether. Storing an empty text would be a
    // different case from the old rows, which have no such field.
    if (!tipo.empty()) row["origen_tipo"] = tipo;
    seed("repartos", row);
  }

  // The figures start at index 0 while accounts start at 1, so callers look up account n at n - 1.
  std::vector<std::int64_t> balances() const {
    std::vector<std::int64_t> figures;
    for (int cuenta = 1; cuenta <= 4; ++cuenta)
      figures.push_back(app.store->balances().balance(cuenta));
    return figures;
  }

  // Date and customer differ from the seeded ones and the description has blanks around it, so
  // that each replacement and the trimming can be seen. The total stays at 100000; `cobrado` has
  // to suit `estado` or the action refuses. Subtotal, discount and result are not sent, which is
  // how the tests show that they are kept.
  static json::object delivery_change(std::string_view estado, std::int64_t cobrado) {
    return {{"fecha", "2026-03-02"}, {"clienteId", "c2"}, {"descripcion", " Milanesas x10 "},
            {"montoTotal", 100000},  {"estado", estado},  {"montoCobrado", cobrado}};
  }
};

// The rows were recorded at 25 % each, but the correction uses the percentages set just before it.
// Of the 60000 collected, 40 % is 24000 and each 20 % is 12000.
TEST_F(CorrectingRecords, ADeliveryIsSplitAgainAtThePercentagesInForceNow) {
  seed_paid_delivery();
  seed_row("otra", "entrega", "e9", 1, 5000);
  set_percentages(40, 20, 20, 20);
  ASSERT_TRUE(corregir_entrega(*app.store, "e1", delivery_change("falta_diferencia", 60000)).ok);
  app.restart();
  EXPECT_EQ(shares_of("e1"), (Shares{{1, 24000}, {2, 12000}, {3, 12000}, {4, 12000}}));
  EXPECT_EQ(read("repartos", "e1-1").at("sync_state"), "update") << "the same rows, rewritten";
  EXPECT_EQ(shares_of("e9"), (Shares{{1, 5000}})) << "other origins keep their split";
  const json::object entrega = read("entregas", "e1");
  EXPECT_EQ(entrega.at("cliente_id"), "c2");
  EXPECT_EQ(entrega.at("descripcion"), "Milanesas x10");
  EXPECT_EQ(entrega.at("estado"), "falta_diferencia");
  EXPECT_EQ(entrega.at("monto_cobrado"), 60000);
  EXPECT_EQ(entrega.at("subtotal"), 110000) << "the discount stays as recorded";
  EXPECT_EQ(entrega.at("descuento"), 10000);
  EXPECT_EQ(entrega.at("resultado"), "completa");
  EXPECT_EQ(entrega.at("sync_state"), "update");
  EXPECT_EQ(entrega.at("updated_at"), now().c_str());
  // The four rows were rewritten under their own ids, so there is no deletion to tell the server
  // about.
  EXPECT_TRUE(pending().empty());
}

// The earlier edition wrote split rows without an origin type. They are still the delivery's own:
// corrected from 1000,00 to 600,00, the same four rows hold 600,00 (still without a type, as the
// server knows them) and every account has 100,00 less.
TEST_F(CorrectingRecords, AnOldDeliverysRowsWithoutTypeAreSplitAgainInPlace) {
  seed_paid_delivery("");
  set_percentages(25, 25, 25, 25);
  // Taken before the correction, because the loop below compares each account with its own earlier
  // figure.
  const std::vector<std::int64_t> before = balances();
  ASSERT_TRUE(corregir_entrega(*app.store, "e1", delivery_change("falta_diferencia", 60000)).ok);
  app.restart();
  EXPECT_EQ(shares_of("e1"), (Shares{{1, 15000}, {2, 15000}, {3, 15000}, {4, 15000}}));
  EXPECT_EQ(count("repartos"), 4u);
  for (int cuenta = 1; cuenta <= 4; ++cuenta) {
    const json::object row = read("repartos", "e1-" + std::to_string(cuenta));
    // The field has to be absent, not merely empty: filling in the type during the correction
    // would also fail here.
    EXPECT_FALSE(row.contains("origen_tipo")) << json::serialize(row);
    // Each share goes from 25000 to 15000, hence 10000 less. Had the old rows been overlooked and
    // new ones added beside them, an account would rise by 15000 instead.
    EXPECT_EQ(balances()[cuenta - 1], before[cuenta - 1] - 10000) << "account " << cuenta;
  }
  EXPECT_TRUE(pending().empty());
}

// Two starting points are compared with nothing collected. The delivery with split rows keeps
// them, set to zero; the one without rows gets none.
TEST_F(CorrectingRecords, NothingCollectedLeavesFourRowsAtZeroAndNoRowsStayNone) {
  seed_paid_delivery();
  set_percentages(25, 25, 25, 24.99);  // no split is needed, so they are not checked
  ASSERT_TRUE(corregir_entrega(*app.store, "e1", delivery_change("no_abono", 0)).ok);
  // The rows stay in place at zero instead of being deleted, which is why nothing is pending
  // afterwards.
  EXPECT_EQ(shares_of("e1"), (Shares{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_TRUE(pending().empty());

  seed("entregas", {{"id", "e2"}, {"cliente_id", "c1"}, {"monto_cobrado", 0}});
  ASSERT_TRUE(corregir_entrega(*app.store, "e2", delivery_change("no_abono", 0)).ok);
  EXPECT_TRUE(shares_of("e2").empty());
  // The next correction collects money and so needs a split. With the 99,99 % set above it would
  // be refused.
  set_percentages(25, 25, 25, 25);
  // A quarter of 1001 is 250,25, cut to 250 for each account. That makes 1000, and the cent left
  // over goes to account 1, giving 251. The delivery had no rows, so all four are created here.
  ASSERT_TRUE(corregir_entrega(*app.store, "e2", delivery_change("falta_diferencia", 1001)).ok);
  EXPECT_EQ(shares_of("e2"), (Shares{{1, 251}, {2, 250}, {3, 250}, {4, 250}}));
}

// The seeded rows are wrong in three ways: account 1 appears twice, account 5 is outside the four
// accounts, and accounts 3 and 4 have no row of this kind. The correction keeps k1-1 and k1-2,
// creates the two that are lacking and deletes the rest.
TEST_F(CorrectingRecords, ACollectionWithDuplicatedRowsEndsWithOneRowPerAccount) {
  seed("cobros", {{"id", "k1"}, {"fecha", "2026-03-01"}, {"cliente_id", "c1"}, {"monto", 40000}});
  seed_row("k1-1", "cobro", "k1", 1, 10000);
  seed_row("k1-2", "cobro", "k1", 2, 10000);
  seed_row("k1-1b", "cobro", "k1", 1, 10000);
  seed_row("k1-5", "cobro", "k1", 5, 10000);
  seed_row("k1-e", "entrega", "k1", 3, 777);  // another kind of origin is not this one's
  ASSERT_TRUE(corregir_pago(*app.store, "k1",
                            {{"fecha", "2026-03-05"},
                             {"clienteId", "c2"},
                             {"monto", 80000},
                             {"detalle", "  transferencia "}})
                  .ok);
  app.restart();
  // 80000 is split at the fixture's own percentages, a quarter each. shares_of looks at the origin
  // id and not at its type, so the delivery row of 777 shows up beside the collection's 20000 for
  // account 3.
  EXPECT_EQ(shares_of("k1"), (Shares{{1, 20000}, {2, 20000}, {3, 777}, {3, 20000}, {4, 20000}}));
  EXPECT_EQ(read("repartos", "k1-e").at("monto"), 777);
  // Only the second row of account 1 and the row of account 5 are queued for deletion. The rows
  // that were reused must not appear, or the server would drop shares that are still in force.
  EXPECT_EQ(pending(), (test::Items{{"repartos", "k1-1b"}, {"repartos", "k1-5"}}));
  const json::object cobro = read("cobros", "k1");
  EXPECT_EQ(cobro.at("fecha"), "2026-03-05");
  EXPECT_EQ(cobro.at("cliente_id"), "c2");
  EXPECT_EQ(cobro.at("monto"), 80000);
  EXPECT_EQ(cobro.at("detalle"), "transferencia");
}

// The split rows cannot be written (a full disk, say): the corrected delivery is not kept either.
TEST_F(CorrectingRecords, ACorrectionThatCannotFinishWritesNothing) {
  seed_paid_delivery();
  const json::object before = read("entregas", "e1");
  sqlite3* other = nullptr;
  // A second connection to the same database file plants the triggers, so the failure comes from
  // SQLite itself while the action runs as usual.
  ASSERT_EQ(sqlite3_open((app.folder.path() / "quelvo.db").c_str(), &other), SQLITE_OK);
  // Both statements are blocked, so the test does not depend on which one the store uses to
  // rewrite an existing row.
  for (const char* when : {"INSERT", "UPDATE"}) {
    // The rows of the different tables share `filas`, with their table named in `tabla`. Limiting
    // the trigger to 'repartos' lets the delivery itself be written, so that there is something to
    // roll back.
    const std::string trigger = std::string("CREATE TRIGGER no_") + when + " BEFORE " + when +
                                " ON filas WHEN NEW.tabla = 'repartos' BEGIN SELECT RAISE(ABORT, "
                                "'disco lleno'); END;";
    ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Closed before the action runs, so that this connection cannot hold a lock on the file. The
  // triggers stay, as they are part of the database.
  sqlite3_close(other);

  const ActionResult result =
      corregir_entrega(*app.store, "e1", delivery_change("falta_diferencia", 60000));
  EXPECT_FALSE(result.ok);
  // The text raised by the trigger has to reach the caller inside the action's error.
  EXPECT_NE(result.error.find("disco lleno"), std::string::npos) << result.error;
  // Compared here on the running store and again after the restart, since undoing the change in
  // only one of the two would leave them in disagreement.
  EXPECT_EQ(read("entregas", "e1"), before);
  app.restart();
  EXPECT_EQ(read("entregas", "e1"), before);
  EXPECT_EQ(shares_of("e1"), (Shares{{1, 25000}, {2, 25000}, {3, 25000}, {4, 25000}}));
}

TEST_F(CorrectingRecords, DeliveryRefusalsComeInOrderAndChangeNothing) {
  seed_paid_delivery();
  // Several changes carry two faults, and the expected text tells which check comes first: the
  // record is looked up before anything else, description and state go before the date, and the
  // date before the customer.
  const struct {
    std::string_view id;
    const char* change;  // merged into a valid change
    std::string_view error;
  } cases[] = {
      {"nada", R"({"fecha":""})", "No se encontró la entrega."},
      {"e1", R"({"descripcion":"  ","fecha":""})", "Falta la descripción."},
      {"e1", R"({"estado":"pagado","montoCobrado":5000})", "Si está pagado, se cobra el total."},
      {"e1", R"({"estado":"fiado","fecha":""})",
       "Seleccione si pagó, si falta una diferencia o si no abonó."},
      {"e1", R"({"fecha":"","clienteId":"x"})", "Falta la fecha."},
      {"e1", R"({"clienteId":"x"})", "No se encontró el cliente."},
      {"e1", R"({"clienteId":""})", "No se encontró el cliente."},
      {"e1", R"({"porcentajes":true})", "Los porcentajes de las cuentas no suman 100%."},
  };
  // Wrong during all the cases, so each earlier refusal also shows that its check runs before the
  // one on percentages. The last case adds a key that alters none of the fields sent, which leaves
  // the percentages as the only fault.
  set_percentages(25, 25, 25, 24.99);
  const json::object before = read("entregas", "e1");
  for (const auto& c : cases) {
    // The base change is valid, 60000 collected of 100000 with a difference owing, so a refusal
    // comes from the merged fields or from the percentages.
    const json::object change = test::merged(delivery_change("falta_diferencia", 60000), c.change);
    EXPECT_EQ(corregir_entrega(*app.store, c.id, change).error, c.error) << c.change;
  }
  EXPECT_EQ(read("entregas", "e1"), before);
  EXPECT_EQ(shares_of("e1"), (Shares{{1, 25000}, {2, 25000}, {3, 25000}, {4, 25000}}));
}

TEST_F(CorrectingRecords, CollectionRefusalsComeInOrder) {
  seed("cobros", {{"id", "k1"}, {"cliente_id", "c1"}, {"monto", 40000}});
  // The order here is record, date, customer, amount, percentages. An empty customer id gets its
  // own message, unlike in the correction of a delivery, where it counts as not found. An amount
  // of 100.5 is refused with the same text as zero, because amounts have to be whole cents.
  const struct {
    std::string_view id;
    const char* change;
    std::string_view error;
  } cases[] = {
      {"nada", R"({})", "No se encontró el pago."},
      {"k1", R"({"fecha":"","clienteId":""})", "Falta la fecha."},
      {"k1", R"({"clienteId":"","monto":0})", "Seleccione un cliente."},
      {"k1", R"({"clienteId":"x","monto":0})", "No se encontró el cliente."},
      {"k1", R"({"monto":0})", "El monto tiene que ser mayor a cero."},
      {"k1", R"({"monto":100.5})", "El monto tiene que ser mayor a cero."},
      {"k1", R"({})", "Los porcentajes de las cuentas no suman 100%."},
  };
  // These add up to 100,01 %: going over is refused just as falling short is.
  set_percentages(50, 50, 0.01, 0);
  for (const auto& c : cases) {
    const json::object change =
        test::merged({{"fecha", "2026-03-05"}, {"clienteId", "c1"}, {"monto", 1000}}, c.change);
    EXPECT_EQ(corregir_pago(*app.store, c.id, change).error, c.error) << c.change;
  }
  EXPECT_EQ(read("cobros", "k1").at("monto"), 40000);
}

// The change accepted at the end names neither account nor kind, so both have to come from the
// stored movement.
TEST_F(CorrectingRecords, AMovementKeepsItsAccountAndKind) {
  seed("movimientos", {{"id", "m1"},
                       {"fecha", "2026-03-01"},
                       {"cuenta", 3},
                       {"tipo", "retiro"},
                       {"monto", 5000},
                       {"detalle", "Caja"}});
  // The second case lacks a date and has an amount of zero; the answer about the date shows that
  // it is checked first.
  const struct {
    std::string_view id;
    json::object change;
    std::string_view error;
  } refusals[] = {
      {"nada", {}, "No se encontró el movimiento."},
      {"m1", {{"monto", 0}}, "Falta la fecha."},
      {"m1", {{"fecha", "2026-03-02"}, {"monto", -5}}, "El monto tiene que ser mayor a cero."},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(corregir_movimiento_base(*app.store, c.id, c.change).error, c.error) << c.error;
  ASSERT_TRUE(
      corregir_movimiento_base(*app.store, "m1",
                               {{"fecha", "2026-03-02"}, {"monto", 7000}, {"detalle", " Sueldo "}})
          .ok);
  app.restart();
  // The whole record is compared, so a lost field, an extra one or a changed account or kind
  // fails, not only a wrong amount. The order of the keys does not matter in this comparison.
  EXPECT_EQ(read("movimientos", "m1"),
            json::parse(R"({"id":"m1","fecha":"2026-03-02","cuenta":3,"tipo":"retiro",
              "monto":7000,"detalle":"Sueldo","updated_at":")" +
                        now() + R"(","sync_state":"update"})"));
}

TEST_F(CorrectingRecords, APurchaseHasItsVatSplitAgainOnItsOwnTerms) {
  // 121000 is split by the terms stored with the purchase: `miles` of 2100 divides by 1,21 and
  // gives 100000 net, 1050 divides by 1,105 and gives 109502. Net and VAT add up to 121000 in each
  // case. With VAT on and `miles` absent or zero, 2100 is used. The text "true" is not the
  // boolean, so that purchase counts as having no VAT.
  const struct {
    const char* stored;  // con_iva and miles as stored
    const char* after;   // con_iva, miles, neto, iva once corrected to 1210,00
  } cases[] = {
      {R"({"con_iva":true})", R"({"con_iva":true,"miles":2100,"neto":100000,"iva":21000})"},
      {R"({"con_iva":true,"miles":0})",
       R"({"con_iva":true,"miles":2100,"neto":100000,"iva":21000})"},
      {R"({"con_iva":true,"miles":1050})",
       R"({"con_iva":true,"miles":1050,"neto":109502,"iva":11498})"},
      {R"({"con_iva":"true","miles":2100})",
       R"({"con_iva":false,"miles":0,"neto":121000,"iva":0})"},
      {R"({"con_iva":false})", R"({"con_iva":false,"miles":0,"neto":121000,"iva":0})"},
  };
  for (const auto& c : cases) {
    json::object compra = {{"id", "p1"},          {"fecha", "2026-03-01"}, {"detalle", "Harina"},
                           {"monto", 5000},       {"cuenta", 1},           {"pagada", false},
                           {"proveedor_id", "s1"}};
    seed("compras", test::merged(compra, c.stored));
    ASSERT_TRUE(corregir_compra_base(
                    *app.store, "p1",
                    {{"fecha", "2026-03-02"}, {"detalle", " Harina 000 "}, {"monto", 121000}})
                    .ok);
    json::object stored = read("compras", "p1");
    const json::value after = json::parse(c.after);
    // Only the fields listed in `after` are compared here; the ones the correction sets or must
    // leave alone are checked below.
    for (const auto& [field, value] : after.as_object())
      EXPECT_EQ(stored.at(field), value) << c.stored << " " << field;
    EXPECT_EQ(stored.at("monto"), 121000);
    EXPECT_EQ(stored.at("detalle"), "Harina 000");
    EXPECT_EQ(stored.at("pagada"), false) << "the paid state stays";
    EXPECT_EQ(stored.at("proveedor_id"), "s1");
  }
  // These run against the p1 left by the last case above. They go by record, date, detail and
  // amount, and an amount sent as text is refused even when its digits are valid.
  const struct {
    std::string_view id;
    json::object change;
    std::string_view error;
  } refusals[] = {
      {"nada", {}, "No se encontró la compra."},
      {"p1", {{"detalle", ""}}, "Falta la fecha."},
      {"p1", {{"fecha", "2026-03-02"}, {"detalle", "  "}}, "Falta el detalle."},
      {"p1",
       {{"fecha", "2026-03-02"}, {"detalle", "Harina"}, {"monto", "121000"}},
       "El monto tiene que ser mayor a cero."},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(corregir_compra_base(*app.store, c.id, c.change).error, c.error) << c.error;
}

// No collection, movement or purchase with the id e1 exists, yet the answers speak of the user.
// The role is therefore checked before the record is looked up, and another user learns nothing
// about which ids exist.
TEST_F(CorrectingRecords, OnlyTheAdministratorCorrectsMoneyRecords) {
  seed_paid_delivery();
  sign_in_as("general");
  const json::object any = delivery_change("pagado", 100000);
  EXPECT_EQ(corregir_entrega(*app.store, "e1", any).error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(corregir_pago(*app.store, "e1", any).error, "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(corregir_movimiento_base(*app.store, "e1", any).error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(corregir_compra_base(*app.store, "e1", any).error,
            "Esta acción no corresponde a su usuario.");
}

}  // namespace
}  // namespace quelvo::shell
