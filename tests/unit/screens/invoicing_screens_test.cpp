/*
 * Drives the invoicing screens through their routes: records are seeded in the store, a page is
 * rendered, events are pressed on it and the resulting HTML is searched for texts. Amounts are
 * stored in cents and shown in pesos, so most expected figures are conversions or sums of the
 * seeded ones. What a user types stays in the window between events, which lets a refused form be
 * corrected by a second press. Saving returns the route of the new document, and the test follows
 * it.
 */
#include <gtest/gtest.h>

#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

using InvoicingScreensTest = OfficeScreenTest;

// An invoice without its CAE yet. Prices are in cents, so 125050 reads 1250,50, and miles holds
// the VAT rate with two decimals, so 2100 is 21% and 1050 is 10,5%.
constexpr std::string_view kFacturaA =
    R"({"id":"f1","tipo":"A","letra":"A","numero":12,"punto_venta":3,"fecha":"2026-03-05",)"
    R"("cliente_id":"c1","razon_social":"Almacén Don Tito","cuit":"20123456786",)"
    R"("condicion":"responsable_inscripto","lineas":[)"
    R"({"detalle":"Yerba","cantidad":1500,"precioCentavos":125050,"miles":2100,"neto":1,"iva":1,"total":2},)"
    R"({"detalle":"Pan","cantidad":2.5,"precioCentavos":1000,"miles":1050,"neto":1,"iva":1,"total":2}],)"
    R"("neto":100000,"iva":21000,"total":121000,"cae":"","estado":"sin_cae"})";

TEST_F(InvoicingScreensTest, ACreditNoteCopiesTheInvoice) {
  // The customer is called Tito here and Almacén Don Tito on the invoice. The note must show the
  // second name, which proves it copies the document and not the customer's current record.
  seed("clientes", R"({"id":"c1","nombre":"Tito","condicion_iva":"responsable_inscripto"})");
  seed("comprobantes", kFacturaA);
  // The note gets a number from its own sequence, 0003-00000001, although the invoice it discounts
  // is number 12.
  const std::string html = app.render("/facturas/nueva/NCA?factura=f1");
  for (const char* expected :
       {"Nota de crédito A", "Descuenta una Factura A.", "value=\"Almacén Don Tito\"",
        "value=\"20-12345678-6\"", "value=\"1500\"", "value=\"2,5\"", "value=\"1250,50\"",
        "Precio sin IVA", "value=\"Yerba\"", "Revisar nota", "0003-00000001"})
    EXPECT_TRUE(shows(html, expected)) << expected;
  // The rate of the second line, 10,5%, has to arrive selected in its list.
  EXPECT_TRUE(shows(html, "<option value=\"105\" selected"));
}

// The delivery total of 12100 cents includes VAT. A Factura A asks for the price without it, 121 /
// 1,21 = 100, while a Factura B takes the 121 as it is.
TEST_F(InvoicingScreensTest, ADeliveryFillsThePriceWithoutVatOnAFacturaA) {
  seed("clientes", R"({"id":"c1","nombre":"Tito"})");
  seed("entregas", R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-09","descripcion":"Queso",)"
                   R"("monto_total":12100})");
  EXPECT_TRUE(shows(app.render("/facturas/nueva/A?cliente=c1&entrega=e1"), "value=\"100\""));
  // The first form is dropped from the window so that the second one is filled from the delivery
  // again.
  app.window = {};
  EXPECT_TRUE(shows(app.render("/facturas/nueva/B?cliente=c1&entrega=e1"), "value=\"121\""));
}

TEST_F(InvoicingScreensTest, ReviewingAndSavingABudget) {
  const std::string route = "/facturas/nueva/P";
  const std::string first = app.render(route);
  // The fields of a line end in a key made when the form opens, so it has to be read from the
  // page. The text searched for is 14 characters long and the key is the 8 that follow it. The
  // assertion comes first because a failed search would give a meaningless position.
  const auto key_at = first.find("name=\"detalle-");
  ASSERT_NE(key_at, std::string::npos);
  const std::string key = first.substr(key_at + 14, 8);
  press(route, {{"_evento", "factura.revisar"},
                {"nombre", "Kiosco"},
                {"detalle-" + key, "Pan"},
                {"cantidad-" + key, "0"},
                {"precio-" + key, "100"}});
  EXPECT_TRUE(
      shows(app.render(route), "La cantidad tiene que ser mayor a cero. Ejemplo: 1 o 1,5."));
  // The same key is used again: the refused line is still the one on the form, now with a quantity
  // that can be read. 1,5 at 100 pesos gives the 150,00 of the review.
  press(route, {{"_evento", "factura.revisar"},
                {"nombre", "Kiosco"},
                {"detalle-" + key, "Pan"},
                {"cantidad-" + key, "1,5"},
                {"precio-" + key, "100"}});
  const std::string review = app.render(route);
  EXPECT_TRUE(shows(review, "$ 150,00"));
  EXPECT_TRUE(shows(review, "Guardar presupuesto"));
  // Saving sends no fields, so it works from what the review left in the window.
  const std::string moved = press(route, {{"_evento", "factura.guardar"}});
  ASSERT_TRUE(moved.starts_with("/facturas/") && moved.ends_with("?pdf=1")) << moved;
  const std::string view = app.render(moved);
  EXPECT_TRUE(shows(view, "Presupuesto guardado. El PDF se descargó en este dispositivo."));
  EXPECT_TRUE(shows(view, "Nro. 000001"));
  EXPECT_TRUE(shows(view, "Eliminar presupuesto"));
  EXPECT_TRUE(shows(view, "<iframe"));  // the PDF goes to the download once
  EXPECT_FALSE(shows(app.render(moved), "<iframe"));
}

