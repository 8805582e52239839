/*
 * Builds the full record to store after a correction: the stored row is copied to JSON and the
 * corrected fields are laid over the copy, so the row itself stays unchanged. Three of the four
 * builders start from `dated`; the delivery makes its own copy. Nothing is validated or saved
 * here.
 */
#include "domain/corrections/corrected_records.h"

#include "domain/money/argument_checks.h"
#include "domain/money/vat.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

// Puts the amounts of deliveries, collections and movements through one conversion. A purchase
// takes its amount from the VAT split instead.
boost::json::value amount(const boost::json::object& cambios, std::string_view name) {
  return json_number(number_argument(cambios, name));
}

// The fields every corrected money record takes: its day and its trimmed detail.
boost::json::object dated(const store::Row& stored, const boost::json::object& cambios) {
  boost::json::object record = stored.to_object();
  record["fecha"] = text_argument(cambios, "fecha");
  record["detalle"] = trim(text_argument(cambios, "detalle"));
  return record;
}

}  // namespace

// Does not use `dated`, which would add a `detalle` field; a delivery keeps its text in
// `descripcion`.
boost::json::object corrected_delivery(const store::Row& entrega,
                                       const boost::json::object& cambios) {
  boost::json::object record = entrega.to_object();
  record["fecha"] = text_argument(cambios, "fecha");
  record["cliente_id"] = text_argument(cambios, "clienteId");
  record["descripcion"] = trim(text_argument(cambios, "descripcion"));
  record["monto_total"] = amount(cambios, "montoTotal");
  record["estado"] = text_argument(cambios, "estado");
  record["monto_cobrado"] = amount(cambios, "montoCobrado");
  return record;
}

boost::json::object corrected_collection(const store::Row& cobro,
                                         const boost::json::object& cambios) {
  boost::json::object record = dated(cobro, cambios);
  record["cliente_id"] = text_argument(cambios, "clienteId");
  record["monto"] = amount(cambios, "monto");
  return record;
}

boost::json::object corrected_movement(const store::Row& movimiento,
                                       const boost::json::object& cambios) {
  boost::json::object record = dated(movimiento, cambios);
  record["monto"] = amount(cambios, "monto");
  return record;
}

boost::json::object corrected_purchase(const store::Row& compra,
                                       const boost::json::object& cambios) {
  const std::int64_t stored_rate = cents_of(compra[key::miles]);
  // The VAT terms come from the stored row, not from `cambios`, so correcting an amount cannot
  // change whether VAT applied or at what rate.
  const PurchaseVat vat =
      purchase_vat_split(number_argument(cambios, "monto"), is_true(compra[key::con_iva]),
                         stored_rate != 0 ? stored_rate : kStandardVatRate);
  boost::json::object record = dated(compra, cambios);
  // All five values come from one split and must be replaced together; a new `monto` alone would
  // leave the net and tax of the old amount beside it.
  record["monto"] = vat.monto;
  record["con_iva"] = vat.con_iva;
  record["miles"] = vat.miles;
  record["neto"] = vat.neto;
  record["iva"] = vat.iva;
  return record;
}

}  // namespace quelvo::domain
