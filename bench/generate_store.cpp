// Writes a quelvo.db shaped like years of real use: customers, deliveries and, for every delivery
// that collected money, its four split rows. Deterministic for a given row count.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "store_writer.h"

namespace {

using namespace quelvo::bench;

std::mt19937_64 random_source(20261214);

// Ties the shared helper to this file's generator. The qualified name is needed: inside this
// function a plain fake_uuid would find only the version without arguments.
std::string fake_uuid() { return quelvo::bench::fake_uuid(random_source); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s archivo.db filas\n", argv[0]);
    return 2;
  }
  // Counts rows of all tables together, not deliveries.
  long target = std::atol(argv[2]);
  Writer out(argv[1]);
  std::vector<std::string> customers;
  // One customer per 200 rows, but at least 50: a target of 1000000 gives 5000 customers, one of
  // 4000 gives 50. This loop does not check the target, so a target below 50 still writes 50 rows
  // and no deliveries.
  for (long i = 0; i < std::max(50L, target / 200); ++i) {
    customers.push_back(fake_uuid());
    out.row(
        "clientes", customers.back(),
        R"({"id":")" + customers.back() + R"(","nombre":"Almacén )" + std::to_string(i) +
            R"(","telefono":"351 555-0101","modalidad":"contrarreembolso","domicilio":"Av. Colón 1234","localidad":"Córdoba","updated_at":"2021-01-01T12:00:00.000Z","sync_state":"synced"})");
  }
  const char* productos[] = {"Yerba 1 kg x 10", "Azúcar x 20, Harina x 10", "Aceite 900 ml x 12",
                             "Fideos secos x 30, Arroz x 10"};
  // The number of deliveries is not known beforehand, since a delivery takes one row or five. The
  // loop therefore goes by the writer's own count of rows.
  for (long n = 0; out.written < target; ++n) {
    std::string id = fake_uuid(), fecha = day(static_cast<int>(n / 150));
    long total = 10000 + static_cast<long>(random_source() % 900000);
    // Four deliveries in five are collected in full and the rest not at all; there are no part
    // payments here.
    bool collected = random_source() % 5 != 0;
    long cobrado = collected ? total : 0;
    const std::string& cliente = customers[random_source() % customers.size()];
    out.row("entregas", id,
            R"({"id":")" + id + R"(","fecha":")" + fecha + R"(","cliente_id":")" + cliente +
                R"(","descripcion":")" + productos[n % 4] + R"(","monto_total":)" +
                std::to_string(total) + R"(,"subtotal":)" + std::to_string(total) +
                R"(,"descuento":0,"descuento_tipo":"","preventa_id":"","estado":")" +
                (collected ? "pagado" : "no_abono") +
                R"(","resultado":"completa","motivo":"","monto_cobrado":)" +
                std::to_string(cobrado) + R"(,"updated_at":")" + stamp(fecha) +
                R"(","sync_state":"synced"})");
    if (!collected) continue;
    long left = cobrado;
    // The target is checked for each split too, so the store stops at the exact row count. The
    // last delivery may therefore have fewer than four splits.
    for (int cuenta = 1; cuenta <= 4 && out.written < target; ++cuenta) {
      // Account 4 takes the remainder: 450002 becomes three shares of 112500 and one of 112502.
      long share = cuenta == 4 ? left : cobrado / 4;
      left -= share;
      std::string split = fake_uuid();
      out.row("repartos", split,
              R"({"id":")" + split + R"(","origen_tipo":"entrega","origen_id":")" + id +
                  R"(","cuenta":)" + std::to_string(cuenta) + R"(,"monto":)" +
                  std::to_string(share) + R"(,"updated_at":")" + stamp(fecha) +
                  R"(","sync_state":"synced"})");
    }
  }
  return 0;
}
