/*
 * Draws the customer part of the delivery form with one of three faces: the new-customer fields,
 * the chosen customer, or a search box with matches. customer_picker picks the face from the
 * working values alone and keeps no state of its own. The buttons send "entrega." events whose
 * handlers in delivery_events.cpp change creando, cliente_id or modalidad, and the next render
 * shows the face that follows from them.
 */
#include "screens/delivery/customer_picker.h"

#include "domain/comparison.h"
#include "domain/deliveries/customer_search.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

// The limit handed to the search; a customer beyond it is reached by typing more of the name.
constexpr std::size_t kShown = 6;
const store::FieldKey kTelefono{"telefono"};
const store::FieldKey kDomicilio{"domicilio"};

// The payment mode, then each of the other texts that is present, joined by " · ".
std::string customer_line(const store::Row& cliente, std::initializer_list<store::Value> more) {
  std::string line(domain::payment_mode_label(cliente[key::modalidad].str()));
  for (store::Value value : more)
    if (!value.str().empty()) line += " · " + std::string(value.str());
  return line;
}

Html note(std::string_view message) { return element("p", {{"class", "nota"}}, {text(message)}); }

Html found_customers(shell::ScreenContext& context, const DeliveryForm& form) {
  auto clientes = context.store.tables()["clientes"];
  const std::vector<store::Row> found = domain::search_customers(clientes, form.busqueda, kShown);
  // An empty result has two readings. If the search text comes to nothing in its comparison form,
  // nothing was filtered out and there are no customers yet; otherwise the name typed has no
  // match.
  if (found.empty())
    return note(domain::comparison_form(form.busqueda).empty()
                    ? "Aún no hay clientes. Registre uno nuevo."
                    : "No hay clientes con ese nombre.");
  std::vector<Html> buttons;
  for (const store::Row& cliente : found) {
    const std::string line = customer_line(cliente, {cliente[kTelefono]});
    buttons.push_back(choice_button({.label = cliente[key::nombre].str(),
                                     .sub_label = line,
                                     .event = "entrega.cliente",
                                     .value = domain::record_id(cliente)}));
  }
  return element("div", {{"class", "elecciones"}}, buttons);
}

// The search box sends "entrega.escribir", whose handler does nothing: the text is already kept by
// then, and drawing the view again is what refreshes the matches.
Html searching_face(shell::ScreenContext& context, const DeliveryForm& form) {
  return element(
      "div", {{"class", "selector-cliente"}},
      {field("Cliente", "busqueda",
             {.value = form.busqueda, .placeholder = "Nombre", .live_event = "entrega.escribir"},
             "Ingrese el nombre para buscarlo."),
       found_customers(context, form),
       event_button("Cliente nuevo", "entrega.nuevo_cliente", {}, "boton secundario")});
}

Html selected_face(shell::ScreenContext& context, const DeliveryForm& form) {
  // The kept id may have no row in the table. The card then shows just its heading and "Cambiar
  // cliente", which empties the id and leads back to the search.
  const store::Row* cliente = context.store.tables()["clientes"].get(form.cliente_id);
  std::vector<Html> parts = {element("h2", {}, {text("Cliente")})};
  if (cliente != nullptr) {
    parts.push_back(
        element("p", {{"class", "nombre-cliente"}}, {text((*cliente)[key::nombre].str())}));
    parts.push_back(
        element("p", {{"class", "nota"}},
                {text(customer_line(*cliente, {(*cliente)[kTelefono], (*cliente)[kDomicilio]}))}));
  }
  parts.push_back(
      event_button("Cambiar cliente", "entrega.cambiar_cliente", {}, "boton secundario"));
  return element("div", {{"class", "tarjeta cliente-elegido"}}, std::move(parts));
}

Html creating_face(const DeliveryForm& form) {
  // The value of each button has to be one that the "entrega.modalidad" handler accepts; with any
  // other the press would leave the earlier mode in place.
  const auto mode = [&](std::string_view value, std::string_view label, std::string_view sub) {
    return choice_button({.label = label,
                          .sub_label = sub,
                          .event = "entrega.modalidad",
                          .value = value,
                          .chosen = form.modalidad == value});
  };
  // The field names are also the keys of the working values. take_typed_fields copies the names
  // listed in kTypedFields, so a field renamed here alone would lose what is typed in it.
  return element(
      "div", {{"class", "tarjeta cliente-nuevo"}},
      {element("h2", {}, {text("Cliente nuevo")}),
       field("Nombre", "nombre", {.value = form.nombre}),
       field("Teléfono", "telefono", {.type = "tel", .value = form.telefono, .input_mode = "tel"},
             "Si no lo tiene, puede dejarlo vacío."),
       field("Domicilio de entrega", "domicilio", {.value = form.domicilio},
             "Opcional. Calle y número."),
       field("Referencia", "referencia", {.value = form.referencia},
             "Opcional. Piso, timbre o entre calles."),
       field("Observación", "observacion", {.value = form.observacion},
             "Opcional. Horario o una indicación del pedido."),
       element("h3", {}, {text("Modalidad de pago")}),
       element("div", {{"class", "elecciones"}},
               {mode("contrarreembolso", "Contrarreembolso", "Abona al recibir"),
                mode("cuenta_corriente", "Cuenta corriente", "Abona con posterioridad")}),
       event_button("Seleccionar un cliente existente", "entrega.existente", {},
                    "boton secundario")});
}

}  // namespace

Html customer_picker(shell::ScreenContext& context, const DeliveryForm& form) {
  // An open new-customer form wins over a chosen id, the same precedence that delivery_arguments
  // and check_customer follow. Testing the id first could show one customer while another is
  // saved.
  if (form.creando) return creating_face(form);
  if (!form.cliente_id.empty()) return selected_face(context, form);
  return searching_face(context, form);
}

}  // namespace quelvo::screens
