/*
 * Checks how typed order values become an order, calling the functions directly on JSON values
 * with no screen or store involved. The values go through order_draft together with a small
 * catalogue, which gives the readable lines, their sum and the discount. That draft then goes to
 * check_order_form, which answers with a refusal or an empty text, and finally to order_arguments,
 * which builds what the store receives. Prices are typed in pesos and come out in cents.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "screens/orders/order_draft.h"
#include "screens/orders/order_saving.h"
#include "screens/orders/order_seller.h"
#include "screens/orders/order_values.h"

namespace quelvo::screens::orders {
namespace {

// Prices are in cents: the cheese costs 1000 pesos and the salami 2500. The second product has no
// stock entry, and the first does.
json::array catalog() {
  return json::parse(R"([{"id":"p1","nombre":"Queso","precio":100000,"stock":10},
                         {"id":"p2","nombre":"Salame","precio":250000}])")
      .as_array();
}

// Working values as the form leaves them: quantities by product id and lines written by hand.
json::object typed(std::string_view quantities, std::string_view written,
                   std::string_view discount_type = "", std::string_view discount = "") {
  // Both texts must be valid JSON, quantities as an object and written lines as an array. With the
  // two discount arguments left out, the order has no discount.
  json::object values = {{"cantidades", json::parse(quantities)},
                         {"escritas", json::parse(written)}};
  values[value::descuento_tipo] = discount_type;
  values[value::descuento_valor] = discount;
  return values;
}

TEST(OrderTakingDraft, CatalogLinesComeFirstThenTheWrittenOnesAndAddUp) {
  // The salami is listed with an empty quantity and gives no line. The cheese gives 1,5 x 100000 =
  // 150000, and the bread, with the spaces around its name removed, 2 x 35000 = 70000. The units
  // add up across both kinds of line.
  const OrderDraft draft = order_draft(
      typed(R"({"p2":"","p1":"1,5"})", R"([{"producto":" Pan ","cantidad":"2","precio":"350"}])"),
      catalog());
  ASSERT_EQ(draft.lineas.size(), 2u);
  EXPECT_EQ(draft.lineas[0].producto_id, "p1");
  EXPECT_EQ(draft.lineas[0].detalle, "Queso");
  EXPECT_EQ(draft.lineas[0].cantidad, 1.5);
  EXPECT_EQ(draft.lineas[0].precio_centavos, 100000);
  EXPECT_EQ(draft.lineas[1].producto_id, "");
  EXPECT_EQ(draft.lineas[1].detalle, "Pan");
  EXPECT_EQ(draft.lineas[1].precio_centavos, 35000);
  EXPECT_EQ(draft.bruto, 220000) << "150000 + 70000";
  EXPECT_EQ(draft.unidades, 3.5);
  EXPECT_EQ(draft.descuento.total, 220000);
}

TEST(OrderTakingDraft, LinesThatCannotBeReadAreLeftOut) {
  // A zero or unreadable quantity, a zero or empty price and a blank name each drop the line.
  const struct {
    const char* quantities;
    const char* written;
  } cases[] = {
      {R"({"p1":"0"})", "[]"},
      {R"({"p1":"dos"})", "[]"},
      {"{}", R"([{"producto":"Pan","cantidad":"2","precio":"0"}])"},
      {"{}", R"([{"producto":"Pan","cantidad":"x","precio":"350"}])"},
      {"{}", R"([{"producto":"  ","cantidad":"1","precio":"350"}])"},
      {"{}", R"([{"producto":"Pan","cantidad":"1","precio":""}])"},
  };
  for (const auto& c : cases) {
    const OrderDraft draft = order_draft(typed(c.quantities, c.written), catalog());
    EXPECT_TRUE(draft.lineas.empty()) << c.quantities << " " << c.written;
    // The draft gives no message about the dropped line. The refusal appears because no line is
    // left; the empty second argument means there is no objection to the seller.
    EXPECT_EQ(check_order_form(draft, ""), "Agregue al menos un producto.");
  }
}

TEST(OrderTakingDraft, TheDiscountAndTheChecksBeforeSaving) {
  // The order adds up to 220000 cents, so 10 percent takes off 22000. A discount that cannot be
  // accepted counts as zero and leaves the total whole, but still brings its refusal. A fixed
  // discount of 5000 pesos is larger than the order: it is cut to 220000, the total becomes zero,
  // and the refusal is about the total.
  const struct {
    const char* tipo;
    const char* typed;
    std::int64_t descuento;
    std::int64_t total;
    const char* refusal;
  } cases[] = {
      {"", "50", 0, 220000, ""},
      {"porcentaje", "10", 22000, 198000, ""},
      {"porcentaje", "0", 0, 220000, "El porcentaje tiene que ser mayor a cero y hasta 100."},
      {"porcentaje", "150", 0, 220000, "El porcentaje tiene que ser mayor a cero y hasta 100."},
      {"importe", "500", 50000, 170000, ""},
      {"importe", "", 0, 220000, "El importe del descuento tiene que ser mayor a cero."},
      {"importe", "5000", 220000, 0, "El total del pedido tiene que ser mayor a cero."},
  };
  for (const auto& c : cases) {
    const OrderDraft draft =
        order_draft(typed(R"({"p1":"1,5"})",
                          R"([{"producto":"Pan","cantidad":"2","precio":"350"}])", c.tipo, c.typed),
                    catalog());
    EXPECT_EQ(draft.descuento.descuento, c.descuento) << c.tipo << " " << c.typed;
    EXPECT_EQ(draft.descuento.total, c.total) << c.tipo << " " << c.typed;
    EXPECT_EQ(check_order_form(draft, ""), c.refusal) << c.tipo << " " << c.typed;
  }
}

TEST(OrderTakingDraft, WithSellersInTheCatalogOneOfThemMustBeChosen) {
  const json::array vendedores =
      json::parse(R"([{"id":"v1","nombre":"Carla","comision":7}])").as_array();
  const access::SignedInUser ana{"administrador", "u-ana", "Ana", {}};
  const std::string refusal =
      "Elija el vendedor. Así la comisión queda en la persona correcta, igual que en el celular.";
  const struct {
    // The last row binds this reference to a temporary empty array, which lives as long as cases
    // because the rows are initialised with braces.
    const json::array& vendedores;
    const char* chosen;
    const char* id;
    const char* nombre;
    std::string refusal;
  } cases[] = {
      {vendedores, "v1", "v1", "Carla", ""},
      {vendedores, "u-ana", "u-ana", "Ana", refusal},
      {vendedores, "", "u-ana", "Ana", refusal},
      {json::array(), "", "u-ana", "Ana", ""},
  };
  // The draft has one good line and no discount, so a refusal below can come only from the seller.
  const OrderDraft draft =
      order_draft(typed("{}", R"([{"producto":"Pan","cantidad":"1","precio":"350"}])"), catalog());
  for (const auto& c : cases) {
    // Without a seller from the catalogue the signed-in user stands in. That is accepted when the
    // catalogue is empty and refused when it has sellers, even if the user's own id was the one
    // chosen.
    const OrderSeller seller = order_seller(c.vendedores, c.chosen, ana);
    EXPECT_EQ(seller.id, c.id) << c.chosen;
    EXPECT_EQ(seller.nombre, c.nombre) << c.chosen;
    EXPECT_EQ(check_order_form(draft, check_seller(c.vendedores, seller)), c.refusal) << c.chosen;
  }
}

TEST(OrderTakingDraft, TheArgumentsOfTheStoreCarryTheNewCustomerAndTheDiscount) {
  json::object values = typed(R"({"p1":"2"})", "[]", "porcentaje", "10");
  values[value::creando] = "1";
  // An id left from an earlier choice must not win over the new customer: clienteId goes out empty
  // and the customer's data travels in clienteNuevo.
  values[value::cliente_id] = "c-old";
  values[value::nuevo_nombre] = "Juan";
  values[value::observaciones] = "Timbre 2";
  const OrderDraft draft = order_draft(values, catalog());
  const json::object arguments =
      order_arguments(values, draft, {"v1", "Carla", true}, "2026-03-10");
  // The whole object is compared, so an added or missing key fails the test, while the order of
  // keys does not matter. The figures are 2 x 100000 = 200000, less 10 percent, 180000. Fields of
  // the new customer that were not typed go out as empty texts, the payment type falls back to
  // contrarreembolso, and the note is repeated on the order and on the customer.
  EXPECT_EQ(arguments, json::parse(R"({"fecha":"2026-03-10","clienteId":"",
    "lineas":[{"detalle":"Queso","cantidad":2,"precioCentavos":100000,"productoId":"p1"}],
    "subtotal":200000,"descuento":20000,"descuentoTipo":"porcentaje","descuentoValor":10,
    "total":180000,"observaciones":"Timbre 2","comprobante":"remito","vendedorId":"v1",
    "vendedorNombre":"Carla","clienteNuevo":{"nombre":"Juan","domicilio":"","telefono":"",
    "localidad":"","modalidad":"contrarreembolso","observacion":"Timbre 2"}})"));
}

}  // namespace
}  // namespace quelvo::screens::orders
