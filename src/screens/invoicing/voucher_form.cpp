/*
 * Carries the new-voucher form between requests. The values are read from the window's JSON into a
 * struct, overlaid with what the page sent, and written back under the same keys; quantities and
 * prices stay as typed text all that time. Only `voucher_lines` turns them into numbers, and it
 * reports the first line it cannot read.
 */
#include "screens/invoicing/voucher_form.h"

#include "domain/ids.h"
#include "domain/money.h"
#include "domain/readers.h"
#include "domain/text.h"
#include "invoicing/voucher_kinds.h"

namespace quelvo::screens {
namespace {

using boost::json::object;

// A missing key and a value of another type both read as empty text, so a window with no form yet
// gives an empty form.
std::string text_of(const object& values, std::string_view key) {
  const auto* value = values.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

bool flag_of(const object& values, std::string_view key) {
  const auto* value = values.if_contains(key);
  return value && value->is_bool() && value->get_bool();
}

// A field the page did not send keeps its old value, while one sent empty clears it.
void take(const shell::Form& sent, std::string_view name, std::string& into) {
  if (auto found = sent.find(name); found != sent.end()) into = found->second;
}

// The text fields that are read and written alike. Each name needs its own case in `text_field`,
// because a name unknown there lands on `error`. `tipo` is handled apart.
constexpr const char* kTexts[] = {
    "fecha",     "cliente_id", "entrega_id",     "nombre",          "cuit",
    "condicion", "busqueda",   "descuento_tipo", "descuento_valor", "error"};

std::string* text_field(VoucherForm& form, std::string_view name) {
  if (name == "fecha") return &form.fecha;
  if (name == "cliente_id") return &form.cliente_id;
  if (name == "entrega_id") return &form.entrega_id;
  if (name == "nombre") return &form.nombre;
  if (name == "cuit") return &form.cuit;
  if (name == "condicion") return &form.condicion;
  if (name == "busqueda") return &form.busqueda;
  if (name == "descuento_tipo") return &form.descuento_tipo;
  if (name == "descuento_valor") return &form.descuento_valor;
  return &form.error;
}

}  // namespace

// Every text is overwritten, even when its key is missing. A stored line without `cantidad`
// therefore reads as empty, not as the "1" a new line starts with.
VoucherForm read_voucher_form(const object& values) {
  VoucherForm form;
  form.tipo = text_of(values, "tipo");
  for (const char* name : kTexts) *text_field(form, name) = text_of(values, name);
  form.revisando = flag_of(values, "revisando");
  form.llenado = flag_of(values, "llenado");
  if (const auto* lineas = values.if_contains("lineas"); lineas && lineas->is_array())
    for (const auto& value : lineas->get_array()) {
      if (!value.is_object()) continue;
      const object& line = value.get_object();
      form.lineas.push_back({text_of(line, "key"), text_of(line, "detalle"),
                             text_of(line, "cantidad"), text_of(line, "precio"),
                             text_of(line, "alicuota")});
    }
  return form;
}

void write_voucher_form(VoucherForm form, object& values) {
  values["tipo"] = form.tipo;
  for (const char* name : kTexts) values[name] = *text_field(form, name);
  values["revisando"] = form.revisando;
  values["llenado"] = form.llenado;
  boost::json::array lineas;
  // Each entry is a list of pairs led by a string, which Boost.JSON turns into an object; that is
  // the shape `read_voucher_form` expects.
  for (const FormLine& line : form.lineas)
    lineas.push_back({{"key", line.key},
                      {"detalle", line.detalle},
                      {"cantidad", line.cantidad},
                      {"precio", line.precio},
                      {"alicuota", line.alicuota}});
  values["lineas"] = std::move(lineas);
}

FormLine new_line(std::string_view tipo) {
  FormLine line;
  // The key becomes part of the input names, as in "precio-" plus the key, so typed text stays
  // with its line when the lines around it change.
  line.key = domain::new_id().substr(0, 8);
  line.alicuota = invoicing::is_fiscal(tipo) ? "21" : "0";
  return line;
}

void absorb(VoucherForm& form, const shell::Form& sent) {
  // Leaves out `cliente_id`, `entrega_id` and `error`: what the page sends cannot change them
  // through here.
  for (const char* name :
       {"fecha", "nombre", "cuit", "condicion", "busqueda", "descuento_tipo", "descuento_valor"})
    take(sent, name, *text_field(form, name));
  for (FormLine& line : form.lineas) {
    take(sent, "detalle-" + line.key, line.detalle);
    take(sent, "cantidad-" + line.key, line.cantidad);
    take(sent, "precio-" + line.key, line.precio);
    take(sent, "alicuota-" + line.key, line.alicuota);
  }
}

// Stops at the first bad line and returns its message with no lines at all, so a caller never gets
// half a voucher. A form without lines gives no error and an empty list.
ReadLines voucher_lines(const VoucherForm& form) {
  ReadLines read;
  const bool fiscal = invoicing::is_fiscal(form.tipo);
  for (const FormLine& line : form.lineas) {
    const std::optional<double> cantidad = domain::read_quantity(line.cantidad);
    if (!cantidad) return {"La cantidad tiene que ser mayor a cero. Ejemplo: 1 o 1,5.", {}};
    const std::optional<std::int64_t> precio = domain::read_money_text(line.precio);
    if (!precio || *precio <= 0) return {"El precio tiene que ser mayor a cero.", {}};
    const invoicing::VatRate* rate = invoicing::rate_by_id(line.alicuota);
    invoicing::VoucherLine voucher_line;
    voucher_line.detalle = std::string(domain::trim(line.detalle));
    voucher_line.cantidad = *cantidad;
    voucher_line.precio_centavos = *precio;
    // Kinds that are not fiscal get 0 whatever rate was chosen. For a fiscal kind, an id that
    // matches no rate falls back to 2100.
    voucher_line.miles = !fiscal ? 0 : rate ? rate->miles : 2100;
    read.lineas.push_back(std::move(voucher_line));
  }
  return read;
}

}  // namespace quelvo::screens
