/*
 * Draws one card per order of the day, where each line can be marked prepared or given a shortage
 * note. Marks being edited live in the window under `marcas`, keyed by order id, and hide the
 * stored ones: marks_of reads whichever applies, and own_marks starts the window's copy on the
 * first change. Each event first stores the notes sent with it, so a toggle or a save sees the
 * latest text. Only mark_order passes marks to the store.
 */
#include "screens/route/control_cards.h"

#include <boost/json/array.hpp>

#include "domain/orders/order_states.h"
#include "domain/quantity_text.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/record_fields.h"
#include "shell/actions/order_actions.h"
#include "ui/controls.h"
#include "ui/event_values.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;
namespace json = boost::json;

namespace {

// Written by shortage_name and recognised by keep_typed, so both must use this same prefix.
constexpr std::string_view kShortagePrefix = "faltante-";

// The marks of every line of the order: the person's when they touched the order, else the
// stored ones.
json::array marks_of(const shell::WindowSession& window, const store::Row& preventa) {
  const json::value* marcas = window.values.if_contains("marcas");
  if (marcas && marcas->is_object())
    if (const json::value* own = marcas->get_object().if_contains(preventa[key::id].str());
        own && own->is_array())
      return own->get_array();
  // One mark is made per stored line, with false and the stored note text as the starting point.
  // Both fields are thus present with the types line_control expects.
  json::array marks;
  const store::Value lineas = preventa[key::lineas];
  for (std::size_t i = 0; i < lineas.size(); ++i)
    marks.push_back({{"preparado", lineas.at(i)[field_key::preparado].boolean().value_or(false)},
                     {"faltante", std::string(lineas.at(i)[field_key::faltante].str())}});
  return marks;
}

// Returns a reference into the window's values, so what callers change there lasts. The first call
// copies the marks of the whole order, not just the touched line; otherwise the other lines would
// lose their stored marks, since marks_of does not merge the two sources.
json::array& own_marks(EventContext& context, const store::Row& preventa) {
  json::value& marcas = context.window.values["marcas"];
  if (!marcas.is_object()) marcas = json::object();
  json::value& own = marcas.as_object()[preventa[key::id].str()];
  // While this entry is not yet an array, marks_of passes over it and builds the list from the
  // stored lines.
  if (!own.is_array()) own = marks_of(context.window, preventa);
  return own.as_array();
}

std::string shortage_name(std::string_view id, std::size_t line) {
  return std::string(kShortagePrefix) + std::string(id) + "-" + std::to_string(line);
}

// An order whose customer has no row still gets a card, under a general heading.
std::string customer_name(ScreenContext& context, const store::Row& record) {
  const store::Row* cliente = context.store.tables()["clientes"].get(record[key::cliente_id].str());
  return cliente ? std::string((*cliente)[key::nombre].str()) : "Cliente";
}

std::string state_line(const store::Row& preventa) {
  std::string line(domain::order_state_label(domain::order_state(preventa)));
  const std::string_view observaciones = preventa[field_key::observaciones].str();
  if (!observaciones.empty()) line += " · " + std::string(observaciones);
  return line;
}

// Expects a mark with a boolean `preparado` and a string `faltante`; the checked accessors throw
// on anything else. The button's value joins id and line as "a1|2" for toggle_line. It also sends
// the inputs of the whole card, so a note typed just before the press is not lost to the typing
// delay.
Html line_control(std::string_view id, std::size_t n, const store::Value& linea,
                  const json::object& mark) {
  const bool prepared = mark.at("preparado").as_bool();
  const std::string detalle(linea[key::detalle].str());
  const std::string wording =
      detalle + " x" +
      domain::spanish_quantity(domain::number_of(linea[key::cantidad]).value_or(0));
  return element(
      "div", {{"class", "linea-control"}},
      {element("div", {{"class", "linea-marca"}},
               {event_button(prepared ? "Preparado" : "Sin marcar", "rutas.linea",
                             std::string(id) + "|" + std::to_string(n),
                             prepared ? "boton marca-hecha" : "boton secundario",
                             {{"aria-pressed", prepared ? "true" : "false"},
                              {"hx-include", "closest article"}}),
                text(" · "),
                element("span", {{"class", prepared ? "linea-hecha" : "linea-pendiente"}},
                        {text(wording)})}),
       element("input",
               [&] {
                 // Built in a lambda so that the live attributes can be appended to the fixed ones
                 // inside the element call.
                 std::vector<Attr> attrs = {{"name", shortage_name(id, n)},
                                            {"type", "text"},
                                            {"value", std::string(mark.at("faltante").as_string())},
                                            {"placeholder", "Faltante o cambio, si lo hay"},
                                            {"aria-label", "Faltante o cambio de " + detalle},
                                            {"autocomplete", "off"}};
                 // Posts the note once typing has paused for 300 ms, rather than at each key.
                 for (Attr& attr :
                      live_field_attributes("rutas.faltante", "input changed delay:300ms"))
                   attrs.push_back(std::move(attr));
                 return attrs;
               }(),
               {})});
}

Html order_card(ScreenContext& context, const store::Row& preventa) {
  const std::string_view id = preventa[key::id].str();
  const json::array marks = marks_of(context.window, preventa);
  const store::Value lineas = preventa[key::lineas];
  std::vector<Html> parts = {element("h3", {}, {text(customer_name(context, preventa))}),
                             element("small", {}, {text(state_line(preventa))})};
  // Stops at the shorter list: the window's marks may have been copied when the order had a
  // different number of lines.
  for (std::size_t n = 0; n < lineas.size() && n < marks.size(); ++n)
    parts.push_back(line_control(id, n, lineas.at(n), marks[n].as_object()));
  parts.push_back(element("div", {{"class", "fila-acciones"}},
                          {event_button("Marcar preparado", "rutas.preparado", id,
                                        "boton secundario", {{"hx-include", "closest article"}}),
                           event_button("Controlado para salir", "rutas.controlado", id,
                                        "boton principal", {{"hx-include", "closest article"}})}));
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

const store::Row* order(EventContext& context, std::string_view id) {
  return context.store.tables()["preventas"].get(id);
}

// Shortage notes typed into any card that was sent along.
void keep_typed(EventContext& context) {
  for (const auto& [name, value] : context.form) {
    if (!name.starts_with(kShortagePrefix)) continue;
    const std::size_t dash = name.rfind('-');
    const std::string id = name.substr(kShortagePrefix.size(), dash - kShortagePrefix.size());
    const store::Row* preventa = order(context, id);
    if (!preventa) continue;
    json::array& marks = own_marks(context, *preventa);
    const std::size_t n = std::strtoul(name.c_str() + dash + 1, nullptr, 10);
    // A line number past the end is ignored, so a card drawn for a longer order cannot write
    // outside the marks.
    if (n < marks.size()) marks[n].as_object()["faltante"] = value;
  }
}

// Splits a value such as "a1|2" into order and line, then flips that mark in the window's copy
// only. A value without a bar, an unknown order or a line out of range changes nothing.
void toggle_line(EventContext& context) {
  const std::string value = context.field("_valor");
  const std::size_t bar = value.find('|');
  const store::Row* preventa =
      bar == std::string::npos ? nullptr : order(context, value.substr(0, bar));
  if (!preventa) return;
  json::array& marks = own_marks(context, *preventa);
  const std::size_t n = std::strtoul(value.c_str() + bar + 1, nullptr, 10);
  if (n >= marks.size()) return;
  json::object& mark = marks[n].as_object();
  mark["preparado"] = !mark["preparado"].as_bool();
}

// Sends the marks of all the order's lines, edited or stored, with `controlado` telling the two
// buttons apart. An unknown order goes to the store with no marks, and the answer's error text
// replaces the previous one for control_block to show.
void mark_order(EventContext& context, bool controlado) {
  const std::string id = context.field("_valor");
  const store::Row* preventa = order(context, id);
  const json::array marks = preventa ? marks_of(context.window, *preventa) : json::array();
  context.window.values["error_control"] =
      shell::marcar_preparacion(context.store, id, marks, controlado).error;
}

}  // namespace

// A day without orders gives no section at all, heading and error banner included.
Html control_block(ScreenContext& context, const RouteDay& day) {
  if (day.orders.empty()) return {};
  std::vector<Html> cards;
  for (const store::Row& preventa : day.orders) cards.push_back(order_card(context, preventa));
  return element("section", {{"class", "control-pedidos no-imprimir"}},
                 {element("h2", {}, {text("Control por cliente")}),
                  error_banner(context.window.value("error_control")),
                  element("div", {{"class", "tarjetas"}}, std::move(cards))});
}

// Returns true when the event belongs to these cards and false when the caller should look at it
// further. Typed notes are kept for any "rutas." event, even one that then returns false, because
// the form may carry them.
bool handle_control_event(std::string_view event, EventContext& context) {
  if (!event.starts_with("rutas.")) return false;
  keep_typed(context);
  if (event == "rutas.linea")
    toggle_line(context);
  else if (event == "rutas.preparado" || event == "rutas.controlado")
    mark_order(context, event == "rutas.controlado");
  else
    return event == "rutas.faltante";
  return true;
}

}  // namespace quelvo::screens
