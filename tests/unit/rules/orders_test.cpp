/*
 * Covers an order from being taken to being prepared and delivered: its state labels and sets, the
 * moves each state admits, the cleaning of its lines, the marking of prepared products and the
 * list of what to prepare for a day. Checks answer with a message, empty when the step is allowed,
 * and the functions that build lines return that message beside their result. The state links
 * these parts, since it decides whether an order can be marked or enters the list.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "domain/orders/order_states.h"
#include "domain/orders/order_taking.h"
#include "domain/orders/order_transitions.h"
#include "domain/orders/preparation_list.h"
#include "domain/orders/preparation_marking.h"
#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// An empty estado gives a row without the field at all, which is how the cases below stand for an
// order with no stored state.
store::Row order_in(std::string_view estado) {
  if (estado.empty()) return testing::row(R"({"id":"o"})");
  return testing::row(R"({"id":"o","estado":")" + std::string(estado) + R"("})");
}

// The sets do not mirror each other: "enviada" is open but not yet to be prepared, and an unknown
// state such as "archivada" is in none of them although it still gets a label.
TEST(OrderStates, LabelsAndSets) {
  const struct {
    std::string_view estado;
    std::string_view label;
    bool open;
    bool to_prepare;
    bool final;
  } cases[] = {
      {"enviada", "Pendiente de aceptación", true, false, false},
      {"pendiente", "Aceptado", true, true, false},
      {"preparado", "Preparado en depósito", true, true, false},
      {"controlado", "Controlado para salir", true, true, false},
      {"entregada", "Entregado", false, false, true},
      {"parcial", "Entrega parcial", false, false, true},
      {"no_entregada", "No entregado", false, false, true},
      {"cancelada", "Cancelado", false, false, true},
      {"", "Pendiente", true, true, false},  // no state counts as pendiente, but reads Pendiente
      {"archivada", "Pendiente", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(order_state_label(c.estado), c.label) << c.estado;
    EXPECT_EQ(is_open_order_state(c.estado), c.open) << c.estado;
    EXPECT_EQ(is_order_state_to_prepare(c.estado), c.to_prepare) << c.estado;
    EXPECT_EQ(is_final_order_state(c.estado), c.final) << c.estado;
  }
  // A row without a state reads as pendiente, in line with the sets given above for the empty
  // state.
  EXPECT_EQ(order_state(order_in("")), "pendiente");
}

// Being final for the label test does not close an order here: "parcial" and "no_entregada" can go
// out for delivery again, and "no_entregada" can still be cancelled, while "parcial" cannot
// because goods have already left.
TEST(OrderTransitions, WhatEachStateAdmits) {
  const struct {
    std::string_view estado;
    std::string_view accept;
    std::string_view cancel;
    std::string_view deliver;
  } cases[] = {
      {"enviada", "", "", "La oficina todavía no aceptó ese pedido."},
      {"pendiente", "Este pedido ya fue aceptado.", "", ""},
      {"", "Este pedido ya fue aceptado.", "", ""},
      {"preparado", "Este pedido ya fue aceptado.", "", ""},
      {"controlado", "Este pedido ya fue aceptado.", "", ""},
      {"entregada", "Ese pedido ya se entregó.", "Ese pedido ya salió a la entrega.",
       "Esa preventa ya se entregó."},
      {"parcial", "Este pedido ya fue aceptado.", "Ese pedido ya salió a la entrega.", ""},
      {"no_entregada", "Este pedido ya fue aceptado.", "", ""},
      {"cancelada", "Ese pedido está cancelado.", "", "Ese pedido está cancelado."},
  };
  for (const auto& c : cases) {
    const store::Row order = order_in(c.estado);
    EXPECT_EQ(check_accept_order(&order), c.accept) << c.estado;
    EXPECT_EQ(check_cancel_order(&order), c.cancel) << c.estado;
    EXPECT_EQ(check_order_for_delivery(&order), c.deliver) << c.estado;
  }
  // A missing order is an error when accepting or cancelling, but not for a delivery, which can
  // exist without any order behind it.
  EXPECT_EQ(check_accept_order(nullptr), "No se encontró el pedido.");
  EXPECT_EQ(check_cancel_order(nullptr), "No se encontró el pedido.");
  EXPECT_EQ(check_order_for_delivery(nullptr), "");
  EXPECT_EQ(order_state_after_delivery("completa"), "entregada");
  EXPECT_EQ(order_state_after_delivery("parcial"), "parcial");
  // A return leaves the order as parcial, so by the table above it can be delivered again.
  EXPECT_EQ(order_state_after_delivery("devolucion"), "parcial");
  EXPECT_EQ(order_state_after_delivery("no_realizada"), "no_entregada");
}

TEST(OrderTaking, DayAndTotalFirst) {
  EXPECT_EQ(check_order("", 0), "Falta la fecha.");
  EXPECT_EQ(check_order("2025-03-10", 0), "El total del pedido tiene que ser mayor a cero.");
  // The total must be whole cents, so 10.5 is refused with the same message as zero.
  EXPECT_EQ(check_order("2025-03-10", 10.5), "El total del pedido tiene que ser mayor a cero.");
  EXPECT_EQ(check_order("2025-03-10", 1050), "");
  EXPECT_EQ(order_voucher("factura"), "factura");
  EXPECT_EQ(order_voucher("presupuesto"), "presupuesto");
  // Anything but "factura" or "presupuesto" falls back to remito, the empty choice included.
  EXPECT_EQ(order_voucher("ticket"), "remito");
  EXPECT_EQ(order_voucher(""), "remito");
}

// Five of the seven entries are dropped without an error: zero quantity, blank detail, a quantity
// with a decimal comma, zero price and an entry that is not an object. "1.5" with a point is read
// as a number, and a missing productoId becomes empty text.
TEST(OrderTaking, KeepsOnlyLinesWithDetailQuantityAndPrice) {
  const OrderLines kept = order_lines(boost::json::parse(R"([
      {"detalle":" Milanesa ","cantidad":2,"precioCentavos":450000,"productoId":"p1"},
      {"detalle":"Queso","cantidad":0,"precioCentavos":1000},
      {"detalle":"  ","cantidad":1,"precioCentavos":1000},
      {"detalle":"Pan","cantidad":"1,5","precioCentavos":1000},
      {"detalle":"Sal","cantidad":1.5,"precioCentavos":0},
      "no es una línea",
      {"detalle":"Huevos","cantidad":"1.5","precioCentavos":300}
    ])")
                                          .as_array());
  EXPECT_EQ(kept.error, "");
  EXPECT_EQ(boost::json::serialize(kept.lineas),
            R"([{"detalle":"Milanesa","cantidad":2,"precioCentavos":450000,"productoId":"p1"},)"
            R"({"detalle":"Huevos","cantidad":1.5E0,"precioCentavos":300,"productoId":""}])");
  EXPECT_EQ(kept.descripcion, "Milanesa, Huevos");
  // The error appears once no line survives, so an order cannot be made of dropped lines alone.
  EXPECT_EQ(order_lines(boost::json::parse(R"([{"detalle":"Queso","cantidad":0,)"
                                           R"("precioCentavos":1000}])")
                            .as_array())
                .error,
            "Agregue al menos un producto.");
}

// Forty names joined with ", " would give 40 × 7 - 2 = 278 characters, well past the limit. The Ñ
// shows that the cut counts characters and not bytes.
TEST(OrderTaking, DescriptionIsCutTo180Characters) {
  boost::json::array lineas;
  for (int i = 0; i < 40; ++i)
    lineas.push_back({{"detalle", "Ñoqui"}, {"cantidad", 1}, {"precioCentavos", 100}});
  const OrderLines kept = order_lines(lineas);
  // substr counts bytes: "Ñoqui, " takes 8 and "Ñoqui" 6, hence 14.
  EXPECT_EQ(kept.descripcion.substr(0, 14), "Ñoqui, Ñoqui");
  // "Ñoqui, " is 7 characters: 25 of them, then the 26th "Ñoqui" without its separator.
  EXPECT_EQ(kept.descripcion.size(), 180u + 26u);  // each Ñ takes two bytes
}

// An accepted order of two lines.
class MarkingTest : public ::testing::Test {
 protected:
  // Marks are matched to these lines by position, so the first mark is for Milanesa and the second
  // for Queso.
  store::Row order =
      testing::row(R"({"id":"o1","estado":"pendiente","lineas":[)"
                   R"({"detalle":"Milanesa","cantidad":2,"precioCentavos":100,"productoId":"p1"},)"
                   R"({"detalle":"Queso","cantidad":1,"precioCentavos":100,"productoId":""}]})");
  static boost::json::array marks(std::string_view json) {
    return boost::json::parse(json).as_array();
  }
};

TEST_F(MarkingTest, EveryLineMustBePreparedOrNoted) {
  const auto refused = mark_preparation(&order, marks(R"([{"preparado":true},{}])"), false);
  EXPECT_EQ(refused.error, "Marque cada producto o anote el faltante.");
  // The flag must be the boolean true: "si" does not count as prepared, and a note of blanks does
  // not count as a note.
  const auto truthy = mark_preparation(&order,
                                       marks(R"([{"preparado":true},)"
                                             R"({"preparado":"si","faltante":"  "}])"),
                                       false);
  EXPECT_EQ(truthy.error, "Marque cada producto o anote el faltante.");
  // The last argument picks the resulting state: true gives controlado, false gives preparado. A
  // noted shortage is enough to get there, with the line left as not prepared.
  const auto noted = mark_preparation(
      &order, marks(R"([{"preparado":true},{"faltante":"  Falta una horma  "}])"), true);
  EXPECT_EQ(noted.error, "");
  EXPECT_EQ(noted.estado, "controlado");
  EXPECT_EQ(boost::json::serialize(noted.lineas),
            R"([{"detalle":"Milanesa","cantidad":2,"precioCentavos":100,"productoId":"p1",)"
            R"("preparado":true,"faltante":""},)"
            R"({"detalle":"Queso","cantidad":1,"precioCentavos":100,"productoId":"",)"
            R"("preparado":false,"faltante":"Falta una horma"}])");
}

TEST_F(MarkingTest, OnlyOrdersToPrepareAndCheckedOnesCanGoBack) {
  // Two marks are also used on a checked order with one line below; the extra mark does not cause
  // a refusal.
  const auto all_ready = marks(R"([{"preparado":true},{"preparado":true}])");
  EXPECT_EQ(mark_preparation(nullptr, all_ready, false).error, "No se encontró el pedido.");
  for (std::string_view estado : {"enviada", "entregada", "cancelada", "parcial"}) {
    const store::Row other =
        testing::row(R"({"id":"o2","estado":")" + std::string(estado) + R"(","lineas":[]})");
    EXPECT_EQ(mark_preparation(&other, all_ready, false).error, "Ese pedido no está para armar.")
        << estado;
  }
  const store::Row checked = testing::row(
      R"({"id":"o3","estado":"controlado","lineas":[{"detalle":"Pan","cantidad":1}]})");
  // Marking a controlado order again without the check takes it back to preparado.
  EXPECT_EQ(mark_preparation(&checked, all_ready, false).estado, "preparado");
  const std::string long_note = "Faltan " + std::string(100, 'x');
  boost::json::array noted = {boost::json::object{{"faltante", long_note}}};
  // The note is 7 + 100 = 107 characters long and is cut to 80.
  EXPECT_EQ(mark_preparation(&checked, noted, false).lineas[0].at("faltante").as_string().size(),
            80u);
}

// The o1 line for Queso has quantity 0 and counts as 1, so with o6 it comes to 1 + 0.1 + 0.2 =
// 1.3. Names differing in case or outer spaces are added together under the first spelling: 2 +
// 1.5 = 3.5 "Cajas de pollo". An order without lines, like o3, counts its description once. Not
// yet accepted o4 and next-day o5 stay out.
TEST(PreparationList, AddsUpProductsOfTheDayByComparisonForm) {
  const auto preventas = testing::rows({
      R"({"id":"o1","fecha":"2025-03-10","estado":"pendiente","lineas":[)"
      R"({"detalle":"Cajas de pollo","cantidad":2},{"detalle":"Queso","cantidad":0}]})",
      R"({"id":"o2","fecha":"2025-03-10","estado":"controlado","lineas":[)"
      R"({"detalle":"CAJAS DE POLLO ","cantidad":1.5}]})",
      R"({"id":"o3","fecha":"2025-03-10","descripcion":"Ñoquis","lineas":[]})",
      R"({"id":"o4","fecha":"2025-03-10","estado":"enviada","lineas":[)"
      R"({"detalle":"Queso","cantidad":5}]})",
      R"({"id":"o5","fecha":"2025-03-11","estado":"pendiente","lineas":[)"
      R"({"detalle":"Queso","cantidad":5}]})",
      R"({"id":"o6","fecha":"2025-03-10","estado":"preparado","lineas":[)"
      R"({"detalle":"queso","cantidad":0.1},{"detalle":"queso","cantidad":0.2}]})",
  });
  // A delivery made from an order is skipped, so its goods are not counted twice; e2 would
  // otherwise raise Queso to 2.3. An empty or absent preventa_id means there is no order, and the
  // description counts as 1.
  const auto entregas = testing::rows({
      R"({"id":"e1","fecha":"2025-03-10","descripcion":"Nueces","preventa_id":""})",
      R"({"id":"e2","fecha":"2025-03-10","descripcion":"Queso","preventa_id":"o9"})",
      R"({"id":"e3","fecha":"2025-03-10","descripcion":"ajo"})",
  });
  const std::vector<PreparationItem> list = preparation_list(preventas, entregas, "2025-03-10");
  const struct {
    std::string_view nombre;
    double cantidad;
  } expected[] = {
      {"ajo", 1}, {"Cajas de pollo", 3.5}, {"Nueces", 1}, {"Ñoquis", 1}, {"Queso", 1.3}};
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].nombre, expected[i].nombre);
    EXPECT_EQ(list[i].cantidad, expected[i].cantidad) << expected[i].nombre;  // 1 + 0.1 + 0.2
  }
  // Without a day o5 may count too, but its Queso is already on the list, so there are still five
  // products.
  EXPECT_EQ(preparation_list(preventas, entregas).size(), 5u);
}

}  // namespace
}  // namespace quelvo::domain
