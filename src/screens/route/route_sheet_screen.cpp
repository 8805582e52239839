/*
 * Draws the route page for one day and passes its events on. Render reads the day's orders and
 * loose deliveries once and gives that same value to the control cards, the preparation list and
 * the stops, so the three blocks describe the same records. The chosen day lives in the window
 * values, where both render and the event handling look it up. A day change is dealt with here;
 * other events are offered to the publication handler first and to the control handler after it.
 */
#include "screens/route/route_sheet_screen.h"

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/orders/preparation_list.h"
#include "domain/quantity_text.h"
#include "domain/record_keys.h"
#include "screens/record_fields.h"
#include "screens/route/control_cards.h"
#include "screens/route/route_publication.h"
#include "screens/route/stop_groups.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

// The fallback is worked out on each call and never stored, so a window with no chosen day moves
// on to the new date after midnight, and emptying the date field brings back today.
std::string chosen_day(ScreenContext& context) {
  const std::string day = context.window.value("dia");
  return day.empty() ? domain::today(context.store.now()) : day;
}

Html preparation_block(const RouteDay& day) {
  std::vector<Html> rows;
  for (const domain::PreparationItem& item : domain::preparation_list(day.orders, day.loose))
    rows.push_back(
        element("li", {{"class", "fila"}},
                {element("span", {}, {text(item.nombre)}),
                 element("strong", {}, {text(domain::spanish_quantity(item.cantidad))})}));
  // The emptiness test is evaluated before the chosen branch, so `rows` is moved from only after
  // it has been read.
  return element("section", {{"class", "armado"}},
                 {element("h2", {}, {text("Armado de depósito")}),
                  rows.empty() ? element("p", {{"class", "vacio"}},
                                         {text("Ese día no hay productos para preparar.")})
                               : element("ul", {{"class", "lista"}}, std::move(rows))});
}

Html stop_entry(const StopEntry& entry) {
  std::vector<Html> parts = {element(
      "strong", {}, {text(entry.cliente ? (*entry.cliente)[key::nombre].str() : "Cliente")})};
  // The landmark is optional: with "portón verde" and the text "2 pan" the line ends in " · portón
  // verde · 2 pan", without it in " · 2 pan".
  std::string rest;
  if (entry.cliente) {
    const std::string_view referencia = (*entry.cliente)[field_key::referencia].str();
    if (!referencia.empty()) rest += " · " + std::string(referencia);
  }
  rest += " · " + entry.texto;
  parts.push_back(text(rest));
  // A loose delivery carries no order id and is already recorded, so it gets no button to register
  // one.
  if (!entry.preventa_id.empty())
    parts.push_back(route_button("Registrar entrega",
                                 "/entrega/nueva?preventa=" + entry.preventa_id,
                                 "boton secundario no-imprimir"));
  return element("li", {{"class", "parada"}}, std::move(parts));
}

// The map search for the group's first customer; a group whose customer is unknown has no door to
// look for, so it has no link.
std::string group_map_link(const StopGroup& group) {
  // Calling front() needs at least one entry. stop_groups keeps to that by adding an entry in the
  // same step that creates a group.
  const store::Row* cliente = group.entries.front().cliente;
  return cliente ? domain::map_link(cliente->to_object()) : std::string();
}

Html stop_card(const StopGroup& group) {
  std::vector<Html> entries;
  for (const StopEntry& entry : group.entries) entries.push_back(stop_entry(entry));
  std::vector<Html> parts = {element("h3", {}, {text(group.domicilio)}),
                             element("ul", {{"class", "paradas"}}, std::move(entries))};
  if (const std::string link = group_map_link(group); !link.empty())
    parts.push_back(element("a",
                            {{"href", link},
                             {"target", "_blank"},
                             {"rel", "noopener noreferrer"},
                             {"class", "enlace-mapa no-imprimir"}},
                            {text("Abrir en el mapa")}));
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

Html stops_block(ScreenContext& context, const RouteDay& day) {
  std::vector<Html> cards;
  // The entries borrow their customer pointers from the lookup made in stop_groups, so the cards
  // are built at once and keep only the finished Html.
  for (const StopGroup& group : stop_groups(context.store, day)) cards.push_back(stop_card(group));
  return element("section", {{"class", "recorrido"}},
                 {element("h2", {}, {text("Recorrido")}),
                  cards.empty() ? element("p", {{"class", "vacio"}},
                                          {text("Ese día no hay domicilios para recorrer.")})
                                : element("div", {{"class", "tarjetas"}}, std::move(cards))});
}

}  // namespace

Html RouteSheetScreen::render(ScreenContext& context) {
  const std::string day = chosen_day(context);
  const RouteDay route = route_day(context.store, day);
  return shell::page_frame(
      context, {.title = "Hoja de ruta", .detail = domain::display_date(day)},
      join(
          {publication_banners(context.window),
           element(
               "div", {{"class", "fila-acciones no-imprimir"}},
               {event_button("Enviar al celular", "rutas.enviar", {}, "boton principal"),
                element("button",
                        {{"type", "button"}, {"class", "boton secundario"}, {"data-imprimir", ""}},
                        {text("Imprimir")})}),
           element("div", {{"class", "no-imprimir"}},
                   {field("Día", "dia", {.type = "date", .value = day, .live_event = "rutas.dia"}),
                    element("p", {{"class", "nota"}}, {text("Entran los pedidos ya aceptados.")})}),
           control_block(context, route), preparation_block(route), stops_block(context, route)}));
}

// The publication handler returns true only for its own event, so the control handler sees just
// what nobody took before it. Its result is dropped: an unknown event changes nothing here. The
// day goes through chosen_day as in render, so sending without a chosen day sends today's route.
void RouteSheetScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "rutas.dia")
    context.window.values["dia"] = context.field("dia");
  else if (!handle_publication_event(event, context, chosen_day(context)))
    handle_control_event(event, context);
}

}  // namespace quelvo::screens
