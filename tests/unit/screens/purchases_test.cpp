// /compras and /compras/cuenta: a purchase typed, reviewed and saved, with its VAT split, and the
// purchases left to pay, paid one by one.
#include "office_screen_fixture.h"
#include "screens/purchases/purchase_values.h"

namespace quelvo::test {
namespace {

TEST(PurchaseValues, VatSplitOfTheTypedAmount) {
  // The typed amount already includes VAT and is split backwards: at 21 %, 1210000 / 1.21 gives
  // 1000000 net, and the other 210000 is VAT. The rate in miles is in hundredths of a percent, so
  // the choice 105 means 10.5 % and gives 1050. An unknown choice counts as 21 %, sin leaves the
  // whole amount as net, and no amount gives zeros.
  const struct {
    std::optional<std::int64_t> amount;
    std::string_view choice;
    std::int64_t neto, iva, miles;
    bool con_iva;
  } cases[] = {
      {1210000, "21", 1000000, 210000, 2100, true},   {1105000, "105", 1000000, 105000, 1050, true},
      {1270000, "27", 1000000, 270000, 2700, true},   {1210000, "sin", 1210000, 0, 0, false},
      {1210000, "otra", 1000000, 210000, 2100, true}, {std::nullopt, "21", 0, 0, 2100, true},
  };
  for (const auto& c : cases) {
    const domain::PurchaseVat vat = screens::typed_purchase_vat(c.amount, c.choice);
    EXPECT_EQ(vat.neto, c.neto) << c.choice;
    EXPECT_EQ(vat.iva, c.iva) << c.choice;
    EXPECT_EQ(vat.con_iva, c.con_iva) << c.choice;
    // The rate means nothing without VAT, so it is compared only when there is some.
    if (c.con_iva) {
      EXPECT_EQ(vat.miles, c.miles) << c.choice;
    }
  }
}

TEST(PurchaseValues, ReviewAsksInOrder) {
  // The detail is checked first, then the amount, then the account, so the second case, which
  // fails all three, reports the detail. Account 0 stands for no merchandise account, and an empty
  // answer lets the purchase go on.
  const struct {
    std::string_view detalle;
    std::optional<std::int64_t> amount;
    int account;
    std::string_view refusal;
  } cases[] = {
      {"  ", 100, 1, "Falta el detalle de la compra."},
      {"", std::nullopt, 0, "Falta el detalle de la compra."},
      {"Pan", std::nullopt, 1, "El monto tiene que ser mayor a cero."},
      {"Pan", 0, 1, "El monto tiene que ser mayor a cero."},
      {"Pan", -500, 1, "El monto tiene que ser mayor a cero."},
      {"Pan", 100, 0, "No está definida la cuenta de mercadería."},
      {"Pan", 100, 3, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screens::review_purchase(c.detalle, c.amount, c.account), c.refusal) << c.detalle;
}

class Purchases : public OfficeScreenTest {
 protected:
  // Fills the entry form, sends it on and returns the page that follows: the confirmation, or the
  // form again with its error. With later false no payment choice is posted. The supplier is not
  // posted either, so one chosen before the call stays in the window.
  std::string type_and_review(std::string_view detalle, std::string_view monto,
                              std::string_view iva, bool later) {
    app.render("/compras");
    if (later) press("/compras", {{"_evento", "compras.pago"}, {"_valor", "despues"}});
    press("/compras", {{"_evento", "compras.revisar"},
                       {"fecha", "2026-03-09"},
                       {"detalle", std::string(detalle)},
                       {"monto", std::string(monto)},
                       {"iva", std::string(iva)}});
    return app.render("/compras");
  }
  // The one purchase stored, or nothing when there is not exactly one.
  std::optional<boost::json::object> only_purchase() {
    std::vector<store::Row> rows = app.tables->table("compras").to_array();
    if (rows.size() != 1) return std::nullopt;
    return rows[0].to_object();
  }
};

// Left to pay with VAT: the confirmation says so, nothing leaves Mercadería, and the purchase waits
// on /compras/cuenta until it is paid.
TEST_F(Purchases, LeftToPayWithVatThenPaidFromTheSuppliersAccount) {
  const std::string entry = app.render("/compras");
  for (std::string_view shown : {"Se debita de Mercadería", "Este importe no discrimina IVA.",
                                 "Ejemplo: 8000 o 8000,50", "Aún no hay compras."})
    EXPECT_TRUE(shows(entry, shown)) << shown;
  EXPECT_FALSE(shows(entry, R"(<label for="campo-proveedor">)")) << "no suppliers in the catalog";
  // The amount is typed in pesos, and the page works out the split before anything is saved: 12100
  // / 1.21 is 10000 net, and 2100 is VAT.
  press("/compras", {{"_evento", "compras.escribir"}, {"monto", "12100"}, {"iva", "21"}});
  const std::string typed = app.render("/compras");
  EXPECT_TRUE(shows(typed, "Equivale a $ 12.100,00"));
  EXPECT_TRUE(shows(typed, "Sin IVA $ 10.000,00 · IVA $ 2.100,00"));

  const std::string confirmation = type_and_review("Harina <000>", "12100", "21", true);
  for (std::string_view shown :
       {"<dt>Detalle</dt><dd>Harina &lt;000&gt;</dd>", "<dt>Monto</dt><dd>$ 12.100,00</dd>",
        "<dt>IVA</dt><dd>$ 2.100,00 sobre $ 10.000,00</dd>", "<dt>Cuenta</dt><dd>Mercadería</dd>",
        "<dt>Pago</dt><dd>Queda por pagar</dd>",
        "Queda en cuentas por pagar. El saldo de Mercadería baja cuando se registra el pago."})
    EXPECT_TRUE(shows(confirmation, shown)) << shown;
  press("/compras", {{"_evento", "compras.confirmar"}});
  press("/compras", {{"_evento", "compras.confirmar"}});
  const std::optional<boost::json::object> compra = only_purchase();
  ASSERT_TRUE(compra) << "a second press saves nothing more";
  EXPECT_EQ(compra->at("pagada"), boost::json::value(false));
  EXPECT_EQ(compra->at("neto"), boost::json::value(1000000));
  EXPECT_EQ(compra->at("proveedor_nombre"), boost::json::value(""));
  // The purchase is stored but not paid, so account 1, which is Mercadería here, has not moved.
  EXPECT_EQ(app.store->balances().balance(1), 0);
  const std::string saved = app.render("/compras");
  EXPECT_TRUE(shows(saved, "Compra guardada. Queda por pagar."));
  EXPECT_TRUE(shows(saved, "09/03/2026 · Mercadería · Con IVA $ 2.100,00 · Por pagar"));
  // A saved purchase empties the form, so the detail field is blank again.
  EXPECT_TRUE(shows(saved, R"(name="detalle" type="text" value="")"));

  std::string account = app.render("/compras/cuenta");
  EXPECT_TRUE(shows(account, "Total pendiente $ 12.100,00"));
  EXPECT_TRUE(shows(account, "<strong>Harina &lt;000&gt;</strong><small>09/03/2026</small>"));
  // The button to pay carries the id of the purchase, taken here from the stored row.
  press("/compras/cuenta",
        {{"_evento", "proveedores.pagar"}, {"_valor", std::string(compra->at("id").as_string())}});
  account = app.render("/compras/cuenta");
  EXPECT_TRUE(shows(account, "No hay saldos con proveedores."));
  EXPECT_TRUE(shows(account, "Total pendiente $ 0,00"));
  // Paying takes out the full 12100 pesos with VAT, 1210000 cents, and not only the net part. The
  // account started at zero, so its balance goes below it.
  EXPECT_EQ(app.store->balances().balance(1), -1210000);
}

TEST_F(Purchases, PaidNowWithASupplierFromTheCatalog) {
  seed("meta", R"({"key":"catalogo","proveedores":[{"id":"v1","nombre":"Molino <Sur>"}]})");
  app.render("/compras");
  // The supplier is posted on its own before the rest. The window keeps it, and the saved purchase
  // below still carries it.
  press("/compras", {{"_evento", "compras.escribir"}, {"proveedor", "v1"}});
  EXPECT_TRUE(shows(app.render("/compras"),
                    R"(<option value="v1" selected="">Molino &lt;Sur&gt;</option>)"));
  const std::string confirmation = type_and_review("Harina", "500", "sin", false);
  EXPECT_TRUE(shows(confirmation, "<dt>IVA</dt><dd>Sin IVA</dd>"));
  EXPECT_TRUE(shows(confirmation, "La compra queda registrada y reduce el saldo de esa cuenta."));
  press("/compras", {{"_evento", "compras.confirmar"}});
  const std::optional<boost::json::object> compra = only_purchase();
  ASSERT_TRUE(compra);
  EXPECT_EQ(compra->at("proveedor_id"), boost::json::value("v1"));
  // The name is stored as it came from the catalog, and its angle brackets are escaped only when
  // the page is rendered.
  EXPECT_EQ(compra->at("proveedor_nombre"), boost::json::value("Molino <Sur>"));
  // A purchase paid now is debited as it is saved: 500 pesos are 50000 cents.
  EXPECT_EQ(app.store->balances().balance(1), -50000);
  EXPECT_TRUE(shows(app.render("/compras"),
                    "Compra guardada. Se debitó únicamente la cuenta de mercadería."));
}

// A refusal keeps what was typed; with no account for merchandise nothing can be bought.
TEST_F(Purchases, RefusalsKeepTheTypedValues) {
  const struct {
    std::string_view detalle, monto, message;
  } cases[] = {{"", "100", "Falta el detalle de la compra."},
               {"Pan", "cien", "El monto tiene que ser mayor a cero."},
               {"Pan", "-5", "El monto tiene que ser mayor a cero."},
               {"Pan", "0", "El monto tiene que ser mayor a cero."}};
  // The cases share one window, and each one posts every field it depends on, so nothing left by
  // the case before decides the result.
  for (const auto& c : cases) {
    const std::string html = type_and_review(c.detalle, c.monto, "sin", false);
    EXPECT_TRUE(shows(html, std::string(R"(role="alert">)") + std::string(c.message))) << c.monto;
    // The field gets back the exact text typed, even cien, which could not be read as an amount.
    EXPECT_TRUE(shows(
        html, std::string(R"(name="monto" type="text" value=")") + std::string(c.monto) + "\""))
        << c.monto;
  }
  // None of the four accounts has merchandise as its purpose in this configuration, so a purchase
  // with a good detail and amount still has no account to be debited from.
  seed(
      "config",
      R"({"id":1,"proposito_1":"gastos","proposito_2":"gastos","proposito_3":"reparto","proposito_4":"ganancia","porcentaje_1":25,"porcentaje_2":25,"porcentaje_3":25,"porcentaje_4":25})");
  EXPECT_TRUE(shows(type_and_review("Pan", "100", "sin", false),
                    "No está definida la cuenta de mercadería."));
  EXPECT_EQ(app.tables->table("compras").count(), 0u);
}

// A failed save shows the store's refusal on the confirmation face; the next good one shows only
// its success.
TEST_F(Purchases, AFailedSaveThenASuccessfulOne) {
  // The first pass fills in a valid purchase, and compras.volver returns from the confirmation to
  // the form. The next event posts only an empty date and keeps the rest. The date is not checked
  // at that point, so it is confirming that fails.
  type_and_review("Pan", "100", "sin", false);
  press("/compras", {{"_evento", "compras.volver"}});
  press("/compras", {{"_evento", "compras.revisar"}, {"fecha", ""}});
  press("/compras", {{"_evento", "compras.confirmar"}});
  const std::string refused = app.render("/compras");
  EXPECT_TRUE(shows(refused, "Falta la fecha."));
  EXPECT_TRUE(shows(refused, "Confirmar y guardar"));
  // The same way back is needed after the refusal, because the date can be changed only on the
  // form. The detail and the amount are still there, so only the date is posted.
  press("/compras", {{"_evento", "compras.volver"}});
  press("/compras", {{"_evento", "compras.revisar"}, {"fecha", "2026-03-10"}});
  press("/compras", {{"_evento", "compras.confirmar"}});
  const std::string saved = app.render("/compras");
  EXPECT_FALSE(shows(saved, "Falta la fecha."));
  EXPECT_TRUE(shows(saved, "Compra guardada."));
  // After the save the page is on the entry form, where going back leaves for the start page. From
  // the confirmation it only returned to the form.
  EXPECT_EQ(press("/compras", {{"_evento", "compras.volver"}}), "/");
}

}  // namespace
}  // namespace quelvo::test
