/*
 * Builds the JSON records for customers, deliveries, splits, collections and movements. Each
 * builder copies the action's arguments under the record's own field names, trims or cuts the
 * texts, and finishes with mark_new. Nothing here refuses an argument: amounts, dates and kinds
 * are mostly copied as they came, so the caller must run the checks before building. Identifiers
 * and the time stamp come from the caller too, which lets several records of one action share the
 * same stamp.
 */
#include "domain/money/new_records.h"

#include <cmath>

#include "domain/money/argument_checks.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::domain {
namespace {

// Shared by the length-limited fields, so they are trimmed and cut in the same way.
std::string_view cut(const boost::json::object& arguments, std::string_view name,
                     std::size_t limit) {
  return trimmed_and_cut(text_argument(arguments, name), limit);
}

// Null keeps an unknown position apart from 0, which is a real latitude and longitude.
boost::json::value coordinate(const boost::json::object& arguments, std::string_view name) {
  const auto number = number_of(argument_value(arguments, name));
  return number ? json_number(*number) : boost::json::value(nullptr);
}

// An amount given and not 0, or the fallback.
boost::json::value amount_or(const boost::json::value& given, boost::json::value fallback) {
  // Only a JSON number counts as given: the text "500" takes the fallback, and so does 0.
  const bool usable = given.is_number() && given.to_number<double>() != 0;
  return usable ? given : fallback;
}

// The fields both kinds of new customer share, up to the remark.
boost::json::object customer_start(const boost::json::object& nuevo, std::string_view id,
                                   boost::json::value modalidad) {
  // The name and telephone are trimmed but not shortened, while the address is limited to 160. The
  // mode arrives already decided, since the two callers choose it differently.
  return {{"id", id},
          {"nombre", trim(text_argument(nuevo, "nombre"))},
          {"telefono", trim(text_argument(nuevo, "telefono"))},
          {"modalidad", std::move(modalidad)},
          {"domicilio", cut(nuevo, "domicilio", 160)},
          {"latitud", coordinate(nuevo, "latitud")},
          {"longitud", coordinate(nuevo, "longitud")}};
}

// Called last by each builder, so these two fields are set in one place and overwrite anything
// stored under the same names.
void mark_new(boost::json::object& record, std::string_view now) {
  record["updated_at"] = now;
  record["sync_state"] = "insert";
}

}  // namespace

boost::json::object delivery_customer(const boost::json::object& nuevo, std::string_view id,
                                      std::string_view now) {
  // The mode is copied as the JSON value it came as, without being matched against known modes.
  boost::json::object customer = customer_start(nuevo, id, argument_value(nuevo, "modalidad"));
  customer["referencia"] = cut(nuevo, "referencia", 160);
  customer["observacion"] = cut(nuevo, "observacion", 240);
  mark_new(customer, now);
  return customer;
}

boost::json::object order_customer(const boost::json::object& nuevo, std::string_view id,
                                   std::string_view now) {
  // Anything but this exact text becomes contrarreembolso, so a missing or misspelt mode does not
  // open an account.
  const bool on_account = text_argument(nuevo, "modalidad") == "cuenta_corriente";
  boost::json::object customer =
      customer_start(nuevo, id, on_account ? "cuenta_corriente" : "contrarreembolso");
  // Written empty even if the arguments carry a reference, so the field still exists in the
  // record.
  customer["referencia"] = "";
  customer["observacion"] = cut(nuevo, "observacion", 200);
  customer["localidad"] = cut(nuevo, "localidad", 80);
  customer["cuit"] = cut(nuevo, "cuit", 13);
  mark_new(customer, now);
  return customer;
}

boost::json::object delivery_record(const boost::json::object& arguments, std::string_view id,
                                    std::string_view cliente_id, std::string_view resultado,
                                    std::string_view now) {
  // Used twice, as the total and as the fallback subtotal: a total of 9000 with no subtotal or
  // discount is recorded as subtotal 9000 and discount 0.
  const boost::json::value& total = argument_value(arguments, "montoTotal");
  // The result and the customer come from the parameters, not from the arguments, because the
  // caller has already settled them. The state and the collected amount are copied as sent.
  boost::json::object delivery = {
      {"id", id},
      {"fecha", argument_value(arguments, "fecha")},
      {"cliente_id", cliente_id},
      {"descripcion", trim(text_argument(arguments, "descripcion"))},
      {"monto_total", total},
      {"subtotal", amount_or(argument_value(arguments, "subtotal"), total)},
      {"descuento", amount_or(argument_value(arguments, "descuento"), 0)},
      {"descuento_tipo", text_argument(arguments, "descuentoTipo")},
      {"preventa_id", text_argument(arguments, "preventaId")},
      {"estado", argument_value(arguments, "estado")},
      {"resultado", resultado},
      {"motivo", cut(arguments, "motivo", 180)},
      {"monto_cobrado", argument_value(arguments, "montoCobrado")}};
  mark_new(delivery, now);
  return delivery;
}

// Takes finished values rather than arguments. The origin's type and id together tie the row to
// what brought the money in, so both must match the origin for its rows to be found again.
boost::json::object split_record(std::string_view origen_tipo, std::string_view origen_id,
                                 int cuenta, std::int64_t monto, std::string_view id,
                                 std::string_view now) {
  boost::json::object split = {{"id", id},
                               {"origen_tipo", origen_tipo},
                               {"origen_id", origen_id},
                               {"cuenta", cuenta},
                               {"monto", monto}};
  mark_new(split, now);
  return split;
}

// The detail is trimmed but has no length limit here.
boost::json::object collection_record(const boost::json::object& arguments, std::string_view id,
                                      std::string_view now) {
  boost::json::object collection = {{"id", id},
                                    {"fecha", argument_value(arguments, "fecha")},
                                    {"cliente_id", text_argument(arguments, "clienteId")},
                                    {"monto", argument_value(arguments, "monto")},
                                    {"detalle", trim(text_argument(arguments, "detalle"))}};
  mark_new(collection, now);
  return collection;
}

// The role comes from the caller, so a registrado_por sent among the arguments has no effect.
boost::json::object movement_record(const boost::json::object& arguments, std::string_view id,
                                    std::string_view registrado_por, std::string_view now) {
  boost::json::object movement = {{"id", id},
                                  {"fecha", argument_value(arguments, "fecha")},
                                  {"cuenta", argument_value(arguments, "cuenta")},
                                  {"tipo", argument_value(arguments, "tipo")},
                                  {"monto", argument_value(arguments, "monto")},
                                  {"detalle", trim(text_argument(arguments, "detalle"))},
                                  {"registrado_por", registrado_por}};
  mark_new(movement, now);
  return movement;
}

}  // namespace quelvo::domain