TEST_F(InvoicingScreensTest, AnInvoiceWithCaeCannotBeDeleted) {
  std::string authorised(kFacturaA);
  // The 8 characters replaced are exactly the empty CAE entry. The state keeps saying sin_cae, so
  // the number alone must be enough to withdraw the delete button.
  authorised.replace(authorised.find(R"("cae":"")"), 8, R"("cae":"76123456789012")");
  seed("comprobantes", authorised);
  const std::string html = app.render("/facturas/f1");
  EXPECT_TRUE(shows(html, "Esta factura ya tiene CAE. Para anularla, emita una nota de crédito."));
  EXPECT_FALSE(shows(html, "Eliminar comprobante"));
  EXPECT_TRUE(shows(html, "Nota de crédito"));
  EXPECT_TRUE(shows(app.render("/facturas/nada"), "No se encontró ese presupuesto."));
}

TEST_F(InvoicingScreensTest, ListsShowTheirFirstRowsAndMoreOnRequest) {
  // The budgets share one date and differ in the second they were changed, from 00 to 59, so the
  // time decides their order. The padding zero keeps the seconds two digits wide. Newest first,
  // the opening 50 rows are numbers 60 down to 11, and number 10 is the first one left out.
  for (int i = 0; i < 60; ++i)
    seed("comprobantes", R"({"id":"p)" + std::to_string(i) + R"(","tipo":"P","numero":)" +
                             std::to_string(i + 1) +
                             R"(,"fecha":"2026-03-01","razon_social":"R",)"
                             R"("total":100,"updated_at":"2026-03-01T00:00:)" +
                             (i < 10 ? "0" : "") + std::to_string(i) + R"(.000Z"})");
  const std::string html = app.render("/facturas");
  EXPECT_TRUE(shows(html, "Nro. 000060"));
  EXPECT_FALSE(shows(html, "Nro. 000010"));
  EXPECT_TRUE(shows(html, "Se muestran 50 de 60."));
  press("/facturas", {{"_evento", "comprobantes.mas"}});
  EXPECT_TRUE(shows(app.render("/facturas"), "Nro. 000001"));
  // Budgets are not invoices, so the invoice list stays empty with 60 of them stored.
  EXPECT_TRUE(shows(app.render("/facturacion"), "Aún no hay facturas."));
}

TEST_F(InvoicingScreensTest, TheTaxSummaryOfAMonth) {
  // The credit note subtracts from the invoice: net 1000 - 100 = 900, VAT 210 - 21 = 189 and total
  // 1210 - 121 = 1089. The budget added below must not reach either the sums or the counts.
  seed("comprobantes",
       R"({"id":"f1","tipo":"A","numero":10,"fecha":"2026-03-05","neto":100000,)"
       R"("iva":21000,"total":121000,"lineas":[{"miles":2100,"neto":100000,"iva":21000}]})");
  seed("comprobantes",
       R"({"id":"n1","tipo":"NCA","numero":1,"fecha":"2026-03-06","neto":10000,)"
       R"("iva":2100,"total":12100,"lineas":[{"miles":2100,"neto":10000,"iva":2100}]})");
  seed("comprobantes", R"({"id":"p1","tipo":"P","numero":1,"fecha":"2026-03-06","total":5000})");
  const std::string html = app.render("/impuestos?desde=2026-03&hasta=2026-03-31");
  for (const char* expected :
       {"$ 900,00", "$ 189,00", "$ 1.089,00", "Hay 1 factura y 1 nota.", "IVA 21%", "Neto $ 900,00",
        "Nota de crédito A 0003-00000001", "-$ 121,00", "Descargar Libro IVA Digital (ventas)"})
    EXPECT_TRUE(shows(html, expected)) << expected;
  press("/impuestos", {{"_evento", "impuestos.todo"}});
  EXPECT_TRUE(shows(app.render("/impuestos"), "Hay 1 factura y 1 nota."));
}

TEST_F(InvoicingScreensTest, TheFiscalScreenPreviewsTheChecksUntilSaved) {
  const std::string html = app.render("/facturas/datos");
  for (const char* expected :
       {"Datos para facturar", "El CUIT del emisor es válido.",
        "Falta cargar el certificado y la clave. Se revisan al guardar.",
        "Falta el certificado. Falta la clave privada.", "Últimos números ya emitidos",
        "La próxima Factura A sería 0003-00000010 y la B 0003-00000040.",
        "En prueba no sale un CAE de verdad."})
    EXPECT_TRUE(shows(html, expected)) << expected;
  // One bad number is enough to refuse the event, even next to a good one.
  press("/facturas/datos", {{"_evento", "datos.numeros"}, {"numero-A", "57"}, {"numero-B", "x"}});
  EXPECT_TRUE(shows(app.render("/facturas/datos"), "Cada número es un entero, desde cero."));
  // A blank number is accepted. The value typed is the last one already issued, so 57 makes the
  // next invoice number 58.
  press("/facturas/datos", {{"_evento", "datos.numeros"}, {"numero-A", "57"}, {"numero-B", ""}});
  const std::string saved = app.render("/facturas/datos");
  EXPECT_TRUE(shows(saved, "Números guardados en esta computadora."));
  EXPECT_TRUE(shows(saved, "La próxima Factura A sería 0003-00000058"));
}

}  // namespace
}  // namespace quelvo::test
