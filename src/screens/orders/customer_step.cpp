// Step `cliente`: find a customer, or open the card of a new one.
#include <algorithm>

#include "domain/record_keys.h"
#include "screens/common/shown_rows.h"
#include "screens/orders/order_controls.h"
#include "screens/orders/order_customers.h"
#include "screens/orders/order_steps.h"
#include "screens/orders/order_values.h"
#include "ui/controls.h"
#include "ui/row_button.h"

namespace quelvo::screens::orders {

using namespace ui;

namespace {

// Sent by the search field and the payment choices, and also by the form itself on Enter while no
// new customer is being entered.
constexpr std::string_view kLive = "preventa.escribir";
// The search changes its own field and the customers found, and nothing else: its answer can be
// the picker alone.
constexpr std::string_view kPicker = "selector-clientes";

// Has no live event, so typing here sends nothing by itself. The text travels with the form's next
// request and is filled back in from the view's values.
Html text_field(const OrderView& view, std::string_view caption, std::string_view name,
                std::string_view input_mode = {}) {
  return field(caption, name, {.value = text_value(view.values, name), .input_mode = input_mode});
}

// The first choice is checked for anything other than "cuenta_corriente", so exactly one radio is
// marked even when the stored value is unknown.
Html payment_choices(const OrderView& view) {
  const std::string modalidad = text_value(view.values, value::nuevo_modalidad, "contrarreembolso");
  return element(
      "fieldset", {{"class", "opciones"}},
      {element("legend", {}, {text("Cómo abona")}),
       choice("Al recibir", "Es la forma habitual", value::nuevo_modalidad, "contrarreembolso",
              modalidad != "cuenta_corriente", kLive),
       choice("Cuenta corriente", "Solo si la oficina lo autoriza", value::nuevo_modalidad,
              "cuenta_corriente", modalidad == "cuenta_corriente", kLive)});
}

// The submit button has no event of its own: it relies on customer_step giving the surrounding
// form preventa.continuar_cliente while this card is open. This card is also the only place in the
// step where the form's error is drawn.
Html new_customer_card(const OrderView& view) {
  return element(
      "article", {{"class", "tarjeta"}},
      {text_field(view, "Nombre", value::nuevo_nombre),
       text_field(view, "Teléfono", value::nuevo_telefono, "tel"),
       text_field(view, "Domicilio", value::nuevo_domicilio),
       text_field(view, "Localidad", value::nuevo_localidad), payment_choices(view),
       form_error(view),
       element("button", {{"type", "submit"}, {"class", "boton principal"}}, {text("Continuar")})});
}

// The row's key goes along as the event's value, so customers with the same name stay distinct.
// "Sin domicilio" stands in only when phone, address and town are all empty.
Html customer_row(const store::Row& cliente) {
  const std::string details = customer_details(cliente);
  return element(
      "li", {},
      {row_button(
          {element("span", {{"class", "fila-texto"}},
                   {element("strong", {}, {text(cliente[domain::key::nombre].str())}),
                    element("small", {}, {text(details.empty() ? "Sin domicilio" : details)})}),
           element("span", {{"class", "marca-fila"}, {"aria-hidden", "true"}}, {text("›")})},
          "preventa.elegir_cliente", cliente.key(), "fila")});
}

Html customer_list(const OrderView& view) {
  const std::vector<store::Row> found = customers_found(
      view.context.store.customers_by_name(), text_value(view.values, value::busqueda_cliente));
  if (found.empty())
    return element("p", {{"class", "nota"}}, {text("No hay clientes con esa búsqueda.")});
  // The smaller of the two counts bounds the loop below. With 120 found and 50 allowed, 50 rows
  // are drawn and more_rows receives 50 and 120; with 30 found, all 30 are drawn and no index
  // passes the end.
  const std::size_t shown = std::min(found.size(), shown_rows(view.context, kCustomerList));
  std::vector<Html> rows;
  for (std::size_t at = 0; at < shown; ++at) rows.push_back(customer_row(found[at]));
  return element("ul", {{"class", "filas"}}, std::move(rows)) +
         more_rows(kCustomerList, shown, found.size());
}

}  // namespace

// One form holds the search, the card and the list, and its submit event depends on whether a new
// customer is being entered. While the card is open, Enter in the search field therefore submits
// the card as well. All of it sits inside the element with the picker's id, because the search's
// answer replaces that part and must bring the card and the list along.
Html customer_step(const OrderView& view) {
  const bool creating = creating_customer(view.values);
  return live_form(
      creating ? "preventa.continuar_cliente" : kLive,
      {element("div", {{"id", std::string(kPicker)}},
               {field("Buscar cliente", value::busqueda_cliente,
                      {.value = text_value(view.values, value::busqueda_cliente),
                       .placeholder = "Nombre, teléfono o domicilio",
                       .live_event = kLive,
                       .live_part = kPicker}),
                event_button("Nuevo cliente", "preventa.nuevo_cliente", {}, "boton secundario"),
                creating ? new_customer_card(view) : Html(), customer_list(view)})});
}

// Shared by the steps of the order form. A flag of "1" in error_en_lista keeps the message out of
// this banner.
Html form_error(const OrderView& view) {
  if (text_value(view.values, value::error_en_lista) == "1") return {};
  return error_banner(text_value(view.values, value::error));
}

}  // namespace quelvo::screens::orders
