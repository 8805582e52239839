/*
 * Runs the opening defaults on a real store in a temporary folder and inspects the rows they
 * leave. Each test puts in the rows of an earlier state, calls open_again() and compares. The
 * defaults fill in settings, codes and numbering, make receivers from vouchers, and create or
 * complete customers from receivers, so one voucher can end up as a row in both tables. Several
 * tests open twice or compare sync_state, because a needless write would show up as a change to
 * send.
 */
#include "store/opening/opening_defaults.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "domain/settings.h"
#include "support/temp_folder.h"

namespace quelvo::store {
namespace {

namespace json = boost::json;

json::object obj(std::string_view text) { return json::parse(text).as_object(); }

// Three different values, so that a digest stored under the wrong role is noticed.
const BuiltInDigests kDigests{std::string(64, 'a'), std::string(64, 'b'), std::string(64, 'c')};

class OpeningDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { store.abrir(folder.path() / "quelvo.db"); }
  void open_again() { run_opening_defaults(store, kDigests); }
  // A missing row comes back as an empty object, so a comparison fails cleanly where a null
  // pointer would crash. The result is an object of its own and stays usable after later writes.
  json::object row(std::string_view table, std::string_view key) {
    const Row* found = store[table].get(key);
    return found ? found->to_object() : json::object();
  }
  std::vector<json::object> all(std::string_view table) {
    std::vector<json::object> out;
    for (const Row& r : store[table].to_array()) out.push_back(r.to_object());
    return out;
  }

