/*
 * Checks a purchase, builds its record and decides whether it can still be paid. check_purchase
 * answers with the first refusal and is meant to pass before purchase_fields, which fills gaps
 * with defaults and refuses nothing. Paid is the default state: a purchase is recorded as unpaid
 * only when told so explicitly, and check_purchase_payment later accepts only those.
 */
#include "domain/money/purchase_checks.h"

#include <boost/json/serialize.hpp>
#include <cmath>

#include "domain/money/argument_checks.h"
#include "domain/money/vat.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

std::string_view check_detail(std::string_view detalle) {
  return trim(detalle).empty() ? "Falta el detalle de la compra." : "";
}

// The number must be a valid account and that account must hold the merchandise purpose; a valid
// account with another purpose gets the same refusal.
std::string_view check_merchandise_account(double cuenta, const boost::json::object& settings) {
  for (int n = 1; n <= kAccountCount; ++n)
    if (cuenta == n && purpose_of_account(settings, n) == "mercaderia") return "";
  return "La mercadería se debita únicamente de su cuenta.";
}

// A whole number given for the field, or the fallback.
boost::json::value whole_or(const boost::json::value& given, boost::json::value fallback) {
  // A fraction such as 100.5 is not rounded but replaced by the fallback, as text is.
  if (given.is_number() && is_whole_cents(given.to_number<double>()))
    return json_number(given.to_number<double>());
  return fallback;
}

// Without VAT the rate is 0 even if one was sent. With VAT, a rate that is NaN or 0 becomes the
// standard one.
boost::json::value vat_rate(const boost::json::object& arguments, bool con_iva) {
  if (!con_iva) return 0;
  const double miles = number_argument(arguments, "miles");
  if (std::isnan(miles) || miles == 0) return kStandardVatRate;
  return json_number(miles);
}

// The supplier's id as text, whatever the form sent; nothing given is no supplier.
std::string supplier_id(const boost::json::value& given) {
  if (given.is_string()) return std::string(given.get_string());
  // Stored as text like the other ids, so the field keeps a single type.
  if (given.is_number()) return boost::json::serialize(json_number(given.to_number<double>()));
  return "";
}

}  // namespace

std::string_view check_purchase(std::string_view fecha, std::string_view detalle, double monto,
                                double cuenta, const boost::json::object& settings) {
  for (const std::string_view refusal :
       {check_date_given(fecha), check_detail(detalle), check_amount(monto),
        check_merchandise_account(cuenta, settings)})
    if (!refusal.empty()) return refusal;
  return "";
}

boost::json::object purchase_fields(const boost::json::object& arguments) {
  const bool con_iva = is_true(arguments.if_contains("conIva"));
  const boost::json::value& monto = argument_value(arguments, "monto");
  // With no usable net or VAT, a purchase of 1210 is recorded as net 1210 and VAT 0.
  return {{"fecha", argument_value(arguments, "fecha")},
          {"detalle", trim(text_argument(arguments, "detalle"))},
          {"monto", monto},
          {"cuenta", argument_value(arguments, "cuenta")},
          {"pagada", !is_false(arguments.if_contains("pagada"))},
          {"con_iva", con_iva},
          {"miles", vat_rate(arguments, con_iva)},
          {"neto", whole_or(argument_value(arguments, "neto"), monto)},
          {"iva", whole_or(argument_value(arguments, "iva"), 0)},
          {"proveedor_id", supplier_id(argument_value(arguments, "proveedorId"))},
          {"proveedor_nombre", trim(text_argument(arguments, "proveedorNombre"))}};
}

std::string_view check_purchase_payment(const store::Row* compra) {
  // Comes first because the next line reads through the pointer.
  if (compra == nullptr) return "No se encontró la compra.";
  return is_false((*compra)[key::pagada]) ? "" : "Esa compra ya está pagada.";
}

}  // namespace quelvo::domain
