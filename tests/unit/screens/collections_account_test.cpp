// /cobros/cuenta: who owes, largest debt first, each with the deliveries still open, their due days
// and the days overdue, counted from today (10/03/2026 in these tests).
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// Builds the debts from deliveries and collections instead of setting a balance, so the tests
// exercise the whole calculation behind the page.
class CollectionsAccount : public OfficeScreenTest {
 protected:
  // Stores one delivery with its amounts in cents; what it leaves owed is total minus cobrado, so
  // 100000 and 60000 leave $ 400,00. The arguments are pasted into the JSON unescaped and must not
  // contain quotes or backslashes.
  void delivery(std::string_view id, std::string_view cliente, std::string_view fecha, int total,
                int cobrado, std::string_view resultado = "completa") {
    seed("entregas", std::string(R"({"id":")") + std::string(id) + R"(","cliente_id":")" +
                         std::string(cliente) + R"(","fecha":")" + std::string(fecha) +
                         R"(","descripcion":"Pedido )" + std::string(id) + R"(","monto_total":)" +
                         std::to_string(total) + R"(,"monto_cobrado":)" + std::to_string(cobrado) +
                         R"(,"resultado":")" + std::string(resultado) + "\"}");
  }
};

// The customer has paid 50000 without any delivery, which is a credit. The total stays at zero and
// the customer is not listed as a debtor.
TEST_F(CollectionsAccount, NobodyOwesAndTheFrameLeadsToCollections) {
  seed("clientes", R"({"id":"c1","nombre":"Bar Sol"})");
  seed("cobros", R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-02","monto":50000})");
  std::string html = app.render("/cobros/cuenta");
  for (std::string_view shown :
       {"Cuenta de cobro", "Lo que los clientes todavía deben", ">Registrar cobro<",
        "Total a cobrar $ 0,00", "No hay clientes con saldo pendiente."})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, ">Volver<"));
  EXPECT_EQ(press("/cobros/cuenta", {{"_evento", "cuenta_cobro.registrar"}}), "/cobros");
}

// The total is 30000 + 50000 + 30000 = 110000 cents, shown as $ 1.100,00. Two amounts must stay
// out of it: the 90000 of e4, whose result is no_realizada, and the 70000 that c4 paid in advance,
// which would otherwise hide part of what the others owe.
TEST_F(CollectionsAccount, DebtorsByLargestDebtAndACreditDoesNotLowerTheTotal) {
  seed("clientes", R"({"id":"c1","nombre":"Bar Sol"})");
  seed("clientes", R"({"id":"c2","nombre":"Kiosco <Ana>"})");
  seed("clientes", R"({"id":"c3","nombre":"Almacén Tito"})");
  seed("clientes", R"({"id":"c4","nombre":"Paga antes"})");
  delivery("e1", "c1", "2026-03-01", 30000, 0);
  delivery("e2", "c2", "2026-03-01", 50000, 0);
  delivery("e3", "c3", "2026-03-01", 30000, 0);
  delivery("e4", "c3", "2026-03-02", 90000, 0, "no_realizada");
  seed("cobros", R"({"id":"k4","cliente_id":"c4","fecha":"2026-03-02","monto":70000})");
  std::string html = app.render("/cobros/cuenta");
  EXPECT_TRUE(shows(html, "Total a cobrar $ 1.100,00"));
  EXPECT_FALSE(shows(html, "Paga antes"));
  std::size_t ana = html.find("Kiosco &lt;Ana&gt;");
  std::size_t sol = html.find("Bar Sol");
  std::size_t tito = html.find("Almacén Tito");
  // Checking the last name is enough. find gives npos, the largest possible value, for a missing
  // text, so a missing first or second name makes one of the comparisons below fail.
  ASSERT_NE(tito, std::string::npos);
  EXPECT_LT(ana, sol);
  EXPECT_LT(sol, tito) << "equal debts keep the order the store holds them in";
  const std::size_t e2 = html.find("Pedido e2"), e1 = html.find("Pedido e1"),
                    e3 = html.find("Pedido e3");
  // The positions must alternate between customer and delivery. This would fail if the deliveries
  // were gathered in one block or placed under another customer.
  EXPECT_TRUE(ana < e2 && e2 < sol && sol < e1 && e1 < tito && tito < e3)
      << "each card lists its own customer's deliveries";
  EXPECT_FALSE(shows(html, "Pedido e4")) << "a delivery not made is not owed";
  EXPECT_TRUE(shows(
      html,
      R"(data-ruta="/clientes/c2"><span>Kiosco &lt;Ana&gt;</span><strong>$ 500,00</strong>)"));
}