  test::TempFolder folder;
  // Declared after the folder, so it is destroyed before it.
  TableStore store;
};

TEST_F(OpeningDefaultsTest, AnEmptyStoreGetsSettingsCodesAndNumberingOnly) {
  open_again();
  EXPECT_EQ(row("config", "1"), domain::default_settings());
  EXPECT_EQ(row("meta", "pins"), (json::object{{"key", "pins"},
                                               {"repartidor", kDigests.repartidor},
                                               {"tesoreria", kDigests.tesoreria},
                                               {"administrador", kDigests.administrador}}));
  EXPECT_EQ(row("meta", "numeracion"), obj(R"({"key":"numeracion","A":9,"B":39,"NCA":0,"NCB":0})"));
  EXPECT_EQ(store["receptores"].count(), 0u);
  EXPECT_EQ(store["clientes"].count(), 0u);

  // Compared as text before and after the second opening: not a single field, the time included,
  // may differ.
  auto before = store["config"].get(1)->to_json();
  open_again();
  EXPECT_EQ(store["config"].get(1)->to_json(), before);
  // Only pins and numeracion; opening again adds no third document.
  EXPECT_EQ(store["meta"].count(), 2u);
}

TEST_F(OpeningDefaultsTest, ExistingDocumentsAreNotTouched) {
  store["meta"].put(obj(R"({"key":"numeracion","A":120,"B":39,"NCA":4,"NCB":0})"));
  // Lacks two of the roles on purpose. A document that exists is left as it is, not filled up.
  store["meta"].put(obj(R"({"key":"pins","repartidor":"x"})"));
  open_again();
  EXPECT_EQ(row("meta", "numeracion")["A"], 120);
  EXPECT_EQ(row("meta", "pins"), obj(R"({"key":"pins","repartidor":"x"})"));
}

TEST_F(OpeningDefaultsTest, ASettingsRowWithAnUnknownPurposeIsMendedButKeepsItsMarker) {
  json::object settings = domain::default_settings();
  settings["proposito_2"] = "otra";
  settings["nombre_3"] = "Cuenta 3";
  settings["porcentaje_1"] = 40;
  settings["sync_state"] = "update";
  settings["origen"] = "local";
  store["config"].put(settings);
  open_again();
  // The unknown purpose in account 2 goes back to "gastos", and the name of account 3 goes back to
  // "Reparto" as well, though its purpose was valid. The percentage of 40 stays, and so do the
  // marker, the origin and the time, so the mending does not pass for a person's edit.
  json::object mended = row("config", "1");
  EXPECT_EQ(mended["proposito_2"], "gastos");
  EXPECT_EQ(mended["nombre_3"], "Reparto");
  EXPECT_EQ(mended["porcentaje_1"], 40);
  EXPECT_EQ(mended["sync_state"], "update");
  EXPECT_EQ(mended["origen"], "local");
  EXPECT_EQ(mended["updated_at"], settings["updated_at"]);
}

TEST_F(OpeningDefaultsTest, VouchersWithoutCuitAndTheSameNameMakeOneReceiverAndOneCustomer) {
  // Names are compared trimmed and without regard to case, so v1 and v2 are the same receiver. The
  // name, condition and time come from v1; v2 has only a name. v3 is blank after trimming and
  // makes nothing.
  store["comprobantes"].bulk_put(
      {obj(R"({"id":"v1","razon_social":" Almacén Sol ","condicion":"monotributo","updated_at":"2024-01-02T10:00:00.000Z"})"),
       obj(R"({"id":"v2","razon_social":"almacén sol"})"),
       obj(R"({"id":"v3","razon_social":"   "})")});
  open_again();
  auto receivers = all("receptores");
  ASSERT_EQ(receivers.size(), 1u);
  EXPECT_EQ(receivers[0]["nombre"], "Almacén Sol");
  EXPECT_EQ(receivers[0]["condicion"], "monotributo");
  EXPECT_EQ(receivers[0]["updated_at"], "2024-01-02T10:00:00.000Z");
  // The new receiver carries no marker, while the customer made from it below is marked "insert"
  // and so counts as pending.
  EXPECT_FALSE(receivers[0].contains("sync_state"));

  auto customers = all("clientes");
  ASSERT_EQ(customers.size(), 1u);
  // The id is made at opening and cannot be known beforehand, so it is taken from the row itself;
  // every other field is fixed.
  json::object expected = {
      {"id", customers[0]["id"]},        {"nombre", "Almacén Sol"},
      {"razon_social", "Almacén Sol"},   {"telefono", ""},
      {"modalidad", "cuenta_corriente"}, {"cuit", ""},
      {"condicion_iva", "monotributo"},  {"updated_at", "2024-01-02T10:00:00.000Z"},
      {"sync_state", "insert"}};
  EXPECT_EQ(customers[0], expected);

  // The voucher now finds its receiver and the receiver its customer, so the counts stay at 1.
  open_again();
  EXPECT_EQ(store["receptores"].count(), 1u);
  EXPECT_EQ(store["clientes"].count(), 1u);
}

TEST_F(OpeningDefaultsTest, AVoucherWhoseCuitIsKnownMakesNoReceiver) {
  // The names differ, so only the shared CUIT can link the voucher to this receiver.
  store["receptores"].put(obj(R"({"id":"r1","nombre":"Otro nombre","cuit":"20123456786"})"));
  store["comprobantes"].put(obj(R"({"id":"v1","razon_social":"Sol SA","cuit":"20123456786"})"));
  store["clientes"].put(obj(
      R"({"id":"c1","nombre":"x","razon_social":"Fiscal","cuit":"20123456786","sync_state":"synced"})"));
  open_again();
  EXPECT_EQ(store["receptores"].count(), 1u);
  EXPECT_EQ(row("clientes", "c1")["sync_state"], "synced");
}

TEST_F(OpeningDefaultsTest, ACustomerMatchedByCuitOnlyGetsWhatItLacks) {
  store["receptores"].put(obj(
      R"({"id":"r1","nombre":"Sol SA","cuit":"20123456786","condicion":"responsable_inscripto"})"));
  // Found by CUIT despite its different name. It has no condicion_iva, but that alone does not
  // cause a write when fiscal name and CUIT are present.
  store["clientes"].put(obj(
      R"({"id":"c1","nombre":"Kiosco","razon_social":"Kiosco SRL","cuit":"20123456786","sync_state":"synced"})"));
  // "Sol" is not "Sol SA": names must be equal, not merely begin alike. The count of 2 below shows
  // that no third customer was made either.
  store["clientes"].put(
      obj(R"({"id":"c2","nombre":"Sol","razon_social":"","cuit":"","sync_state":"insert"})"));
  open_again();
  // Both fiscal fields present: nothing to do.
  EXPECT_EQ(row("clientes", "c1")["sync_state"], "synced");
  EXPECT_EQ(store["clientes"].count(), 2u);
}

// A customer with a fiscal name but no CUIT, matched by name by a receiver without CUIT, is
// completed (and rewritten again at every later start).
TEST_F(OpeningDefaultsTest, ACustomerFoundByNameIsCompletedWithTheChangeMarkerRule) {
  store["receptores"].put(
      obj(R"({"id":"r1","nombre":"ALMACÉN SOL","cuit":"","condicion":"exento"})"));
  store["clientes"].put(obj(
      R"({"id":"c1","nombre":"almacén sol","razon_social":"Sol de Mayo","cuit":"","updated_at":"2020-01-01T00:00:00.000Z","sync_state":"synced"})"));
  open_again();
  json::object first = row("clientes", "c1");
  // Completing fills gaps only: the customer's own fiscal name stays and just the condition is
  // taken from the receiver.
  EXPECT_EQ(first["razon_social"], "Sol de Mayo");
  EXPECT_EQ(first["cuit"], "");
  EXPECT_EQ(first["condicion_iva"], "exento");
  // A "synced" row that is changed becomes "update" and gets a new time; the "insert" row further
  // down stays "insert", as it is still new.
  EXPECT_EQ(first["sync_state"], "update");
  EXPECT_NE(first["updated_at"], "2020-01-01T00:00:00.000Z");
  EXPECT_EQ(store["clientes"].count(), 1u);

  store["clientes"].put(obj(R"({"id":"c2","nombre":"Nuevo","sync_state":"insert"})"));
  store["receptores"].put(obj(R"({"id":"r2","nombre":"nuevo","cuit":"30712345679"})"));
  open_again();
  json::object second = row("clientes", "c2");
  EXPECT_EQ(second["sync_state"], "insert");
  // The gap is filled with the receiver's spelling, "nuevo", not the customer's "Nuevo".
  EXPECT_EQ(second["razon_social"], "nuevo");
  EXPECT_EQ(second["cuit"], "30712345679");
}

}  // namespace
}  // namespace quelvo::store
