// /config/correcciones: five kinds of records, newest first, searched by name, day or detail, and
// the correction of the chosen one behind its confirmation box.
#include "office_screen_fixture.h"
#include "screens/corrections/correction_rows.h"

namespace quelvo::test {
namespace {

// Seeds a small set of records and drives the screen as a browser would: press sends an event with
// its form fields, then render shows the page that results. The screen remembers the chosen kind,
// record and typed values between presses, so the order of the presses within a test matters.
class CorrectionsScreen : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    seed("clientes",
         R"({"id":"c1","nombre":"Almacén Sol","telefono":"4111","modalidad":"cuenta_corriente"})");
    seed("clientes", R"({"id":"c2","nombre":"Kiosco Luna"})");
    // Amounts are stored in cents: 450000 reads as $ 4.500,00.
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-05","descripcion":"Yerba","monto_total":450000,"monto_cobrado":450000,"estado":"pagado"})");
    seed(
        "entregas",
        R"({"id":"e2","cliente_id":"c2","fecha":"2026-03-01","descripcion":"Azúcar","monto_total":1000,"monto_cobrado":0,"estado":"no_abono"})");
    // Neither its customer nor its state is known. The row falls back to "Cliente" and shows the
    // state as stored, "raro", instead of dropping out of the list.
    seed(
        "entregas",
        R"({"id":"e3","cliente_id":"zz","fecha":"2025-01-20","descripcion":"Viejo","monto_total":500,"monto_cobrado":0,"estado":"raro"})");
    seed("cobros",
         R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-06","monto":20000,"detalle":""})");
    seed("compras", R"({"id":"b1","fecha":"2026-02-01","monto":30000,"detalle":"","cuenta":1})");
    seed(
        "movimientos",
        R"({"id":"m1","fecha":"2026-02-02","monto":500,"detalle":"Nafta","tipo":"pago","cuenta":2})");
    // The four rows r1 to r4 divide what e1 collected: 4 × 112500 = 450000. With purchase b1 taken
    // out of account 1, that account starts at 112500 - 30000 = 82500.
    for (int cuenta = 1; cuenta <= 4; ++cuenta)
      seed("repartos", R"({"id":"r)" + std::to_string(cuenta) +
                           R"(","origen_tipo":"entrega","origen_id":"e1","cuenta":)" +
                           std::to_string(cuenta) + R"(,"monto":112500})");
  }
  // Asks the row builder directly, without rendering the page, and joins both texts of a row into
  // one string so that a failed comparison prints readably.
  std::vector<std::string> titles(std::string_view kind, std::string_view search) {
    std::vector<std::string> shown;
    for (const screens::CorrectionRow& row : screens::correction_rows(*app.store, kind, search))
      shown.push_back(row.title + " | " + row.small);
    return shown;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(CorrectionsScreen, RowsOfEachKindNewestFirstAndTheirSearch) {
  const struct {
    std::string_view kind, search;
    // The whole expected list, in order; an empty one means that nothing matches.
    Lines rows;
  } cases[] = {
      {"entrega",
       "",
       {"Almacén Sol | 05/03/2026 · $ 4.500,00 · Pagado",
        "Kiosco Luna | 01/03/2026 · $ 10,00 · No abonó", "Cliente | 20/01/2025 · $ 5,00 · raro"}},
      {"entrega", "ALMACEN", {"Almacén Sol | 05/03/2026 · $ 4.500,00 · Pagado"}},
      {"entrega", "01/03/2026", {"Kiosco Luna | 01/03/2026 · $ 10,00 · No abonó"}},
      {"cobro", "almacén sol", {"Almacén Sol | 06/03/2026 · $ 200,00 · Cobro"}},
      {"cobro", "06/03/2026", {"Almacén Sol | 06/03/2026 · $ 200,00 · Cobro"}},
      {"cliente", "", {"Almacén Sol | 4111 · Cuenta corriente", "Kiosco Luna | Contrarreembolso"}},
      {"cliente", "4111", {"Almacén Sol | 4111 · Cuenta corriente"}},
      {"compra", "", {"Compra | 01/02/2026 · $ 300,00"}},
      {"movimiento", "nafta", {"Nafta | 02/02/2026 · $ 5,00"}},
      {"movimiento", "otra cosa", {}},
  };
  // Comparing whole vectors checks the count, the order and the text at once. "ALMACEN" must find
  // "Almacén Sol", so case and accents are ignored, and a day is searched as it reads on the
  // screen, 01/03/2026, not as it is stored.
  for (const auto& c : cases)
    EXPECT_EQ(titles(c.kind, c.search), c.rows) << c.kind << " " << c.search;
}

// Within a day the rows keep the order the store holds them; a later day first, one without a day
// last.
TEST_F(CorrectionsScreen, EqualDaysKeepTheStoresOrder) {
  // Same day as m1 from SetUp and stored after it, so the sort has to be stable to give m1, m2,
  // m3, m4.
  for (std::string_view id : {"m2", "m3", "m4"})
    seed("movimientos", R"({"id":")" + std::string(id) +
                            R"(","fecha":"2026-02-02","monto":100,"detalle":")" + std::string(id) +
                            R"(","tipo":"pago","cuenta":2})");
  // Without a day the row has no date to show, and its small text is the amount alone.
  seed("movimientos", R"({"id":"m5","monto":100,"detalle":"sin día","tipo":"pago","cuenta":2})");
  // Stored last but dated latest, so it must move to the front.
  seed("movimientos",
       R"({"id":"m6","fecha":"2026-04-01","monto":100,"detalle":"más adelante","cuenta":2})");
  const Lines rows = titles("movimiento", "");
  const Lines expected = {"más adelante | 01/04/2026 · $ 1,00", "Nafta | 02/02/2026 · $ 5,00",
                          "m2 | 02/02/2026 · $ 1,00",           "m3 | 02/02/2026 · $ 1,00",
                          "m4 | 02/02/2026 · $ 1,00",           "sin día | $ 1,00"};
  EXPECT_EQ(rows, expected);
}

