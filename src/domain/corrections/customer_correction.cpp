/*
 * Checks a customer correction and, if it holds, builds the whole record to store.
 * `correct_customer` runs the checks first and copies the stored row only once they have passed,
 * so a refusal carries no half-changed record. Optional changes go through `given`, which
 * separates "leave as it is" from "set to empty", and `typed`, which lets text and numbers share
 * the same path.
 */
#include "domain/corrections/customer_correction.h"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "domain/cuit.h"
#include "domain/money/argument_checks.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::domain {
namespace {

// As a limit this is larger than any text, so the value is trimmed but not shortened.
constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();
constexpr std::string_view kBadTerm =
    "El plazo de cuenta corriente es una cantidad de días, hasta 365.";

// A change is given when it is present and not null; otherwise the stored value stays.
const boost::json::value* given(const boost::json::object& cambios, std::string_view name) {
  // Empty text still counts as given, which is how a form clears a field; null leaves it alone.
  const auto* value = cambios.if_contains(name);
  return value != nullptr && !value->is_null() ? value : nullptr;
}

// What the form typed: text as it is, a number as it would be written.
std::string typed(const boost::json::value& value) {
  // Booleans, lists and objects end as empty text, and so clear the field they were sent for.
  if (value.is_string()) return std::string(value.get_string());
  if (value.is_number()) return boost::json::serialize(json_number(value.to_number<double>()));
  return "";
}

// Every customer's number is kept as digits, whether typed now or stored with dashes long ago.
std::string taxpayer_number(const store::Row& cliente, const boost::json::object& cambios) {
  const auto* cuit = given(cambios, "cuit");
  return digits_only(cuit != nullptr ? typed(*cuit) : cliente[key::cuit].str());
}

// `dias` has a meaning only while `error` is empty.
struct Term {
  std::string_view error;
  boost::json::value dias;  // a whole number of days, or null
};

Term credit_term(const store::Row& cliente, const boost::json::object& cambios) {
  const auto* plazo = given(cambios, "plazoDias");
  if (plazo == nullptr) {
    // A stored term is passed on without the range check, so an old value over the limit does not
    // block a correction of other fields.
    const store::Value stored = cliente[key::plazo_dias];
    return {"", stored.missing() ? boost::json::value(nullptr) : stored.to_json()};
  }
  const std::string text(trim(typed(*plazo)));
  if (text.empty()) return {"", nullptr};
  // `from_chars` stops at the first character it cannot use and still reports success, so "30x"
  // would read as 30 without this test on the whole text.
  const bool digits =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::uint64_t days = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), days);
  // 365 is accepted and 366 refused. The error code catches digit strings too long for 64 bits.
  if (!digits || read.ec != std::errc{} || days > kLongestCreditTermDays)
    return {kBadTerm, nullptr};
  return {"", static_cast<std::int64_t>(days)};
}

// A text change, trimmed and cut to its limit, or the stored value when not given.
void replace_text(boost::json::object& record, std::string_view field,
                  const boost::json::object& cambios, std::string_view name, std::size_t limit) {
  // Without a change nothing is written, because `record` already holds the stored value.
  if (const auto* value = given(cambios, name))
    record[field] = trimmed_and_cut(typed(*value), limit);
}

std::string_view check_names(const boost::json::object& cambios) {
  if (trim(text_argument(cambios, "nombre")).empty()) return "Falta el nombre.";
  const std::string_view modalidad = text_argument(cambios, "modalidad");
  if (modalidad != "contrarreembolso" && modalidad != "cuenta_corriente")
    return "Seleccione la modalidad de pago.";
  return "";
}

}  // namespace

CustomerCorrection correct_customer(const store::Row* cliente, const boost::json::object& cambios) {
  if (const auto refusal = check_names(cambios); !refusal.empty()) return {refusal, {}};
  // Has to come before the row is dereferenced below; the name and mode checks need only
  // `cambios`, so they can run earlier.
  if (cliente == nullptr) return {"No se encontró el cliente.", {}};
  const std::string cuit = taxpayer_number(*cliente, cambios);
  // Having no number is allowed. A stored number is checked as well, so an invalid one blocks even
  // a change of phone until it is corrected or cleared.
  if (!cuit.empty() && !is_valid_cuit(cuit)) return {"El CUIT o CUIL no es válido.", {}};
  Term term = credit_term(*cliente, cambios);
  if (!term.error.empty()) return {term.error, {}};

  boost::json::object record = cliente->to_object();
  record["nombre"] = trim(text_argument(cambios, "nombre"));
  record["telefono"] = trim(text_argument(cambios, "telefono"));
  record["modalidad"] = text_argument(cambios, "modalidad");
  replace_text(record, "razon_social", cambios, "razonSocial", kUncut);
  // Written even when no change was sent, which turns a number stored with dashes into digits.
  record["cuit"] = cuit;
  if (const auto* condicion = given(cambios, "condicionIva"))
    record["condicion_iva"] = typed(*condicion);
  replace_text(record, "domicilio", cambios, "domicilio", 160);
  record["plazo_dias"] = std::move(term.dias);
  replace_text(record, "referencia", cambios, "referencia", 160);
  replace_text(record, "observacion", cambios, "observacion", 240);
  return {"", std::move(record)};
}

}  // namespace quelvo::domain
