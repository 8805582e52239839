/*
 * Builds customer and delivery records from request arguments and compares them, mostly as
 * serialized text, so field order and number format count too. Ids, the time and the delivery's
 * result are passed in, which keeps the expected text fixed. New records leave with sync_state
 * "insert".
 */
#include "domain/money/new_records.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace quelvo::domain {
namespace {

std::string json(const boost::json::object& record) { return boost::json::serialize(record); }

boost::json::object parsed(std::string_view text) { return boost::json::parse(text).as_object(); }

// Texts are trimmed and the address is cut from 170 characters to 160. The latitude "-31.4"
// arrives as text and becomes a number, written -3.14E1 by the serializer, while the unreadable
// longitude "x" becomes null instead of failing the record.
TEST(NewRecords, CustomerOfADeliveryKeepsItsModeAndCutsItsTexts) {
  const auto nuevo =
      parsed(R"({"nombre":"  Ana ","telefono":" 351 ","modalidad":"cuenta_corriente",)"
             R"("domicilio":" )" +
             std::string(170, 'd') +
             R"( ","latitud":"-31.4",)"
             R"("longitud":"x","referencia":" Timbre 2 ","observacion":" Tarde "})");
  EXPECT_EQ(json(delivery_customer(nuevo, "c1", "2025-03-10T12:00:00.000Z")),
            R"({"id":"c1","nombre":"Ana","telefono":"351","modalidad":"cuenta_corriente",)"
            R"("domicilio":")" +
                std::string(160, 'd') +
                R"(","latitud":-3.14E1,"longitud":null,)"
                R"("referencia":"Timbre 2","observacion":"Tarde",)"
                R"("updated_at":"2025-03-10T12:00:00.000Z","sync_state":"insert"})");
}

// An unknown mode such as "otra" falls back to contrarreembolso, and a missing telefono, domicilio
// or referencia becomes empty text. The note is cut from 210 characters to 200, and the cuit to
// its first 13, which drops " extra".
TEST(NewRecords, CustomerOfAnOrderPaysOnDeliveryUnlessOnAccount) {
  const auto nuevo = parsed(R"({"nombre":"Bruno","modalidad":"otra","latitud":-31,"longitud":-64,)"
                            R"("observacion":")" +
                            std::string(210, 'o') +
                            R"(",)"
                            R"("localidad":" Córdoba ","cuit":"20-12345678-9 extra"})");
  EXPECT_EQ(json(order_customer(nuevo, "c2", "now")),
            R"({"id":"c2","nombre":"Bruno","telefono":"","modalidad":"contrarreembolso",)"
            R"("domicilio":"","latitud":-31,"longitud":-64,"referencia":"",)"
            R"("observacion":")" +
                std::string(200, 'o') +
                R"(","localidad":"Córdoba",)"
                R"("cuit":"20-12345678-9","updated_at":"now","sync_state":"insert"})");
  EXPECT_EQ(
      order_customer(parsed(R"({"modalidad":"cuenta_corriente"})"), "c3", "now").at("modalidad"),
      "cuenta_corriente");
}

// A subtotal of 0 counts as not given, so the total of 450000 takes its place and the discount
// stays 0 with no type.
TEST(NewRecords, DeliveryWithoutDiscountTakesItsTotalAsSubtotal) {
  const auto arguments = parsed(
      R"({"fecha":"2025-03-10","descripcion":" Milanesas ","montoTotal":450000,"subtotal":0,)"
      R"("estado":"falta_diferencia","montoCobrado":100000,"motivo":"  Faltó una caja  "})");
  EXPECT_EQ(json(delivery_record(arguments, "e1", "c1", "parcial", "now")),
            R"({"id":"e1","fecha":"2025-03-10","cliente_id":"c1","descripcion":"Milanesas",)"
            R"("monto_total":450000,"subtotal":450000,"descuento":0,"descuento_tipo":"",)"
            R"("preventa_id":"","estado":"falta_diferencia","resultado":"parcial",)"
            R"("motivo":"Faltó una caja","monto_cobrado":100000,"updated_at":"now",)"
            R"("sync_state":"insert"})");
  // Here 220000 - 22000 = 198000. The discount is stored as an amount even when its type is
  // "porcentaje", and the given subtotal is kept because it is not 0.
  const auto discounted = parsed(
      R"({"montoTotal":198000,"subtotal":220000,"descuento":22000,"descuentoTipo":"porcentaje",)"
      R"("preventaId":"o1"})");
  const auto delivery = delivery_record(discounted, "e2", "c1", "completa", "now");
  EXPECT_EQ(delivery.at("subtotal"), 220000);
  EXPECT_EQ(delivery.at("descuento"), 22000);
  EXPECT_EQ(delivery.at("descuento_tipo"), "porcentaje");
  EXPECT_EQ(delivery.at("preventa_id"), "o1");
}

}  // namespace
}  // namespace quelvo::domain