TEST_F(CorrectionsScreen, AtMostFortyRowsAreShown) {
  // With m1 from SetUp there are 46 movements, six more than the limit.
  for (int n = 0; n < 45; ++n)
    seed("movimientos",
         R"({"id":"x)" + std::to_string(n) +
             R"(","fecha":"2026-03-09","monto":100,"detalle":"Caja","tipo":"retiro","cuenta":4})");
  EXPECT_EQ(titles("movimiento", "").size(), 40u);
  EXPECT_EQ(titles("movimiento", "").front(), "Caja | 09/03/2026 · $ 1,00");
}

TEST_F(CorrectionsScreen, APaidDeliveryCorrectedToUnpaidLeavesItsSplitRowsAtZero) {
  // No kind is chosen first: the screen opens on deliveries, so e1 is found at once.
  press("/config/correcciones", {{"_evento", "correcciones.fila"}, {"_valor", "e1"}});
  std::string html = app.render("/config/correcciones");
  EXPECT_TRUE(shows(html, "Datos a corregir"));
  EXPECT_TRUE(shows(html, R"(value="4.500,00")")) << "the total prefilled as it reads";
  EXPECT_TRUE(shows(html, R"(<button type="submit" class="boton principal" disabled="">)"))
      << "saving waits for the confirmation";
  // This hint belongs to the shortfall state, and e1 is still marked as paid.
  EXPECT_FALSE(shows(html, "Mayor a cero y menor que el total."));

  // The disabled button is not the sole guard: a save sent without the confirmation is refused as
  // well, and the form stays open for the next press.
  press("/config/correcciones", {{"_evento", "correcciones.guardar"}, {"estado-1", "no_abono"}});
  EXPECT_TRUE(shows(app.render("/config/correcciones"),
                    "Marque la confirmación para guardar la corrección."));
  // Ticking the box sends the form along, so the page is drawn again with the button enabled and
  // the new state kept.
  press("/config/correcciones",
        {{"_evento", "correcciones.marca"}, {"confirmo", "1"}, {"estado-1", "no_abono"}});
  EXPECT_FALSE(shows(app.render("/config/correcciones"), R"(disabled="">)"));
  press("/config/correcciones",
        {{"_evento", "correcciones.guardar"}, {"confirmo", "1"}, {"estado-1", "no_abono"}});
  html = app.render("/config/correcciones");
  EXPECT_TRUE(shows(html, "Corrección guardada."));
  EXPECT_FALSE(shows(html, "Datos a corregir"));
  const boost::json::object entrega = app.store->tables()["entregas"].get("e1")->to_object();
  EXPECT_EQ(entrega.at("estado"), "no_abono");
  EXPECT_EQ(entrega.at("monto_cobrado"), 0);
  // The split rows stay in the table with an amount of 0. They must still exist here, because the
  // pointer from get is dereferenced.
  for (const char* row : {"r1", "r2", "r3", "r4"})
    EXPECT_EQ(app.store->tables()["repartos"].get(row)->to_object().at("monto"), 0) << row;
  // Account 1 goes from 82500 to 0 - 30000.
  EXPECT_EQ(app.store->balances().balance(1), -30000) << "only the purchase is left on it";
}

