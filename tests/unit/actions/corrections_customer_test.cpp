/*
 * Corrects one stored customer, "c1", and checks the row afterwards: what changes and what stays,
 * the credit term, the order of the refusals, who may do it and which coordinates are accepted.
 * The customer is seeded as already synced, so a successful correction shows as "update". change()
 * supplies the name and payment mode that a correction needs, and app.restart() before a read
 * shows that the values were saved and not just held in memory.
 */
#include <boost/json/parse.hpp>
#include <cmath>
#include <limits>

#include "action_fixture.h"
#include "shell/actions/correction_actions.h"
#include "shell/actions/location_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;

class CorrectingCustomers : public test::ActionTest {
 protected:
  // The base SetUp signs in the administrator; without that call nobody would be signed in to make
  // the corrections.
  void SetUp() override {
    test::ActionTest::SetUp();
    // Optional fields are filled in too, so one that is cleared by mistake shows up in the
    // comparison.
    seed("clientes", json::parse(R"({"id":"c1","nombre":"María","telefono":"341 555",
      "modalidad":"cuenta_corriente","cuit":"20-12345678-6","plazo_dias":15,
      "razon_social":"María SRL","condicion_iva":"monotributo","domicilio":"Mitre 100",
      "referencia":"timbre 2","observacion":"de mañana","localidad":"Rosario",
      "latitud":-32.95,"longitud":-60.64})")
                         .as_object());
  }

  // Fields in `more` win over the two defaults, which is how a test can send a blank name or a
  // wrong payment mode.
  static json::object change(const char* more = "{}") {
    return test::merged({{"nombre", " María José "}, {"modalidad", "contrarreembolso"}}, more);
  }

  json::object cliente() { return read("clientes", "c1"); }
};

TEST_F(CorrectingCustomers, OnlyWhatIsGivenChangesAndTheDigitsOfTheCuitAreKept) {
  // A null or absent field keeps its stored value, as razon_social and plazo_dias do. Two fields
  // change without being given: the phone becomes empty, and the CUIT loses its dashes.
  ASSERT_TRUE(corregir_cliente(*app.store, "c1", change(R"({"razonSocial":null,
    "domicilio":"  San Martín 2500  ","observacion":null})"))
                  .ok);
  app.restart();
  EXPECT_EQ(cliente(), json::parse(R"({"id":"c1","nombre":"María José","telefono":"",
      "modalidad":"contrarreembolso","cuit":"20123456786","plazo_dias":15,
      "razon_social":"María SRL","condicion_iva":"monotributo","domicilio":"San Martín 2500",
      "referencia":"timbre 2","observacion":"de mañana","localidad":"Rosario",
      "latitud":-32.95,"longitud":-60.64,"updated_at":")" +
                                   now() + R"(","sync_state":"update"})"));

  // Text is trimmed before it is stored. A blank referencia is a given value and clears the field,
  // unlike the null sent above.
  ASSERT_TRUE(corregir_cliente(*app.store, "c1", change(R"({"telefono":" 0341 ",
    "cuit":"  27-28033514-8 ","razonSocial":" Otra SA ","condicionIva":"exento",
    "referencia":"  ","observacion":" tarde "})"))
                  .ok);
  EXPECT_EQ(cliente().at("telefono"), "0341");
  EXPECT_EQ(cliente().at("cuit"), "27280335148");
  EXPECT_EQ(cliente().at("razon_social"), "Otra SA");
  EXPECT_EQ(cliente().at("condicion_iva"), "exento");
  EXPECT_EQ(cliente().at("referencia"), "");
  EXPECT_EQ(cliente().at("observacion"), "tarde");
}

