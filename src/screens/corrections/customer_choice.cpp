/*
 * Draws the customer part of a form in one of two states and changes nothing itself. With a stored
 * customer chosen it shows the name and a button to change it; otherwise it shows a search box and
 * the matches as buttons. The caller holds the choice and the typed search, and answers the
 * events, whose names start with its prefix.
 */
#include "screens/corrections/customer_choice.h"

#include "domain/deliveries/customer_search.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/record_fields.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

constexpr std::size_t kShown = 6;

// A prefix of "correcciones" and the name "cliente" give "correcciones.cliente".
std::string event(const CustomerChoice& choice, std::string_view name) {
  return std::string(choice.prefix) + "." + std::string(name);
}

}  // namespace

Html customer_choice(shell::ScreenContext& context, const CustomerChoice& choice) {
  auto clientes = context.store.tables()["clientes"];
  // An id the table doesn't hold falls through to the search, just as an empty one does, so a
  // customer can be picked again.
  if (const store::Row* cliente =
          choice.chosen_id.empty() ? nullptr : clientes.get(choice.chosen_id))
    return element("div", {{"class", "campo cliente-elegido"}},
                   {element("span", {{"class", "etiqueta"}}, {text("Cliente")}),
                    element("strong", {}, {text((*cliente)[key::nombre].str())}),
                    event_button("Cambiar cliente", event(choice, "cambiar_cliente"), {},
                                 "boton secundario")});
  std::vector<Html> found;
  for (const store::Row& cliente : domain::search_customers(clientes, choice.search, kShown))
    found.push_back(choice_button({.label = cliente[key::nombre].str(),
                                   .sub_label = cliente[field_key::telefono].str(),
                                   .event = event(choice, "cliente"),
                                   .value = domain::record_id(cliente)}));
  return element(
      "div", {{"class", "selector-cliente"}},
      {field("Cliente", "buscar_cliente",
             {.value = choice.search,
              .placeholder = "Nombre o teléfono",
              .live_event = event(choice, "buscar_cliente")},
             "Escriba para buscarlo y elíjalo."),
       found.empty() ? element("p", {{"class", "nota"}}, {text("No hay clientes con ese nombre.")})
                     : element("div", {{"class", "elecciones"}}, std::move(found))});
}

}  // namespace quelvo::screens