TEST_F(CorrectionsScreen, AShortfallAsksForWhatWasCollected) {
  press("/config/correcciones", {{"_evento", "correcciones.fila"}, {"_valor", "e1"}});
  // Changing the state redraws the form before anything is saved, which brings up the field for
  // the amount collected and its hint.
  press("/config/correcciones",
        {{"_evento", "correcciones.estado"}, {"estado-1", "falta_diferencia"}});
  EXPECT_TRUE(shows(app.render("/config/correcciones"), "Mayor a cero y menor que el total."));
  // The order counts: the two refusals leave the form open on e1 and the accepted amount closes
  // it. "4.500" equals the total, so the upper bound is strict, and "cien" is no number but gets
  // the same message.
  const struct {
    std::string_view cobrado, message;
  } cases[] = {
      {"4.500", "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {"cien", "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {"1.000,50", "Corrección guardada."},
  };
  for (const auto& c : cases) {
    press("/config/correcciones", {{"_evento", "correcciones.guardar"},
                                   {"confirmo", "1"},
                                   {"estado-1", "falta_diferencia"},
                                   {"cobrado-1", std::string(c.cobrado)}});
    EXPECT_TRUE(shows(app.render("/config/correcciones"), c.message)) << c.cobrado;
  }
  // "1.000,50" has a dot for thousands and a comma for decimals: 1000,50 pesos, or 100050 cents.
  EXPECT_EQ(app.store->tables()["entregas"].get("e1")->to_object().at("monto_cobrado"), 100050);
}

TEST_F(CorrectionsScreen, ACollectionMovesToAnotherCustomerChosenBySearch) {
  // The kind has to change first, since k1 is a collection and the screen starts on deliveries.
  press("/config/correcciones", {{"_evento", "correcciones.tipo"}, {"_valor", "cobro"}});
  press("/config/correcciones", {{"_evento", "correcciones.fila"}, {"_valor", "k1"}});
  press("/config/correcciones", {{"_evento", "correcciones.cambiar_cliente"}});
  press("/config/correcciones",
        {{"_evento", "correcciones.buscar_cliente"}, {"buscar_cliente", "luna"}});
  std::string html = app.render("/config/correcciones");
  EXPECT_TRUE(shows(html, "Kiosco Luna"));
  press("/config/correcciones", {{"_evento", "correcciones.cliente"}, {"_valor", "c2"}});
  // The new customer is not in this form: the screen remembers c2 from the press before. "250"
  // without decimals means whole pesos, 25000 cents.
  press("/config/correcciones",
        {{"_evento", "correcciones.guardar"}, {"confirmo", "1"}, {"monto-1", "250"}});
  EXPECT_TRUE(shows(app.render("/config/correcciones"), "Corrección guardada."));
  const boost::json::object cobro = app.store->tables()["cobros"].get("k1")->to_object();
  EXPECT_EQ(cobro.at("cliente_id"), "c2");
  EXPECT_EQ(cobro.at("monto"), 25000);
}

}  // namespace
}  // namespace quelvo::test
