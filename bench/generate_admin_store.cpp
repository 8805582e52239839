// Writes a quelvo.db for the administration screens' render figures: 5 000 customers, 1 000 000
// collections over eight years (about 340 a day) and 2 000 payments from the accounts, and on the
// last day, which the benchmark takes for today, 300 accepted orders of three lines each and 150
// deliveries recorded without an order. Deterministic.
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "store_writer.h"

namespace {

using namespace quelvo::bench;

constexpr int kCustomers = 5000, kCollections = 1000000, kPayments = 2000;
// Days are numbered 0 to 2687 (8 * 336). A million collections dealt out over them give 372 a day,
// and 373 on days 0 to 63.
constexpr int kDays = 8 * 336, kOrders = 300, kLooseDeliveries = 150;
// Common tail of the rows built here. It starts with a comma and closes the object, so a row must
// end on a complete field, without a closing brace, before this is added.
const std::string kStamp = R"(,"updated_at":"2021-01-01T12:00:00.000Z","sync_state":"synced"})";

// One generator feeds the ids, the choice of customer and the amounts, so an extra draw anywhere
// changes whatever is drawn after it.
std::mt19937_64 random_source(20261216);

// The fields vary with n alone, without a draw. The phone number keeps its length because 100000 +
// n has six digits for n up to 4999: customer 7 gets 351 4100007.
std::string customer(const std::string& id, int n) {
  static const std::array<const char*, 4> streets = {"Av. Colón", "San Martín", "Belgrano",
                                                     "Rivadavia"};
  return R"({"id":")" + id + R"(","nombre":"Almacén Núñez )" + std::to_string(n) +
         R"(","telefono":"351 4)" + std::to_string(100000 + n) + R"(","domicilio":")" +
         streets[n % 4] + " " + std::to_string(100 + n % 900) + R"(","localidad":"Córdoba")" +
         kStamp;
}

// Consecutive rows fall on consecutive days and start again after day 2687, so the file is not
// written in date order. The amount runs from 1000 to 500999.
std::string collection(const std::string& id, int n, const std::string& cliente) {
  return R"({"id":")" + id + R"(","fecha":")" + day(n % kDays) + R"(","cliente_id":")" + cliente +
         R"(","monto":)" + std::to_string(1000 + random_source() % 500000) +
         R"(,"detalle":"Pago a cuenta")" + kStamp;
}

// Accounts 1 and 2 take turns. With 2000 payments the modulo does not wrap: days 0 to 1999 get one
// payment each and the last day gets none.
std::string payment(const std::string& id, int n) {
  return R"({"id":")" + id + R"(","fecha":")" + day(n % kDays) + R"(","tipo":"pago","cuenta":)" +
         std::to_string(1 + n % 2) + R"(,"monto":)" + std::to_string(5000 + n) +
         R"(,"detalle":"Combustible")" + kStamp;
}

// The 2.5 puts a fractional quantity among the lines.
std::string order(const std::string& id, const std::string& today, const std::string& cliente) {
  return R"({"id":")" + id + R"(","fecha":")" + today + R"(","cliente_id":")" + cliente +
         R"(","estado":"pendiente","descripcion":"Pedido","lineas":[)" +
         R"({"detalle":"Yerba 1 kg","cantidad":10},{"detalle":"Azúcar","cantidad":2.5},)" +
         R"({"detalle":"Aceite 900 ml","cantidad":6}],"observaciones":"")" + kStamp;
}

// The empty preventa_id is what says there is no order behind it. Nothing is collected, and no
// split rows are written for it.
std::string loose_delivery(const std::string& id, const std::string& today,
                           const std::string& cliente) {
  return R"({"id":")" + id + R"(","fecha":")" + today + R"(","cliente_id":")" + cliente +
         R"(","descripcion":"Fideos x 30","monto_total":10000,"monto_cobrado":0,"estado":"no_abono","preventa_id":"")" +
         kStamp;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s archivo.db\n", argv[0]);
    return 2;
  }
  Writer out(argv[1]);
  std::vector<std::string> customers;
  for (int n = 0; n < kCustomers; ++n) {
    customers.push_back(fake_uuid(random_source));
    out.row("clientes", customers.back(), customer(customers.back(), n));
  }
  // Needs the customers written first: with an empty list the modulo would divide by zero.
  const auto any_customer = [&] { return customers[random_source() % customers.size()]; };
  for (int n = 0; n < kCollections; ++n) {
    const std::string id = fake_uuid(random_source);
    out.row("cobros", id, collection(id, n, any_customer()));
  }
  for (int n = 0; n < kPayments; ++n) {
    const std::string id = fake_uuid(random_source);
    out.row("movimientos", id, payment(id, n));
  }
  // Day 2687 is also the last one the collections reach, so the orders and loose deliveries share
  // it with 372 of them.
  const std::string today = day(kDays - 1);
  for (int n = 0; n < kOrders; ++n) {
    const std::string id = fake_uuid(random_source);
    out.row("preventas", id, order(id, today, any_customer()));
  }
  for (int n = 0; n < kLooseDeliveries; ++n) {
    const std::string id = fake_uuid(random_source);
    out.row("entregas", id, loose_delivery(id, today, any_customer()));
  }
  return 0;
}
