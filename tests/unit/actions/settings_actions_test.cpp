/*
 * Checks guardar_configuracion, which changes the names and percentages of the four accounts, by
 * reading back the single config row and the pending_config entry in meta. Whether a server is set
 * up decides the outcome: without one the row is final at once, with one the change also waits in
 * pending_config. The last test ties the settings to guardar_cobro, whose splits use the
 * percentages in force when the money is collected.
 */
#include "shell/actions/settings_actions.h"

#include <gtest/gtest.h>

#include "money_fixture.h"
#include "shell/actions/collection_actions.h"

namespace quelvo::test {
namespace {

class SettingsActionsTest : public MoneyActionsTest {
 protected:
  // The preference has to be in place before the restart, and the assert confirms that the
  // restarted store has its server. A failed ASSERT here leaves only this helper; the calling test
  // goes on.
  void connect_server() {
    app.preferences->set("quelvo_cloud", R"({"url":"https://quelvo.test","anonKey":"clave"})");
    app.restart();
    ASSERT_TRUE(app.store->nube());
  }
  // Returns the first config row on the first pass of the loop, or an empty object when the table
  // has none.
  json::object config() const {
    for (json::object& row : stored("config")) return row;
    return {};
  }
};

TEST_F(SettingsActionsTest, RefusalsWriteNothing) {
  const std::string too_long(41, 'x');
  // A sum of 100 is not enough: 50 and 50 lack two accounts, and 110 with -10 has shares out of
  // range. The sum must also be exact, as 99.99 is refused, and the text "25" does not count as a
  // number. The last case has good percentages, so only the name of 41 characters can be at fault.
  const struct {
    std::string arguments;
    std::string_view message;
  } cases[] = {
      {R"({"nombres":["A","B","C","D"],"porcentajes":[25,25,25,24.99]})",
       "Los porcentajes tienen que sumar 100%."},
      {R"({"nombres":["A","B","C","D"],"porcentajes":[25,25,25,"25"]})",
       "Los porcentajes tienen que sumar 100%."},
      {R"({"nombres":["A","B","C","D"],"porcentajes":[50,50]})",
       "Los porcentajes tienen que sumar 100%."},
      {R"({"nombres":["A","B","C","D"],"porcentajes":[110,-10,0,0]})",
       "Los porcentajes tienen que sumar 100%."},
      {R"({"nombres":["A","B","C","D"]})", "Los porcentajes tienen que sumar 100%."},
      {R"({"nombres":[")" + too_long + R"(","B","C","D"],"porcentajes":[25,25,25,25]})",
       "El nombre de una cuenta es demasiado largo."},
  };
  const auto before = filas();
  for (const auto& c : cases)
    EXPECT_EQ(shell::guardar_configuracion(*app.store, args(c.arguments)).error, c.message)
        << c.arguments;
  // The change itself is valid, 4 times 25, so the answer depends on the role alone.
  app.store->sign_in({"tesoreria", "u2", "Teo", {}});
  EXPECT_EQ(shell::guardar_configuracion(
                *app.store, args(R"({"nombres":["A","B","C","D"],"porcentajes":[25,25,25,25]})"))
                .error,
            "Solo el administrador puede cambiar los porcentajes.");
  EXPECT_EQ(filas(), before);
}

// Without a server there is nothing to send: the row is synced at once and no change waits.
TEST_F(SettingsActionsTest, WithoutAServerTheRowIsWrittenAlone) {
  // " Caja " is trimmed, while the empty name and the number 7 fall back to the names of their
  // positions, Gastos and Reparto. The percentages add up to 100 with fractions: 40 + 30 + 20.5 +
  // 9.5.
  const shell::ActionResult result = shell::guardar_configuracion(
      *app.store, args(R"({"nombres":[" Caja ","",7,"Ahorro"],"porcentajes":[40,30,20.5,9.5]})"));
  ASSERT_TRUE(result.ok) << result.error;
  // Whole percentages are written as integers and fractions as doubles, which Boost.JSON prints
  // with an exponent: 20.5 is 2.05E1.
  EXPECT_EQ(json::serialize(config()),
            R"({"id":1,"nombre_1":"Caja","nombre_2":"Gastos","nombre_3":"Reparto",)"
            R"("nombre_4":"Ahorro","porcentaje_1":40,"porcentaje_2":30,"porcentaje_3":2.05E1,)"
            R"("porcentaje_4":9.5E0,"proposito_1":"mercaderia","proposito_2":"gastos",)"
            R"("proposito_3":"reparto","proposito_4":"ganancia","updated_at":")" +
                now_stamp() + R"(","origen":"local","sync_state":"synced"})");
  EXPECT_EQ(app.tables->table("meta").get("pending_config"), nullptr);
}

// With a server the row waits as `update`, and the change travels in `pending_config` with the
// purposes of the normalised row; purposes themselves never change here.
TEST_F(SettingsActionsTest, WithAServerTheChangeWaitsToBeSent) {
  // viaticos is no accepted purpose and comes back as gastos, the one for position 2. reparto is
  // accepted, so account 4 keeps it although its usual purpose is ganancia.
  json::object stored_row = app.store->config()->to_object();
  stored_row["proposito_2"] = "viaticos";
  stored_row["proposito_4"] = "reparto";
  app.tables->table("config").put(stored_row);
  connect_server();
  ASSERT_TRUE(shell::guardar_configuracion(
                  *app.store, args(R"({"nombres":["","","",""],"porcentajes":[70,10,10,10]})"))
                  .ok);
  const json::object row = config();
  EXPECT_EQ(row.at("sync_state"), "update");
  EXPECT_EQ(row.at("proposito_2"), "gastos");
  EXPECT_EQ(row.at("proposito_4"), "reparto");
  const auto pending = app.tables->table("meta").get("pending_config");
  ASSERT_NE(pending, nullptr);
  // The names were sent empty, yet the waiting change carries the ones they were resolved to.
  EXPECT_EQ(pending->to_json(),
            R"({"key":"pending_config","pin":"","nombres":["Mercadería","Gastos","Reparto",)"
            R"("Ganancia"],"porcentajes":[70,10,10,10],)"
            R"("propositos":["mercaderia","gastos","reparto","reparto"]})");
}

// A new split follows the new percentages; what was already split keeps its shares.
TEST_F(SettingsActionsTest, NewPercentagesApplyToMoneyCollectedFromThenOn) {
  const json::object cobro = args(R"({"clienteId":"c1","fecha":"2026-03-10","monto":1000})");
  const std::string first(shell::guardar_cobro(*app.store, cobro).extra.at("cobroId").as_string());
  ASSERT_TRUE(shell::guardar_configuracion(
                  *app.store, args(R"({"nombres":["","","",""],"porcentajes":[70,10,10,10]})"))
                  .ok);
  const std::string second(shell::guardar_cobro(*app.store, cobro).extra.at("cobroId").as_string());
  // Both splits are read after the change, so the first shows that old rows were left alone: 1000
  // at 25% each gives 250 four times, and at 70, 10, 10 and 10 it gives 700 and three times 100.
  EXPECT_EQ(shares(splits_of(first)), (std::vector<std::int64_t>{250, 250, 250, 250}));
  EXPECT_EQ(shares(splits_of(second)), (std::vector<std::int64_t>{700, 100, 100, 100}));
}

}  // namespace
}  // namespace quelvo::test
