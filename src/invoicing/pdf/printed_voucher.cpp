/*
 * Turns loosely typed JSON records into the plain structs that the layouts draw. Small readers
 * fetch each field by name and give an empty text or zero when it is missing, so a sparse record
 * still yields a usable struct. The voucher is read field by field, while the issuer comes in two
 * forms: built-in data with given values laid over it, or the given values alone.
 */
#include "invoicing/pdf/printed_voucher.h"

#include <cmath>

#include "domain/row_values.h"
#include "domain/text.h"
#include "invoicing/issuer.h"

namespace quelvo::invoicing::pdf {
namespace {

// Accepts a number where text is expected and prints it rounded to a whole, so a cuit stored as a
// number still becomes its digits and 2.5 becomes "3". A missing field, null, boolean, array or
// object gives an empty text.
std::string text_of(const boost::json::object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  if (value == nullptr) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_number()) {
    const double number = value->to_number<double>();
    return std::to_string(std::llround(number));
  }
  return {};
}

// A value that number_of cannot read counts as 0, the same as a missing field, so callers cannot
// tell the two from a stored zero.
std::int64_t whole_of(const boost::json::object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  return value ? std::llround(domain::number_of(*value).value_or(0)) : 0;
}

std::vector<VatEntry> vat_entries(const boost::json::object& record) {
  std::vector<VatEntry> entries;
  const auto* ivas = record.if_contains("ivas");
  // An empty result is meaningful: the fiscal totals then fall back to a single 21% row built from
  // the voucher's `iva`.
  if (ivas == nullptr || !ivas->is_array()) return entries;
  for (const auto& value : ivas->get_array()) {
    if (!value.is_object()) continue;
    const auto& entry = value.get_object();
    entries.push_back(
        {whole_of(entry, "miles"), text_of(entry, "etiqueta"), whole_of(entry, "monto")});
  }
  return entries;
}

// Blank values, including ones made only of spaces, leave the field as it was. The trimming serves
// the test alone; the value is stored with its spaces.
void put_over(std::string& field, const boost::json::object& given, std::string_view name) {
  std::string value = text_of(given, name);
  if (!domain::trim(value).empty()) field = std::move(value);
}

}  // namespace

PrintedVoucher printed_voucher(const boost::json::object& record) {
  PrintedVoucher v;
  v.tipo = text_of(record, "tipo");
  v.letra = text_of(record, "letra");
  v.fecha = text_of(record, "fecha");
  v.razon_social = text_of(record, "razon_social");
  v.domicilio = text_of(record, "domicilio");
  v.localidad = text_of(record, "localidad");
  v.telefono = text_of(record, "telefono");
  v.cuit = text_of(record, "cuit");
  v.condicion = text_of(record, "condicion");
  v.condicion_venta = text_of(record, "condicion_venta");
  v.cae = text_of(record, "cae");
  v.cae_vencimiento = text_of(record, "cae_vencimiento");
  v.numero = whole_of(record, "numero");
  v.punto_venta = whole_of(record, "punto_venta");
  v.asociado_numero = whole_of(record, "asociado_numero");
  v.asociado_punto = whole_of(record, "asociado_punto");
  if (const auto* lineas = record.if_contains("lineas")) v.lineas = lines_of(*lineas);
  v.neto = whole_of(record, "neto");
  v.iva = whole_of(record, "iva");
  v.total = whole_of(record, "total");
  // Kept apart from the amount because whole_of gives 0 for an absent field; the simple layout
  // prints the total when there is no subtotal.
  v.has_subtotal = record.contains("subtotal");
  v.subtotal = whole_of(record, "subtotal");
  v.descuento = whole_of(record, "descuento");
  v.ivas = vat_entries(record);
  return v;
}

PrintedIssuer fiscal_issuer(const boost::json::object& given) {
  const BuiltInIssuer& built_in = built_in_issuer();
  // The values are matched by position with the members of PrintedIssuer. Nine of them are
  // strings, so the compiler would not notice two swapped ones.
  PrintedIssuer issuer{std::string(built_in.razon_social),
                       std::string(built_in.domicilio),
                       std::string(built_in.localidad),
                       std::string(built_in.condicion_iva),
                       std::string(built_in.cuit),
                       std::string(built_in.ingresos_brutos),
                       std::string(built_in.sede_timbrado),
                       std::string(built_in.establecimiento),
                       std::string(built_in.inicio_actividades),
                       built_in.punto_venta};
  // The element type of the list is deduced from the first entry, which is why only that one
  // spells out std::pair. The pointers refer to the local `issuer`, so put_over changes it in
  // place.
  for (auto [field, name] : {std::pair{&issuer.razon_social, "razon_social"},
                             {&issuer.domicilio, "domicilio"},
                             {&issuer.localidad, "localidad"},
                             {&issuer.condicion_iva, "condicion_iva"},
                             {&issuer.cuit, "cuit"},
                             {&issuer.ingresos_brutos, "ingresos_brutos"},
                             {&issuer.sede_timbrado, "sede_timbrado"},
                             {&issuer.establecimiento, "establecimiento"},
                             {&issuer.inicio_actividades, "inicio_actividades"}})
    put_over(*field, given, name);
  // Zero stands for missing here, so just a positive number replaces the built-in one.
  if (const std::int64_t punto = whole_of(given, "punto_venta"); punto > 0)
    issuer.punto_venta = punto;
  return issuer;
}

// Nothing is filled in from the built-in issuer: missing fields stay empty, and the simple layout
// leaves out their rows or prints its own default name.
PrintedIssuer plain_issuer(const boost::json::object& given) {
  PrintedIssuer issuer;
  issuer.razon_social = text_of(given, "razon_social");
  issuer.domicilio = text_of(given, "domicilio");
  issuer.cuit = text_of(given, "cuit");
  issuer.punto_venta = whole_of(given, "punto_venta");
  return issuer;
}

}  // namespace quelvo::invoicing::pdf
