/*
 * Checks the voucher actions: guardar_comprobante, borrar_comprobante and guardar_numeracion. A
 * test saves a voucher from JSON arguments, takes the id from the result and reads the stored row
 * back by it. Saving reaches beyond the voucher, since it can update or create the customer and
 * takes the next number of its type. Credit notes refer to an invoice by id, so the invoice must
 * be saved first, and the note must be deleted before it.
 */
#include "shell/actions/voucher_actions.h"

#include <gtest/gtest.h>

#include "voucher_fixture.h"

namespace quelvo::test {
namespace {

class VoucherActionsTest : public VoucherTest {
 protected:
  shell::ActionResult save(std::string_view arguments) {
    return shell::guardar_comprobante(*app.store, args(arguments));
  }
  // For vouchers that should be accepted. After a refusal it records the failure and returns an
  // empty id, so the test continues.
  std::string saved_id(std::string_view arguments) {
    const shell::ActionResult result = save(arguments);
    EXPECT_TRUE(result.ok) << result.error;
    return result.ok ? std::string(result.extra.at("id").as_string()) : std::string();
  }
  // A missing row gives an empty object instead of a null pointer to follow; reading a field of it
  // with at() then throws, which fails the test.
  json::object voucher(std::string_view id) {
    const store::Row* row = app.tables->table("comprobantes").get(id);
    return row ? row->to_object() : json::object();
  }
};

// 2 units at 100000 cents make a net of 200000; miles 2100 is 21%, so the VAT is 42000 and the
// total 242000. The spaces around the name and the dashes in the cuit are there to be removed.
constexpr std::string_view kFacturaA =
    R"({"tipo":"A","fecha":"2026-03-10","razonSocial":" Almacén Don Tito ","cuit":"20-12345678-6",)"
    R"("condicion":"responsable_inscripto","clienteId":"c1","lineas":[{"detalle":"Yerba",)"
    R"("cantidad":2,"precioCentavos":100000,"miles":2100}]})";

TEST_F(VoucherActionsTest, InHomologacionAFacturaIsSavedWithoutCaeAndTheLocalNumber) {
  const std::string id = saved_id(kFacturaA);
  const json::object stored = voucher(id);
  // The numbering document stands at 9 for A, so this invoice gets 10.
  EXPECT_EQ(stored.at("numero"), 10);
  EXPECT_EQ(stored.at("punto_venta"), 3);
  EXPECT_EQ(stored.at("estado"), "sin_cae");
  EXPECT_EQ(stored.at("letra"), "A");
  EXPECT_EQ(stored.at("es_nota"), false);
  EXPECT_EQ(stored.at("neto"), 200000);
  EXPECT_EQ(stored.at("iva"), 42000);
  EXPECT_EQ(stored.at("total"), 242000);
  EXPECT_EQ(stored.at("razon_social"), "Almacén Don Tito");
  EXPECT_EQ(stored.at("cuit"), "20123456786");
  EXPECT_EQ(stored.at("condicion_venta"), "CONTADO");
  EXPECT_EQ(stored.at("cae"), "");
  EXPECT_EQ(stored.at("sync_state"), "insert");
  EXPECT_EQ(json::serialize(stored.at("ivas")),
            R"([{"miles":2100,"etiqueta":"21%","monto":42000}])");
  // The receiver takes the voucher's fiscal name, number and condition.
  const json::object cliente = read("clientes", "c1");
  EXPECT_EQ(cliente.at("razon_social"), "Almacén Don Tito");
  EXPECT_EQ(cliente.at("cuit"), "20123456786");
  EXPECT_EQ(cliente.at("condicion_iva"), "responsable_inscripto");
  EXPECT_EQ(cliente.at("sync_state"), "update");
  // Outside production the numbering document does not move.
  EXPECT_EQ(read("meta", "numeracion").at("A"), 9);
  // A second invoice gets 11 although the document still says 9, so the number cannot come from
  // that document alone.
  EXPECT_EQ(voucher(saved_id(kFacturaA)).at("numero"), 11);
}

TEST_F(VoucherActionsTest, ABudgetForANewNameCreatesACustomerOnAccount) {
  // No clienteId is sent, so the customer has to be looked up by name and, when there is none,
  // created. The line is worth 1.5 × 1000 = 1500, the same as the subtotal sent.
  const std::string id = saved_id(
      R"({"tipo":"P","fecha":"2026-03-10","razonSocial":"Kiosco Nuevo","lineas":[{"detalle":"Pan",)"
      R"("cantidad":1.5,"precioCentavos":1000,"miles":0}],"subtotal":1500,"descuento":0})");
  const json::object stored = voucher(id);
  EXPECT_EQ(stored.at("numero"), 1);
  EXPECT_EQ(stored.at("punto_venta"), 0);
  EXPECT_EQ(stored.at("estado"), "presupuesto");
  // The new customer's id is known only through the voucher, which must therefore store the link
  // to it.
  const json::object cliente = read("clientes", stored.at("cliente_id").as_string());
  EXPECT_EQ(cliente.at("nombre"), "Kiosco Nuevo");
  EXPECT_EQ(cliente.at("modalidad"), "cuenta_corriente");
  EXPECT_EQ(cliente.at("sync_state"), "insert");
  // The same name again, in other case, finds that customer.
  const std::string again = saved_id(
      R"({"tipo":"X","fecha":"2026-03-10","razonSocial":"KIOSCO NUEVO","lineas":[{"detalle":"Pan",)"
      R"("cantidad":1,"precioCentavos":1000,"miles":0}]})");
  EXPECT_EQ(voucher(again).at("cliente_id"), stored.at("cliente_id"));
  // The customer was created as cuenta_corriente, and a later voucher for them is stored with
  // CTA.CTE. as its condition of sale.
  EXPECT_EQ(voucher(again).at("condicion_venta"), "CTA.CTE.");
}

TEST_F(VoucherActionsTest, RefusalsLeaveTheDataAsItWas) {
  const std::string factura = saved_id(
      R"({"tipo":"B","fecha":"2026-03-10","razonSocial":"Tito","condicion":"consumidor_final",)"
      R"("lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":10000,"miles":2100}]})");
  // This note uses up 5000 of the invoice's 10000 before the refusals are tried, so that the first
  // case can ask for more than remains.
  ASSERT_TRUE(
      save(R"({"tipo":"NCB","fecha":"2026-03-10","razonSocial":"Tito",)"
           R"("condicion":"consumidor_final","facturaId":")" +
           factura +
           R"(","lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":5000,"miles":2100}]})")
          .ok);
  // Starts with the quote that closes facturaId and stops just before the price. Each case puts
  // the invoice id in front of it and the price behind.
  const std::string note_of = R"(","lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":)";
  // The first note asks for 6000 after 5000 was already credited, 11000 against 10000. A note of
  // letter A on a B invoice and a note on an unknown invoice get the same answer. A discount of
  // 1000 on goods worth 1000 leaves zero, which is refused too.
  const struct {
    std::string arguments;
    std::string_view message;
  } cases[] = {
      {R"({"tipo":"NCB","fecha":"2026-03-10","razonSocial":"Tito","condicion":"consumidor_final",)"
       R"("facturaId":")" +
           factura + note_of + R"(6000,"miles":2100}]})",
       "La nota de crédito supera lo que queda de esa factura."},
      {R"({"tipo":"NCA","fecha":"2026-03-10","razonSocial":"Tito","cuit":"20123456786",)"
       R"("condicion":"responsable_inscripto","facturaId":")" +
           factura + note_of + R"(100,"miles":2100}]})",
       "Elija la factura de la misma letra que esta nota descuenta."},
      {R"({"tipo":"NCB","fecha":"2026-03-10","razonSocial":"Tito","condicion":"consumidor_final",)"
       R"("facturaId":"nada)" +
           note_of + R"(100,"miles":2100}]})",
       "Elija la factura de la misma letra que esta nota descuenta."},
      {R"({"tipo":"P","fecha":"2026-03-10","razonSocial":"Tito","descuento":1000,)"
       R"("lineas":[{"detalle":"Pan","cantidad":1,"precioCentavos":1000,"miles":0}]})",
       "El descuento deja el comprobante en cero."},
      {R"({"tipo":"A","fecha":"2026-03-10","razonSocial":"Tito","condicion":"consumidor_final",)"
       R"("lineas":[{"detalle":"Pan","cantidad":1,"precioCentavos":1000,"miles":2100}]})",
       "Esa condición de IVA no corresponde a este comprobante."},
      {R"({"tipo":"P","fecha":"2026-03-10","razonSocial":"Almacén Don Tito","clienteId":"c1",)"
       R"("entregaId":"e9","lineas":[{"detalle":"Pan","cantidad":1,"precioCentavos":1000,"miles":0}]})",
       "Esa entrega no es de este cliente."},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, so a write is reported under the case that made it.
    const auto before = filas();
    EXPECT_EQ(save(c.arguments).error, c.message) << c.arguments;
    EXPECT_EQ(filas(), before);
  }
  // Two roles, two answers: repartidor is refused because of the type of voucher, compras because
  // the action is not theirs at all.
  sign_in_as("repartidor");
  EXPECT_EQ(save(kFacturaA).error,
            "En el celular solo se hace un presupuesto o un remito. La factura se emite en la "
            "computadora.");
  sign_in_as("compras");
  EXPECT_EQ(save(kFacturaA).error, "Esta acción no corresponde a su usuario.");
}