// Due days are the delivery date plus the term: 01/03 plus 4 days is 05/03, five days late on
// 10/03. With 9 days it falls due today and is not late yet. A term of 400 days is still shown but
// produces no due date, and without a term, or with cash on delivery, there is none either.
TEST_F(CollectionsAccount, TermsDueDaysAndDelayOfEachOpenDelivery) {
  const struct {
    std::string_view cliente, term, lines;
  } cases[] = {
      {R"("modalidad":"contrarreembolso")", "", "<li>01/03/2026 · Pedido e · Saldo $ 400,00</li>"},
      {R"("modalidad":"cuenta_corriente")", "Sin plazo cargado. El vencimiento no se calcula.",
       "<li>01/03/2026 · Pedido e · Saldo $ 400,00</li>"},
      {R"("modalidad":"cuenta_corriente","plazo_dias":30)", "Plazo 30 días",
       "<li>01/03/2026 · Pedido e · Saldo $ 400,00 · Vence 31/03/2026</li>"},
      {R"("modalidad":"cuenta_corriente","plazo_dias":4)", "Plazo 4 días",
       "<li>01/03/2026 · Pedido e · Saldo $ 400,00 · Vence 05/03/2026 · 5 días de atraso</li>"},
      {R"("modalidad":"cuenta_corriente","plazo_dias":9)", "Plazo 9 días",
       "<li>01/03/2026 · Pedido e · Saldo $ 400,00 · Vence 10/03/2026</li>"},
      {R"("modalidad":"cuenta_corriente","plazo_dias":400)", "Plazo 400 días",
       "<li>01/03/2026 · Pedido e · Saldo $ 400,00</li>"},
  };
  delivery("e", "c1", "2026-03-01", 100000, 60000);
  for (const auto& c : cases) {
    // The customer is stored again under the same id in each round, so the terms change while the
    // single delivery stays as it is.
    seed("clientes",
         std::string(R"({"id":"c1","nombre":"Bar Sol",)") + std::string(c.cliente) + "}");
    std::string html = app.render("/cobros/cuenta");
    // The expected line includes its closing tag, so a due date or delay added where none belongs
    // would break the match.
    EXPECT_TRUE(shows(html, c.lines)) << c.cliente;
    if (c.term.empty()) {
      EXPECT_FALSE(shows(html, "Plazo")) << c.cliente;
      EXPECT_FALSE(shows(html, "Sin plazo")) << c.cliente;
    } else {
      EXPECT_TRUE(shows(html, std::string(R"(class="plazo">)") + std::string(c.term))) << c.cliente;
    }
  }
}

// The 120000 collected covers the 100000 of delivery a, which leaves the list, and the remaining
// 20000 lowers b from 50000 to 30000. Delivery b is stored first, so the order of storage cannot
// explain the result; the date decides.
TEST_F(CollectionsAccount, CollectionsPayTheOldestDeliveriesFirst) {
  seed("clientes", R"({"id":"c1","nombre":"Bar Sol"})");
  delivery("b", "c1", "2026-03-05", 50000, 0);
  delivery("a", "c1", "2026-03-01", 100000, 0);
  seed("cobros", R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-06","monto":120000})");
  std::string html = app.render("/cobros/cuenta");
  EXPECT_FALSE(shows(html, "Pedido a"));
  EXPECT_TRUE(shows(html, "<li>05/03/2026 · Pedido b · Saldo $ 300,00</li>"));
  EXPECT_TRUE(shows(html, "Total a cobrar $ 300,00"));
}

}  // namespace
}  // namespace quelvo::test
