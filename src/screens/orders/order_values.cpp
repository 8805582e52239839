/*
 * Keeps the state of the order form inside one JSON object. Plain texts sit under their own names,
 * catalog quantities in a nested object keyed by product id, and written lines in an array whose
 * positions are the line numbers. Readers answer a default when an entry is absent or of another
 * type; writers create the container they need. take_form fills the object from a post, and
 * start_again empties most of it after a save.
 */
#include "screens/orders/order_values.h"

#include <algorithm>
#include <charconv>

namespace quelvo::screens::orders {
namespace {

// take_form copies only these names as plain texts. `paso`, `cliente_id`, `creando` and the error
// values are not among them, so they change through the handlers and not through a posted field of
// the same name.
constexpr std::string_view kTextFields[] = {
    value::busqueda_cliente,  value::nuevo_nombre,    value::nuevo_telefono,
    value::nuevo_domicilio,   value::nuevo_localidad, value::nuevo_modalidad,
    value::busqueda_producto, value::fecha,           value::comprobante,
    value::observaciones,     value::descuento_tipo,  value::descuento_valor,
    value::vendedor};

constexpr std::string_view kQuantities = "cantidades";
constexpr std::string_view kWritten = "escritas";

json::object& object_at(json::object& values, std::string_view name) {
  // operator[] inserts a null when the name is missing, which then fails the type test and becomes
  // an empty object. A value of another type is replaced too. The reference holds only until
  // `values` gains or loses an entry.
  json::value& found = values[name];
  if (!found.is_object()) found = json::object();
  return found.as_object();
}

json::array& array_at(json::object& values, std::string_view name) {
  json::value& found = values[name];
  if (!found.is_array()) found = json::array();
  return found.as_array();
}

std::string string_of(const json::object& object, std::string_view name) {
  const json::value* found = object.if_contains(name);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

// A written line's field ("escrita_precio:2" sets the price of the third line).
bool take_written_field(json::object& values, std::string_view name, std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> kParts[] = {
      {kWrittenProductField, "producto"},
      {kWrittenQuantityField, "cantidad"},
      {kWrittenPriceField, "precio"}};
  for (const auto& [prefix, part] : kParts) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view number = name.substr(prefix.size());
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    json::array& lines = array_at(values, kWritten);
    // The whole suffix has to be a number: "2" is accepted, while "2x" stops early and an empty
    // suffix gives an error. The index must also belong to an existing line, so a post can change
    // lines but not add them; add_written_line does that.
    if (error != std::errc() || end != number.data() + number.size() || index >= lines.size())
      return false;
    if (!lines[index].is_object()) lines[index] = json::object();
    lines[index].as_object()[part] = text;
    return true;
  }
  return false;
}

}  // namespace

std::string text_value(const json::object& values, std::string_view name,
                       std::string_view fallback) {
  const json::value* found = values.if_contains(name);
  // The fallback replaces a missing value, not an empty one: a field that was posted blank answers
  // "".
  return found && found->is_string() ? std::string(found->get_string()) : std::string(fallback);
}

void set_text(json::object& values, std::string_view name, std::string_view text) {
  values[name] = text;
}

std::string step(const json::object& values) { return text_value(values, value::paso, "cliente"); }

bool creating_customer(const json::object& values) {
  return text_value(values, value::creando) == "1";
}

std::string catalog_quantity(const json::object& values, std::string_view producto_id) {
  const json::value* quantities = values.if_contains(kQuantities);
  if (!quantities || !quantities->is_object()) return "";
  return string_of(quantities->get_object(), producto_id);
}

void set_catalog_quantity(json::object& values, std::string_view producto_id,
                          std::string_view text) {
  object_at(values, kQuantities)[producto_id] = text;
}

std::int64_t adjustments(const json::object& values) {
  const json::value* found = values.if_contains(value::ajuste);
  // The count starts at 0, and a value of any other type reads as 0 as well.
  return found && found->is_int64() ? found->get_int64() : 0;
}

// start_again does not erase this count, so it goes on rising from one order to the next.
void count_adjustment(json::object& values) { values[value::ajuste] = adjustments(values) + 1; }

std::vector<WrittenLine> written_lines(const json::object& values) {
  std::vector<WrittenLine> lines;
  const json::value* written = values.if_contains(kWritten);
  if (!written || !written->is_array()) return lines;
  for (const json::value& line : written->get_array()) {
    const json::object empty;
    // An entry that is not an object gives a blank line instead of being skipped, so each position
    // still matches the number in its field names. `empty` is declared outside the expression
    // because `fields` may refer to it.
    const json::object& fields = line.is_object() ? line.get_object() : empty;
    lines.push_back({string_of(fields, "producto"), string_of(fields, "cantidad"),
                     string_of(fields, "precio")});
  }
  return lines;
}

std::size_t add_written_line(json::object& values) {
  json::array& lines = array_at(values, kWritten);
  // The quantity starts at "1", yet the line stays out of the draft until it has a product and a
  // price.
  lines.push_back(json::object{{"producto", ""}, {"cantidad", "1"}, {"precio", ""}});
  return lines.size() - 1;
}

void take_form(json::object& values, const shell::Form& form) {
  for (const auto& [name, text] : form) {
    // Names that fit none of the three kinds are ignored: take_written_field answers false and
    // nothing is stored.
    if (std::find(std::begin(kTextFields), std::end(kTextFields), name) != std::end(kTextFields))
      values[name] = text;
    else if (name.starts_with(kQuantityField))
      set_catalog_quantity(values, std::string_view(name).substr(kQuantityField.size()), text);
    else
      take_written_field(values, name, text);
  }
}

void start_again(json::object& values) {
  // The two searches and the adjustment count stay as well. Values are erased rather than blanked
  // so that the fallbacks of text_value apply again, such as the default modality of a new
  // customer.
  for (std::string_view name :
       {value::cliente_id, value::creando, value::nuevo_nombre, value::nuevo_telefono,
        value::nuevo_domicilio, value::nuevo_localidad, value::nuevo_modalidad,
        value::observaciones, value::descuento_tipo, value::descuento_valor, value::error,
        value::error_en_lista, kQuantities, kWritten})
    values.erase(name);
  // save acts only on "confirmar", so this is what makes a repeated press do nothing.
  values[value::paso] = "cliente";
}

}  // namespace quelvo::screens::orders
