/*
 * Decides how one record crosses between the device and the server, and which copy wins when both
 * hold it. A table name selects a row of `kRules`, whose column lists then drive the conversions:
 * going out, listed fields are copied and local cents become decimal text; coming in, the whole
 * row is kept, with money turned back into cents and account numbers made integers. The two
 * decision functions compare versions by their moments, except that in `preventas` a closed state
 * outweighs a later open one. Nothing here keeps state between calls or changes its inputs.
 */
#include "sync/record_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "domain/money.h"
#include "sync/moments.h"

namespace quelvo::sync {
namespace {

// An account as the server may send it: 2, 2.0 or "2". Whatever is not a whole number that fits
// reads as null rather than as part of itself or a wrapped value.
boost::json::value account_number(const boost::json::value& cuenta) {
  if (cuenta.is_string()) {
    // The number must fill the whole text: "2" gives 2, while "", "2.0" and "2 " give null.
    // `from_chars` stops at the first character it can't use, so the comparison with the end is
    // what rejects a partly read "2.0".
    const std::string_view text = cuenta.get_string();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return number;
    return nullptr;
  }
  // The JSON parser yields uint64 just for integers too large for int64, so such a value ends as
  // null below.
  if (cuenta.is_uint64() || cuenta.is_double()) {
    const double number = cuenta.to_number<double>();
    // The range test comes before the cast because casting a double outside int64 is undefined.
    // 2.0 passes and becomes 2, 2.5 fails the truncation test, and NaN fails since it equals
    // nothing.
    if (std::trunc(number) == number && std::fabs(number) < 9.2e18)
      return static_cast<std::int64_t>(number);
    return nullptr;
  }
  // An int64 needs no change, and null stays null.
  return cuenta;
}

using namespace std::string_view_literals;

// The order of each list below is the order the fields take in a payload. A field not named here
// stays on the device, `sync_state` among them.
constexpr std::array kClientes = {"id"sv,         "nombre"sv,        "telefono"sv,
                                  "modalidad"sv,  "domicilio"sv,     "localidad"sv,
                                  "referencia"sv, "observacion"sv,   "razon_social"sv,
                                  "cuit"sv,       "condicion_iva"sv, "plazo_dias"sv,
                                  "latitud"sv,    "longitud"sv,      "updated_at"sv};
constexpr std::array kEntregas = {
    "id"sv,        "fecha"sv,     "cliente_id"sv,     "descripcion"sv, "monto_total"sv,
    "subtotal"sv,  "descuento"sv, "descuento_tipo"sv, "preventa_id"sv, "estado"sv,
    "resultado"sv, "motivo"sv,    "monto_cobrado"sv,  "updated_at"sv};
constexpr std::array kCobros = {"id"sv,    "fecha"sv,   "cliente_id"sv,
                                "monto"sv, "detalle"sv, "updated_at"sv};
constexpr std::array kRepartos = {"id"sv,     "origen_tipo"sv, "origen_id"sv,
                                  "cuenta"sv, "monto"sv,       "updated_at"sv};
constexpr std::array kCompras = {"id"sv,        "fecha"sv,  "detalle"sv,      "monto"sv,
                                 "cuenta"sv,    "pagada"sv, "con_iva"sv,      "miles"sv,
                                 "neto"sv,      "iva"sv,    "proveedor_id"sv, "proveedor_nombre"sv,
                                 "updated_at"sv};
constexpr std::array kMovimientos = {"id"sv,    "fecha"sv,   "cuenta"sv,         "tipo"sv,
                                     "monto"sv, "detalle"sv, "registrado_por"sv, "updated_at"sv};
constexpr std::array kComprobantes = {"id"sv,
                                      "tipo"sv,
                                      "letra"sv,
                                      "es_nota"sv,
                                      "numero"sv,
                                      "punto_venta"sv,
                                      "fecha"sv,
                                      "cliente_id"sv,
                                      "entrega_id"sv,
                                      "razon_social"sv,
                                      "cuit"sv,
                                      "condicion"sv,
                                      "domicilio"sv,
                                      "localidad"sv,
                                      "telefono"sv,
                                      "condicion_venta"sv,
                                      "factura_id"sv,
                                      "asociado_tipo"sv,
                                      "asociado_numero"sv,
                                      "asociado_punto"sv,
                                      "lineas"sv,
                                      "neto"sv,
                                      "iva"sv,
                                      "total"sv,
                                      "ivas"sv,
                                      "estado"sv,
                                      "subtotal"sv,
                                      "descuento"sv,
                                      "descuento_tipo"sv,
                                      "cae"sv,
                                      "cae_vencimiento"sv,
                                      "updated_at"sv};
constexpr std::array kPreventas = {"id"sv,          "fecha"sv,           "cliente_id"sv,
                                   "descripcion"sv, "lineas"sv,          "subtotal"sv,
                                   "descuento"sv,   "descuento_tipo"sv,  "descuento_valor"sv,
                                   "total"sv,       "observaciones"sv,   "comprobante"sv,
                                   "vendedor_id"sv, "vendedor_nombre"sv, "comision_pct"sv,
                                   "estado"sv,      "aceptado_en"sv,     "aceptado_por"sv,
                                   "entrega_id"sv,  "updated_at"sv};

// The spans view the constant arrays of this namespace, which live as long as the program, so a
// rule can be copied or handed out without owning anything.
struct TableRules {
  std::string_view table;
  std::span<const std::string_view> columns;
  std::span<const std::string_view> money;
  std::span<const std::string_view> nullable;
};

// Only columns in the money lists change form. Others that hold amounts, such as `neto` in
// `compras` or `descuento_valor` in `preventas`, travel with the value they have.
constexpr std::array kEntregasMoney = {"monto_total"sv, "monto_cobrado"sv, "subtotal"sv,
                                       "descuento"sv};
constexpr std::array kMonto = {"monto"sv};
constexpr std::array kPreventasMoney = {"subtotal"sv, "descuento"sv, "total"sv};
// For these columns a null is sent as null, so clearing one on the device reaches the payload. A
// null in a column outside the nullable lists is left out.
constexpr std::array kClientesNullable = {"plazo_dias"sv, "latitud"sv, "longitud"sv};
constexpr std::array kComprobantesNullable = {"fecha"sv};

// Each synced table needs its row here: without one, `outgoing_payload` gives an empty object and
// incoming money isn't converted.
const std::array<TableRules, 8> kRules = {{
    {"clientes", kClientes, {}, kClientesNullable},
    {"entregas", kEntregas, kEntregasMoney, {}},
    {"cobros", kCobros, kMonto, {}},
    {"repartos", kRepartos, kMonto, {}},
    {"compras", kCompras, kMonto, {}},
    {"movimientos", kMovimientos, kMonto, {}},
    {"comprobantes", kComprobantes, {}, kComprobantesNullable},
    {"preventas", kPreventas, kPreventasMoney, {}},
}};

// Names must match exactly. The pointer refers to a static element and stays valid; null means an
// unknown table, which each caller has to handle.
const TableRules* rules_of(std::string_view table) {
  for (const auto& rules : kRules)
    if (rules.table == table) return &rules;
  return nullptr;
}

bool listed(std::span<const std::string_view> list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// An unknown table gives an empty span, so a caller's loop over the columns simply does nothing.
std::span<const std::string_view> sent_columns(std::string_view table) {
  const TableRules* rules = rules_of(table);
  return rules ? rules->columns : std::span<const std::string_view>();
}

bool is_money_column(std::string_view table, std::string_view column) {
  const TableRules* rules = rules_of(table);
  return rules && listed(rules->money, column);
}

// Walks the rule's columns rather than the record's fields, which filters out local fields and
// fixes the order. A field the record lacks is omitted, so the payload may have fewer fields than
// `sent_columns` lists.
boost::json::object outgoing_payload(std::string_view table, const boost::json::object& record) {
  const TableRules* rules = rules_of(table);
  boost::json::object payload;
  if (!rules) return payload;
  for (std::string_view column : rules->columns) {
    const boost::json::value* value = record.if_contains(column);
    if (!value) continue;
    if (value->is_null()) {
      if (listed(rules->nullable, column)) payload[column] = nullptr;
      continue;
    }
    // A money value that isn't a finite number, or that `cents_reading` refuses, is dropped from
    // the payload while the other fields still go.
    if (listed(rules->money, column)) {
      if (!value->is_number()) continue;
      double number = value->to_number<double>();
      if (!std::isfinite(number)) continue;
      // The record holds cents and `cents_reading` takes whole units with decimals, hence the
      // division: 12345 is passed as 123.45. Going through it again settles the cents before they
      // are written as text.
      auto cents = domain::cents_reading(number / 100.0);
      if (!cents) continue;
      payload[column] = domain::decimal_money_text(*cents);
      continue;
    }
    payload[column] = *value;
  }
  return payload;
}

// Works on a copy of the row and doesn't filter it, so columns missing from the rules are kept. An
// unknown table still gets its `sync_state` and loses `recibido`.
boost::json::object incoming_record(std::string_view table, const boost::json::object& row) {
  boost::json::object record = row;
  record["sync_state"] = "synced";
  record.erase("recibido");
  if (const TableRules* rules = rules_of(table)) {
    for (std::string_view column : rules->money) {
      auto found = record.find(column);
      if (found == record.end() || found->value().is_null()) continue;
      // Unlike the outgoing path there is no division, since the server's amount is already in
      // whole units. An unreadable amount is erased rather than stored as zero, and a null was
      // left as it is above.
      auto cents = domain::cents_reading(found->value());
      if (cents)
        found->value() = *cents;
      else
        record.erase(found);
    }
  }
  // These are the tables whose column lists include `cuenta`. An int64 is already in the local
  // form and is skipped.
  if (table == "repartos" || table == "compras" || table == "movimientos") {
    auto found = record.find("cuenta");
    if (found != record.end() && !found->value().is_int64())
      found->value() = account_number(found->value());
  }
  return record;
}

// Any other text counts as open, including the empty `estado` of a version that has none.
bool is_closed_order_state(std::string_view estado) {
  return estado == "entregada" || estado == "parcial" || estado == "no_entregada" ||
         estado == "cancelada";
}

// The order of the tests is the rule: a record missing here is taken, a pending local change is
// kept whatever the server holds, then closed orders are weighed, and moments decide last.
Incoming incoming_decision(std::string_view table, const Version& server, const Version& local) {
  if (!local.found) return Incoming::tomar;
  if (is_pending(local.sync_state)) return Incoming::dejar;
  if (table == "preventas") {
    bool local_closed = is_closed_order_state(local.estado);
    bool server_closed = is_closed_order_state(server.estado);
    // Moments are ignored when just one side is closed. A local "entregada" against an open server
    // copy is sent again even if the server's is later, so an order can't reopen through an
    // exchange.
    if (local_closed && !server_closed) return Incoming::reenviar;
    if (server_closed && !local_closed) return Incoming::tomar;
  }
  return later(server.updated_at, local.updated_at) ? Incoming::tomar : Incoming::dejar;
}

// Looks at neither `local.found` nor `local.sync_state`, so the caller must pass a local record
// that exists and is meant to be sent.
Outgoing outgoing_decision(std::string_view table, const Version& local, const Version& server) {
  if (!server.found) return Outgoing::subir;
  // Equal moments count as not older, so a tie goes to the device.
  bool local_not_older = compare_moments(local.updated_at, server.updated_at) >= 0;
  if (table == "preventas") {
    bool local_closed = is_closed_order_state(local.estado);
    bool server_closed = is_closed_order_state(server.estado);
    // A closed local order goes up either way; `subir_marcando` tells the caller that its moment
    // is behind the server's. Closed at 10:00 against open at 11:00 gives `subir_marcando`, and
    // with the times swapped `subir`.
    if (local_closed && !server_closed)
      return local_not_older ? Outgoing::subir : Outgoing::subir_marcando;
    if (server_closed && !local_closed) return Outgoing::tomar;
  }
  return local_not_older ? Outgoing::subir : Outgoing::tomar;
}

}  // namespace quelvo::sync
