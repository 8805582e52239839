// Step `productos`: quantities of catalog products, lines written by hand, and what they add up to.
#include <algorithm>
#include <optional>

#include "domain/comparison.h"
#include "domain/money.h"
#include "domain/orders/order_message.h"
#include "domain/orders/quantities.h"
#include "domain/orders/stock.h"
#include "domain/readers.h"
#include "domain/spanish_order.h"
#include "screens/orders/order_controls.h"
#include "screens/orders/order_steps.h"
#include "screens/orders/order_values.h"
#include "ui/controls.h"
#include "ui/event_values.h"

namespace quelvo::screens::orders {

using namespace ui;

namespace {

// The event posted by the form and by its typed fields: quantities, search and written lines all
// arrive under this one name.
constexpr std::string_view kLive = "preventa.escribir";
// The search changes its own field and the products shown, and nothing else: its answer can be
// the two alone.
constexpr std::string_view kPicker = "selector-productos";

// One catalog entry joined with what is still available of it, ready to be filtered, sorted and
// drawn.
struct Product {
  std::string id;
  std::string nombre;
  std::int64_t precio = 0;
  std::optional<double> disponible;  // none when its stock is not tracked
};

// A missing name and a value that is not a string both read as empty text, so callers can use the
// result without checking the entry first.
std::string string_of(const json::object& object, std::string_view name) {
  const json::value* found = object.if_contains(name);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

// The catalog's products with what remains available of each, in catalog order.
std::vector<Product> catalog_products(const OrderView& view) {
  static const store::FieldKey kPrecios{"precios"};
  const store::Row* catalogo = view.context.store.document("catalogo");
  // The stored form of the same price list that view.precios holds as JSON. The stock functions
  // work on stored values, so both forms are needed here. Without a catalog row it is a default
  // Value.
  const store::Value stored = catalogo ? (*catalogo)[kPrecios] : store::Value();
  auto preventas = view.context.store.tables()["preventas"];
  const std::vector<double> reserved = domain::reserved_quantities(preventas, stored);
  std::vector<Product> products;
  // The three lists are matched by position: index i must mean the same product in view.precios,
  // stored and reserved. Stopping at the shorter of precios and reserved keeps both lookups within
  // range.
  for (std::size_t i = 0; i < view.precios.size() && i < reserved.size(); ++i) {
    // Skipped inside the loop so that i still advances. Filtering such entries out beforehand
    // would shift the later products onto another product's stock.
    if (!view.precios[i].is_object()) continue;
    const json::object& entry = view.precios[i].get_object();
    products.push_back({string_of(entry, "id"), string_of(entry, "nombre"), product_price(entry),
                        domain::available_stock(stored.at(i), reserved[i])});
  }
  return products;
}

// Works on its own copy, so catalog order is untouched for the caller. The match is a substring of
// the lowered name: "pan" finds both "Pan" and "Empanada". Empty search text is found at position
// 0 of each name, so nothing is dropped.
std::vector<Product> products_found(std::vector<Product> products, std::string_view search) {
  const std::string lowered = domain::lower_case(search);
  std::erase_if(products, [&](const Product& product) {
    return domain::lower_case(product.nombre).find(lowered) == std::string::npos;
  });
  // A stable sort leaves products whose names compare equal in catalog order, so their cards do
  // not swap places between renders.
  std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) {
    return domain::spanish_before(a.nombre, b.nombre);
  });
  return products;
}

// Draws the quantity field with the text exactly as typed, even when it does not read as a number.
// After 3 adjustments the first card's id is "cantidad-3-0". The name carries the product id
// rather than the position, so a quantity stays with its product when a search changes which cards
// are shown.
Html quantity_input(const OrderView& view, const Product& product, std::size_t position,
                    std::string_view typed) {
  // The id changes whenever the program itself sets a quantity, so the page replaces the input
  // rather than keeping the text typed there before.
  std::vector<Attr> attrs = {{"id", "cantidad-" + std::to_string(adjustments(view.values)) + "-" +
                                        std::to_string(position)},
                             {"name", std::string(kQuantityField) + product.id},
                             {"type", "text"},
                             {"inputmode", "decimal"},
                             {"autocomplete", "off"},
                             {"aria-label", "Cantidad de " + product.nombre},
                             {"value", std::string(typed)}};
  // Adds the attributes that post kLive while the person types, after the fixed ones above.
  for (Attr& attr : posting(kLive, {}, ui::kTypingTrigger)) attrs.push_back(std::move(attr));
  return element("input", attrs, {});
}

// Presses wait for each other, so each one reads the quantity the one before left.
const Attr kOneAfterAnother = {"hx-sync", "closest form:queue all"};

// The typed text is read as a number only to mark the card as chosen and to compare it with the
// stock. The input itself receives the text unchanged, so a half-written quantity survives the
// redraw.
Html product_card(const OrderView& view, const Product& product, std::size_t position) {
  const std::string typed = catalog_quantity(view.values, product.id);
  const std::optional<double> cantidad = domain::read_quantity(typed);
  std::string price = domain::format_money(product.precio);
  if (product.disponible) price += " · Disponibles " + domain::quantity_shown(*product.disponible);
  // Needs both numbers: a quantity that does not read or a stock that is not tracked gives no
  // warning. With 5 available, 5 passes and 6 warns. The result only adds a line of text and
  // disables nothing.
  const bool over = cantidad && product.disponible && *cantidad > *product.disponible;
  return element(
      "article", {{"class", cantidad ? "producto elegido" : "producto"}},
      {element("h3", {}, {text(product.nombre)}), element("p", {}, {text(price)}),
       over ? element("p", {{"class", "advertencia"}},
                      {text("Supera lo disponible. El pedido se puede enviar igual.")})
            : Html(),
       element(
           "div", {{"class", "cantidad"}},
           {event_button("−", "preventa.menos", product.id, "boton secundario",
                         {{"aria-label", "Uno menos de " + product.nombre}, kOneAfterAnother}),
            quantity_input(view, product, position, typed),
            event_button("+", "preventa.mas", product.id, "boton secundario",
                         {{"aria-label", "Uno más de " + product.nombre}, kOneAfterAnother})})});
}

Html catalog_section(const OrderView& view) {
  std::vector<Product> products = catalog_products(view);
  // Checked before the search is applied, so the note speaks of a catalog without products. A
  // search that matches nothing gives an empty list of cards instead.
  if (products.empty())
    return element("p", {{"class", "nota"}},
                   {text("En este teléfono todavía no está la lista de la oficina. Recíbala desde "
                         "Inicio, o escriba el producto abajo.")});
  std::vector<Html> cards;
  const std::vector<Product> shown =
      products_found(std::move(products), text_value(view.values, value::busqueda_producto));
  // The index is the place among the products shown, after filtering and sorting, not the place in
  // the catalog.
  for (std::size_t i = 0; i < shown.size(); ++i) cards.push_back(product_card(view, shown[i], i));
  return element("div", {{"class", "productos"}}, std::move(cards));
}

// The index at the end of each field name is what holds a line together: product, quantity and
// price of the third line all end in 2. The three names must keep the same suffix.
Html written_line(const WrittenLine& line, std::size_t index) {
  const std::string n = std::to_string(index);
  return element("div", {{"class", "linea-escrita"}},
                 {field("Producto", std::string(kWrittenProductField) + n,
                        {.value = line.producto, .live_event = kLive}),
                  field("Cant.", std::string(kWrittenQuantityField) + n,
                        {.value = line.cantidad, .input_mode = "decimal", .live_event = kLive}),
                  field("Precio", std::string(kWrittenPriceField) + n,
                        {.value = line.precio, .input_mode = "decimal", .live_event = kLive})});
}

// The button is added after the lines whatever their number, so the first line can be started from
// an empty section.
Html written_section(const OrderView& view) {
  std::vector<Html> lines;
  const std::vector<WrittenLine> written = written_lines(view.values);
  for (std::size_t i = 0; i < written.size(); ++i) lines.push_back(written_line(written[i], i));
  lines.push_back(
      event_button("Escribir un producto", "preventa.escribir_producto", {}, "boton secundario"));
  return element("div", {{"class", "lineas-escritas"}}, std::move(lines));
}

// Returns nothing while the draft has no lines, which also hides "Continuar": the step cannot be
// left forwards with an empty order. The first number counts draft lines and the second is the
// draft's units, so one product may show as "1 productos · 12 unid.".
Html totals_bar(const OrderView& view) {
  if (view.draft.lineas.empty()) return {};
  return element(
      "div", {{"class", "barra"}},
      {element("span", {},
               {text(std::to_string(view.draft.lineas.size()) + " productos · " +
                     domain::quantity_shown(view.draft.unidades) + " unid.")}),
       element("strong", {}, {text(domain::format_money(view.draft.bruto))}),
       event_button("Continuar", "preventa.continuar_productos", {}, "boton principal")});
}

}  // namespace

// Puts the whole step in one live form. The search field posts the same event as the others but
// names kPicker as its live part, so the field and the catalog must stay together inside the
// element with that id, and the written lines and totals outside it.
Html products_step(const OrderView& view) {
  return live_form(
      kLive, {event_button("Cambiar cliente", "preventa.cambiar_cliente", {}, "boton secundario"),
              element("p", {{"class", "cliente-elegido"}}, {text(order_customer(view).nombre)}),
              element("div", {{"id", std::string(kPicker)}},
                      {field("Buscar producto", value::busqueda_producto,
                             {.value = text_value(view.values, value::busqueda_producto),
                              .placeholder = "Nombre",
                              .live_event = kLive,
                              .live_part = kPicker}),
                       catalog_section(view)}),
              written_section(view), totals_bar(view)});
}

}  // namespace quelvo::screens::orders
