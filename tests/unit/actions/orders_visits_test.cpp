/*
 * Checks guardar_gestion, which notes a customer contact, by calling it on the fixture's store and
 * then reading the gestiones row of the meta table. That one row holds the whole list of contacts,
 * newest first. The cases cover the cut at 400 entries, the day given to a contact without one,
 * and the refusals.
 */
#include <boost/json/parse.hpp>

#include "action_fixture.h"
#include "shell/actions/visit_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;

class NotingVisits : public test::ActionTest {
 protected:
  json::array lista() { return read("meta", "gestiones")["lista"].as_array(); }
};

TEST_F(NotingVisits, TheListKeepsTheNewest400) {
  json::array stored;
  // g0 stands for the newest stored entry and g399 for the oldest, because new entries go in at
  // the front.
  for (int i = 0; i < 400; ++i) stored.push_back(json::object{{"id", "g" + std::to_string(i)}});
  app.tables->table("meta").put({{"key", "gestiones"}, {"lista", stored}});

  ASSERT_TRUE(guardar_gestion(*app.store, {{"clienteId", "c1"},
                                           {"clienteNombre", " María "},
                                           {"tipo", "llamado"},
                                           {"notas", "  pide el martes  "},
                                           {"proximo", "2026-03-17T10:00"},
                                           {"fecha", "2026-03-10"}})
                  .ok);
  app.restart();
  const json::array visits = lista();
  // 400 stored plus 1 new make 401, so g399 is cut: the new entry is first, g0 moves to position 1
  // and g398 ends the list.
  ASSERT_EQ(visits.size(), 400u);
  const json::object& noted = visits.front().as_object();
  EXPECT_EQ(noted.at("tipo"), "llamado");
  EXPECT_EQ(noted.at("cliente_id"), "c1");
  EXPECT_EQ(noted.at("cliente_nombre"), "María");
  EXPECT_EQ(noted.at("notas"), "pide el martes");
  // Only the day of proximo is kept; the T10:00 sent with it is dropped.
  EXPECT_EQ(noted.at("proximo"), "2026-03-17");
  EXPECT_EQ(noted.at("vendedor_nombre"), "Ana");
  EXPECT_EQ(noted.at("creado"), now().c_str());
  EXPECT_EQ(visits.at(1).at("id"), "g0");
  EXPECT_EQ(visits.back().at("id"), "g398") << "the oldest one dropped off";
  EXPECT_EQ(read("meta", "gestiones").at("sync_state"), "update");
}

TEST_F(NotingVisits, AContactWithoutADayIsNotedOnTheDayInBuenosAires) {
  // 23:30 in Buenos Aires is already the next day in UTC.
  app.now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 11} + std::chrono::hours{2} +
            std::chrono::minutes{30};
  ASSERT_TRUE(
      guardar_gestion(*app.store, {{"clienteNombre", "Kiosco Sur"}, {"tipo", "visita"}}).ok);
  // The clock reads 02:30 UTC on March 11; three hours less gives 23:30 on March 10, and that is
  // the day noted.
  EXPECT_EQ(lista().front().at("fecha"), "2026-03-10");
  EXPECT_EQ(lista().front().at("cliente_id"), "");
  EXPECT_EQ(lista().size(), 1u);
}

TEST_F(NotingVisits, Refusals) {
  // A name of one letter once trimmed, as in " K ", is answered like a missing name.
  const struct {
    const char* arguments;
    std::string_view error;
  } cases[] = {
      {R"({"clienteNombre":" K ","tipo":"visita"})", "Elija un cliente o escriba el nombre."},
      {R"({"tipo":"nota"})", "Elija un cliente o escriba el nombre."},
      {R"({"clienteId":"c1","tipo":"correo"})", "Elija visita, llamado o nota."},
      {R"({"clienteNombre":"Kiosco"})", "Elija visita, llamado o nota."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(guardar_gestion(*app.store, json::parse(c.arguments).as_object()).error, c.error)
        << c.arguments;
  sign_in_as("compras");
  EXPECT_EQ(guardar_gestion(*app.store, {{"clienteId", "c1"}, {"tipo", "nota"}}).error,
            "Esta acción no corresponde a su usuario.");
  // Checked after every refusal, so none of them may have created the row.
  EXPECT_EQ(app.tables->table("meta").get("gestiones"), nullptr);
}

}  // namespace
}  // namespace quelvo::shell