TEST_F(VoucherActionsTest, DeletingAnInvoiceWaitsForItsCreditNotes) {
  const std::string factura = saved_id(kFacturaA);
  const std::string nota = saved_id(
      R"({"tipo":"NCA","fecha":"2026-03-10","razonSocial":"Tito","cuit":"20123456786",)"
      R"("condicion":"responsable_inscripto","facturaId":")" +
      factura +
      R"(","lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":1000,"miles":2100}]})");
  // The note copies the number and type of its invoice, here the first A invoice with number 10,
  // and uses the same point of sale.
  EXPECT_EQ(voucher(nota).at("asociado_numero"), 10);
  EXPECT_EQ(voucher(nota).at("asociado_tipo"), "A");
  EXPECT_EQ(voucher(nota).at("punto_venta"), 3);
  EXPECT_EQ(shell::borrar_comprobante(*app.store, factura).error,
            "Hay una nota de crédito que descuenta este comprobante. Elimínela primero.");
  EXPECT_EQ(shell::borrar_comprobante(*app.store, "nada").error, "No se encontró ese comprobante.");
  // With the note gone nothing refers to the invoice any more, so the deletion refused above now
  // goes through.
  ASSERT_TRUE(shell::borrar_comprobante(*app.store, nota).ok);
  ASSERT_TRUE(shell::borrar_comprobante(*app.store, factura).ok);
  EXPECT_EQ(count("comprobantes"), 0u);
  // Both deletions are queued in the order they were made, even though the vouchers had never been
  // marked synced.
  EXPECT_EQ(pending(), (Items{{"comprobantes", nota}, {"comprobantes", factura}}));
}

