// Writes a quelvo.db for the screens' render figures: 5 000 customers with names as a distributor's
// customers have them (shops named after their owners, accents and all), 100 000 deliveries at
// 150 a day with the split rows of what they collected, one order behind every fourth delivery,
// and on the last day, which the benchmark takes for today, orders still to accept and to deliver.
// Deterministic. A second argument sets the number of deliveries (100 000 unless given).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "store_writer.h"

namespace {

using namespace quelvo::bench;

constexpr int kCustomers = 5000, kPerDay = 150;
// The first count becomes orders in state "enviada", the second orders in state "pendiente"; the
// last loop of main tells them apart by index.
constexpr int kOrdersToAccept = 12, kOrdersToDeliver = 40;

// Shared by all the helpers below. Adding, removing or moving a draw changes the rows that follow,
// and with them the store that earlier figures were taken on.
std::mt19937_64 random_source(20261215);

// Takes one draw per call. The array must not be empty, since N is the divisor.
template <std::size_t N>
const char* any_of(const std::array<const char*, N>& choices) {
  return choices[random_source() % N];
}

// Kind and owner are drawn, while the number comes from n and runs from 1 to 97. Two customers can
// end up with the same name, so only the id tells them apart.
std::string customer_name(int n) {
  static const std::array<const char*, 12> kinds = {
      "Almacén",    "Kiosco",     "Despensa", "Autoservicio", "Panadería",  "Rotisería",
      "Verdulería", "Carnicería", "Bar",      "Supermercado", "Fiambrería", "Maxikiosco"};
  static const std::array<const char*, 20> owners = {
      "Pérez",  "González", "Rodríguez", "Fernández", "López",  "Martínez", "Gómez",
      "Díaz",   "Sánchez",  "Romero",    "Núñez",     "Muñoz",  "Álvarez",  "Acuña",
      "Ibáñez", "Sosa",     "Benítez",   "Ruiz",      "Torres", "Castro"};
  return std::string(any_of(kinds)) + " " + any_of(owners) + " " + std::to_string(n % 97 + 1);
}

// One customer in five (n % 5 == 0) is on "cuenta_corriente", which makes 1000 of the 5000. The
// street number stays between 100 and 3999.
std::string customer(const std::string& id, int n) {
  static const std::array<const char*, 6> streets = {
      "Av. Colón", "San Martín", "Belgrano", "Rivadavia", "Sarmiento", "Av. Vélez Sarsfield"};
  // Adding to 4000000 keeps the number at seven digits, from 4000000 to 4999998.
  const std::string phone = "351 " + std::to_string(4000000 + random_source() % 999999);
  return R"({"id":")" + id + R"(","nombre":")" + customer_name(n) + R"(","telefono":")" + phone +
         R"(","modalidad":")" + (n % 5 == 0 ? "cuenta_corriente" : "contrarreembolso") +
         R"(","domicilio":")" + any_of(streets) + " " + std::to_string(100 + n % 3900) +
         R"(","localidad":"Córdoba","updated_at":"2021-01-01T12:00:00.000Z","sync_state":"synced"})";
}

// The facts that a delivery, its order and its split rows must agree on, drawn once and then
// passed to each row builder. estado points at a string literal, so nothing has to free it.
struct Delivery {
  std::string id, fecha, cliente;
  long total, cobrado;
  const char* estado;
};

// Draws one delivery. Numbers 0 to 149 fall on day 0, 150 to 299 on day 1 and so on, so deliveries
// are written in date order.
Delivery delivery(int n, const std::vector<std::string>& customers) {
  // A braced list is evaluated from left to right, so the id is drawn before the customer.
  Delivery d{fake_uuid(random_source),
             day(n / kPerDay),
             customers[random_source() % customers.size()],
             0,
             0,
             "pagado"};
  // From 10000 to 909999. The lower bound keeps half of any total above zero, so a part payment
  // still produces split rows.
  d.total = 10000 + static_cast<long>(random_source() % 900000);
  // About one delivery in ten is unpaid and one in ten half paid; the rest are paid in full. The
  // unpaid case leaves cobrado at the zero it started with.
  switch (random_source() % 10) {
    case 0:
      d.estado = "no_abono";
      break;
    case 1:
      // Integer division rounds down: a total of 10001 collects 5000 and leaves 5001 owing.
      d.estado = "falta_diferencia", d.cobrado = d.total / 2;
      break;
    default:
      d.cobrado = d.total;
  }
  return d;
}

// The first entry has to match the description in order_row. Orders go with deliveries where n % 4
// == 0, and those are the ones that get entry 0.
const std::array<const char*, 4> kProducts = {"Yerba 1 kg x 10", "Azúcar x 20, Harina x 10",
                                              "Aceite 900 ml x 12",
                                              "Fideos secos x 30, Arroz x 10"};