TEST_F(CorrectingCustomers, TheCreditTermIsWholeDaysUpTo365) {
  // The rows run in order on the same customer, so each starts from the term left by the one
  // before: blank text stores null, the null after it keeps that, and the last row, which gives no
  // term, still finds the 7 that came from "007".
  const struct {
    const char* plazo;
    json::value stored;  // null: refused
  } cases[] = {
      {R"({"plazoDias":"30"})", 30},      {R"({"plazoDias":" 365 "})", 365},
      {R"({"plazoDias":45})", 45},        {R"({"plazoDias":"  "})", nullptr},
      {R"({"plazoDias":null})", nullptr},  // not given: keeps what the previous case left
      {R"({"plazoDias":"007"})", 7},      {R"({})", 7},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(corregir_cliente(*app.store, "c1", change(c.plazo)).ok) << c.plazo;
    EXPECT_EQ(cliente().at("plazo_dias"), c.stored) << c.plazo;
  }
  for (const char* wrong :
       {R"({"plazoDias":"400"})", R"({"plazoDias":"3a"})", R"({"plazoDias":"-1"})",
        R"({"plazoDias":"1.5"})", R"({"plazoDias":30.5})",
        R"({"plazoDias":"99999999999999999999999"})"}) {
    // A number too long for an integer is refused like any other wrong term, not cut down to fit.
    EXPECT_EQ(corregir_cliente(*app.store, "c1", change(wrong)).error,
              "El plazo de cuenta corriente es una cantidad de días, hasta 365.")
        << wrong;
  }
  // Still the value of the last accepted row, so none of the refusals touched it.
  EXPECT_EQ(cliente().at("plazo_dias"), 7);
}

// With an unknown id the name and payment mode are reported first, so they are checked before the
// lookup, and the CUIT after it. The CUIT also goes before the term. In 20-12345678-7 the check
// digit is wrong: the weighted sum is 148, which leaves 5 over 11, and 11 - 5 gives 6.
TEST_F(CorrectingCustomers, RefusalsComeInOrder) {
  const struct {
    std::string_view id;
    const char* change;
    std::string_view error;
  } cases[] = {
      {"nada", R"({"nombre":"  ","modalidad":"x"})", "Falta el nombre."},
      {"nada", R"({"modalidad":"contado"})", "Seleccione la modalidad de pago."},
      {"nada", R"({"cuit":"1"})", "No se encontró el cliente."},
      {"c1", R"({"cuit":"20-12345678-7","plazoDias":"400"})", "El CUIT o CUIL no es válido."},
      {"c1", R"({"cuit":"2012345678"})", "El CUIT o CUIL no es válido."},
  };
  // The whole row is compared at the end, so a refusal may not even touch the stamp or the sync
  // state.
  const json::object before = cliente();
  for (const auto& c : cases)
    EXPECT_EQ(corregir_cliente(*app.store, c.id, change(c.change)).error, c.error) << c.change;
  EXPECT_EQ(cliente(), before);
}

TEST_F(CorrectingCustomers, WhoMayCorrectACustomer) {
  sign_in_as("compras");
  EXPECT_EQ(corregir_cliente(*app.store, "c1", change()).error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(guardar_ubicacion(*app.store, "c1", -33, -60).error,
            "Esta acción no corresponde a su usuario.");
  sign_in_as("ventas");
  EXPECT_TRUE(corregir_cliente(*app.store, "c1", change()).ok);
  EXPECT_TRUE(guardar_ubicacion(*app.store, "c1", -33, -60).ok);
}

TEST_F(CorrectingCustomers, ALocationIsTwoReadableNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Besides NaN and infinity, latitudes beyond 90 and longitudes beyond 180 are refused. The pair
  // 0, 0 is refused too, although each number is within range.
  const struct {
    double latitud;
    double longitud;
  } unreadable[] = {{nan, -60}, {-33, inf}, {-90.5, -60}, {91, 0}, {-33, 180.01}, {0, 0}};
  for (const auto& c : unreadable)
    EXPECT_EQ(guardar_ubicacion(*app.store, "c1", c.latitud, c.longitud).error,
              "No se pudo leer la ubicación.")
        << c.latitud << " " << c.longitud;
  // The coordinates are unreadable as well, so here the customer is looked up before they are
  // checked.
  EXPECT_EQ(guardar_ubicacion(*app.store, "nada", nan, nan).error, "No se encontró el cliente.");
  EXPECT_EQ(cliente().at("latitud"), -32.95);

  // The limits themselves are accepted.
  ASSERT_TRUE(guardar_ubicacion(*app.store, "c1", -90, 180).ok);
  ASSERT_TRUE(guardar_ubicacion(*app.store, "c1", 0, -58.38).ok) << "one coordinate may be 0";
  app.restart();
  EXPECT_EQ(cliente().at("latitud"), 0);
  EXPECT_EQ(cliente().at("longitud"), -58.38);
  // Saving a location leaves the other customer data alone and marks the row to be sent.
  EXPECT_EQ(cliente().at("nombre"), "María");
  EXPECT_EQ(cliente().at("sync_state"), "update");
}

}  // namespace
}  // namespace quelvo::shell