TEST_F(VoucherActionsTest, AnInvoiceWithCaeIsNeverDeleted) {
  // The row is put straight into the table because a voucher saved in this fixture is stored with
  // an empty cae, and the refusal depends on having one.
  app.tables->table("comprobantes")
      .put(args(R"({"id":"f1","tipo":"A","numero":5,"cae":"761","total":100,)"
                R"("updated_at":"2026-01-01T00:00:00.000Z","sync_state":"synced"})"));
  EXPECT_EQ(shell::borrar_comprobante(*app.store, "f1").error,
            "Esta factura ya tiene CAE. Para anularla, emita una nota de crédito.");
}

TEST_F(VoucherActionsTest, TheAdministratorSetsTheNumbering) {
  // A is sent as 5 but stays at 9, since a number already reached is not lowered. B and NCA are
  // raised to the values sent. The 100000000 for NCB is not taken and it remains 0, without the
  // other changes being refused.
  const shell::ActionResult result =
      shell::guardar_numeracion(*app.store, args(R"({"A":5,"B":120,"NCA":3,"NCB":100000000})"));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(json::serialize(result.extra.at("numeracion")),
            R"({"A":9,"B":120,"NCA":3,"NCB":0,"X":0})");
  // The value set is the last number used, not the next one: B at 120 makes the next invoice 121.
  EXPECT_EQ(voucher(saved_id(R"({"tipo":"B","fecha":"2026-03-10","razonSocial":"Tito",)"
                             R"("condicion":"consumidor_final","lineas":[{"detalle":"Pan",)"
                             R"("cantidad":1,"precioCentavos":100,"miles":2100}]})"))
                .at("numero"),
            121);
  // administracion is refused as well; 50 would be a valid rise from 9, so the role alone decides.
  sign_in_as("administracion");
  EXPECT_EQ(shell::guardar_numeracion(*app.store, args(R"({"A":50})")).error,
            "Solo el administrador puede cambiar los números.");
}

}  // namespace
}  // namespace quelvo::test