// preventa is empty when no order lies behind the delivery. Hours run from 10 to 19 and minutes
// from 10 to 59, so both have two digits without padding: n = 123 gives 13:33.
std::string delivery_row(const Delivery& d, const std::string& preventa, int n) {
  return R"({"id":")" + d.id + R"(","fecha":")" + d.fecha + R"(","cliente_id":")" + d.cliente +
         R"(","descripcion":")" + kProducts[n % 4] + R"(","monto_total":)" +
         std::to_string(d.total) + R"(,"subtotal":)" + std::to_string(d.total) +
         R"(,"descuento":0,"descuento_tipo":"","preventa_id":")" + preventa + R"(","estado":")" +
         d.estado + R"(","resultado":"completa","motivo":"","monto_cobrado":)" +
         std::to_string(d.cobrado) + R"(,"updated_at":")" + d.fecha + "T" +
         std::to_string(10 + n % 10) + ":" + std::to_string(10 + n % 50) +
         R"(:11.123Z","sync_state":"synced"})";
}

// Serves both kinds of order: a delivered one carries the id of its delivery in entrega, an open
// one passes it empty. The single line is for 10 units, hence the price of total / 10.
std::string order_row(const std::string& id, const std::string& fecha, const std::string& cliente,
                      long total, std::string_view estado, const std::string& entrega) {
  return R"({"id":")" + id + R"(","fecha":")" + fecha + R"(","cliente_id":")" + cliente +
         R"(","descripcion":"Yerba 1 kg x 10","lineas":[{"detalle":"Yerba 1 kg","cantidad":10,)" +
         R"("precioCentavos":)" + std::to_string(total / 10) + R"(,"productoId":""}],"subtotal":)" +
         std::to_string(total) +
         R"(,"descuento":0,"descuento_tipo":"","descuento_valor":0,"total":)" +
         std::to_string(total) +
         R"(,"observaciones":"","comprobante":"remito","vendedor_id":"v1","vendedor_nombre":"Marcos","comision_pct":3,"estado":")" +
         std::string(estado) + R"(","entrega_id":")" + entrega + R"(","updated_at":")" +
         stamp(fecha) + R"(","sync_state":"synced"})";
}

// Shares what was collected among accounts 1 to 4 so that the four amounts add up to it exactly.
void write_splits(Writer& out, const Delivery& d) {
  long left = d.cobrado;
  for (int cuenta = 1; cuenta <= 4; ++cuenta) {
    // The last account takes what the rounding left over: 10003 is split into 2500, 2500, 2500 and
    // 2503.
    const long share = cuenta == 4 ? left : d.cobrado / 4;
    left -= share;
    const std::string split = fake_uuid(random_source);
    out.row("repartos", split,
            R"({"id":")" + split + R"(","origen_tipo":"entrega","origen_id":")" + d.id +
                R"(","cuenta":)" + std::to_string(cuenta) + R"(,"monto":)" + std::to_string(share) +
                R"(,"updated_at":")" + stamp(d.fecha) + R"(","sync_state":"synced"})");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The browser's figures take the same store grown by more deliveries.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "uso: %s archivo.db [entregas]\n", argv[0]);
    return 2;
  }
  // Deliveries are drawn one after another, so a run with a larger count begins with the same
  // deliveries as a smaller one. Text that is not a number counts as 0 and leaves only customers
  // and open orders.
  const int deliveries = argc == 3 ? std::atoi(argv[2]) : 100000;
  Writer out(argv[1]);
  std::vector<std::string> customers;
  for (int n = 0; n < kCustomers; ++n) {
    customers.push_back(fake_uuid(random_source));
    out.row("clientes", customers.back(), customer(customers.back(), n));
  }
  for (int n = 0; n < deliveries; ++n) {
    const Delivery d = delivery(n, customers);
    // Drawn before either row is written, because the delivery names its order and the order names
    // its delivery.
    const std::string preventa = n % 4 == 0 ? fake_uuid(random_source) : "";
    out.row("entregas", d.id, delivery_row(d, preventa, n));
    if (!preventa.empty())
      out.row("preventas", preventa,
              order_row(preventa, d.fecha, d.cliente, d.total, "entregada", d.id));
    // An unpaid delivery has nothing to share out, so it gets no split rows.
    if (d.cobrado > 0) write_splits(out, d);
  }
  // The day of the last delivery: with 100000 of them, 99999 / 150 gives day 666, which holds only
  // the 100 deliveries from 99900 on.
  const std::string today = day((deliveries - 1) / kPerDay);
  // Of these 52 orders, numbers 0 to 11 are "enviada" and 12 to 51 "pendiente". None has a
  // delivery yet.
  for (int n = 0; n < kOrdersToAccept + kOrdersToDeliver; ++n) {
    const std::string id = fake_uuid(random_source);
    out.row("preventas", id,
            order_row(id, today, customers[random_source() % customers.size()],
                      10000 + static_cast<long>(random_source() % 900000),
                      n < kOrdersToAccept ? "enviada" : "pendiente", ""));
  }
  return 0;
}
