/*
 * Draws the editable steps of the delivery form from the working values and the figures made from
 * them. delivery_form_view puts the shared fields first and ends with the payment buttons or, in
 * the "falta" step, with the amount collected. Nothing is changed here: controls send events to
 * delivery_events.cpp, and the next view shows the outcome. Control names match the keys kept by
 * take_typed_fields, except "producto", which the product handler reads directly.
 */
#include "screens/delivery/delivery_form_view.h"

#include "domain/catalog_labels.h"
#include "domain/money.h"
#include "screens/delivery/customer_picker.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/event_values.h"

namespace quelvo::screens {

using namespace ui;

namespace {

// Sent while typing so that the amounts and help texts are drawn again; its handler does nothing,
// since the typed fields are kept before it runs.
constexpr std::string_view kLive = "entrega.escribir";

struct ResultChoice {
  std::string_view value, label, sub_label;
};
// The codes are compared elsewhere as plain text: "completa" is the default set by
// start_form_once, and "no_realizada" changes the payment buttons. A code missing from
// domain::kDeliveryResults would be ignored when pressed.
constexpr ResultChoice kResults[] = {
    {"completa", "Completa", "Se entregó todo"},
    {"parcial", "Parcial", "Faltó una parte"},
    {"devolucion", "Devolución", "Volvió mercadería"},
    {"no_realizada", "No se realizó", "No se dejó el pedido"},
};

Html heading(std::string_view title) { return element("h2", {}, {text(title)}); }

Html product_selector(shell::ScreenContext& context) {
  // The first option has an empty value, which chosen_product reads as no choice.
  std::vector<SelectOption> options = {{"", "Sin producto de la lista"}};
  const boost::json::object catalogo = context.store.document_object("catalogo");
  if (const auto* precios = catalogo.if_contains("precios"); precios && precios->is_array()) {
    std::size_t position = 0;
    for (const boost::json::value& product : precios->get_array()) {
      if (product.is_object())
        options.push_back({std::to_string(position), domain::product_label(product.get_object())});
      // Counts entries that are not objects as well, because chosen_product indexes the full
      // array. If entry 1 is skipped, the product after it is still offered as 2; counting just
      // the options shown would select the wrong one.
      ++position;
    }
  }
  // The list still has the focus when the answer arrives, and the page leaves the value of the
  // focused control alone; this swap lets the answer put the list back on its first option.
  return element(
      "div", {{"hx-swap", "morph:{morphStyle:'innerHTML',ignoreActiveValue:false}"}},
      {select_field(
          "Producto", "producto", options,
          {.live_event = "entrega.producto",
           .help = "Si está en la lista, completa la descripción y el monto. Puede cambiarlos."})});
}

Html amount_field(const FormViewInput& in) {
  // Shows the amount as it was understood, so a misread comma or point is noticed before saving;
  // text that cannot be read brings the example back.
  const std::string help = in.figures.amount
                               ? "Equivale a " + domain::format_money(*in.figures.amount)
                               : "Ejemplo: 4500 o 4500,50";
  return field(
      "Monto antes del descuento", "monto",
      {.value = in.form.monto, .placeholder = "0,00", .input_mode = "decimal", .live_event = kLive},
      help);
}

Html discount_fields(const FormViewInput& in) {
  std::vector<Html> parts = {select_field(
      "Tipo de descuento", "descuento_tipo",
      {{"", "Sin descuento"}, {"porcentaje", "Porcentaje"}, {"importe", "Importe fijo"}},
      {.selected = in.form.descuento_tipo, .live_event = kLive})};
  // The value field waits until a type is chosen. The selector is live, so choosing one draws the
  // form again with it.
  if (in.form.descuento_tipo.empty()) return join(std::move(parts));
  // A discount that fails its check is worked out as none, and then no resulting total is shown.
  const std::string help =
      in.figures.discount != 0 ? "Queda " + domain::format_money(in.figures.total) : "";
  parts.push_back(field(
      in.form.descuento_tipo == "porcentaje" ? "Porcentaje" : "Importe del descuento",
      "descuento_valor",
      {.value = in.form.descuento_valor, .input_mode = "decimal", .live_event = kLive}, help));
  return join(std::move(parts));
}

Html result_fields(const DeliveryForm& form) {
  std::vector<Html> buttons;
  for (const ResultChoice& r : kResults)
    buttons.push_back(choice_button({.label = r.label,
                                     .sub_label = r.sub_label,
                                     .event = "entrega.resultado",
                                     .value = r.value,
                                     .chosen = form.resultado == r.value}));
  std::vector<Html> parts = {heading("Resultado de la entrega"),
                             element("div", {{"class", "elecciones"}}, buttons)};
  // The reason is offered for any result but a complete one. The form's own checks insist on it
  // just for "Guardar sin cobro"; for the others it may stay empty here.
  if (form.resultado != "completa")
    parts.push_back(field(
        "Motivo", "motivo",
        {.value = form.motivo, .placeholder = "Qué faltó, qué volvió o por qué no se entregó"}));
  return join(std::move(parts));
}

Html payment_buttons(const DeliveryForm& form) {
  const auto button = [](std::string_view label, std::string_view sub, std::string_view event,
                         std::string_view value, std::string_view tone) {
    return choice_button(
        {.label = label, .sub_label = sub, .event = event, .value = value, .tone = tone});
  };
  std::vector<Html> buttons;
  // A delivery that was not made has nothing to collect, so the three payment states give way to
  // one button. It carries no value, because save_without_payment sets the state itself.
  if (form.resultado == "no_realizada") {
    buttons.push_back(
        button("Guardar sin cobro", "No se dejó mercadería", "entrega.sin_cobro", {}, "peligro"));
  } else {
    // These values have to be known to domain::kPaymentStates, or pay drops the press.
    buttons.push_back(button("Pagado", "Se cobró el total", "entrega.pago", "pagado", "principal"));
    buttons.push_back(button("Falta diferencia", "Se cobró una parte", "entrega.pago",
                             "falta_diferencia", "atencion"));
    buttons.push_back(button("No abonó", "No se cobró", "entrega.pago", "no_abono", "peligro"));
  }
  return heading("Estado del pago") + element("div", {{"class", "elecciones"}}, buttons);
}

Html collected_fields(const FormViewInput& in) {
  const std::optional<std::int64_t> collected = in.figures.collected;
  // The same open range as check_collected, so the help and the check agree. With a total of
  // 450000 cents and 200000 collected, the help shows the remaining 250000.
  const bool between = collected && *collected > 0 && *collected < in.figures.total;
  const std::string help = between ? "Falta " + domain::format_money(in.figures.total - *collected)
                                   : "Tiene que ser mayor a cero y menor que el total.";
  // The button is a plain submit without an event of its own; it sends the form's, which in this
  // step is "entrega.revisar".
  return field("Importe cobrado", "cobrado",
               {.value = in.form.cobrado,
                .placeholder = "0,00",
                .input_mode = "decimal",
                .autofocus = in.focus_collected,
                .live_event = kLive},
               help) +
         error_banner(in.form.error) +
         element("button", {{"type", "submit"}, {"class", "boton principal"}},
                 {text("Revisar y guardar")});
}

}  // namespace

Html delivery_form_view(shell::ScreenContext& context, const FormViewInput& in) {
  // Chooses both the end of the form and the event the form itself submits. Outside "falta" that
  // is the live event, so pressing Enter in a field redraws the form and does not move it on.
  const bool falta = in.form.paso == "falta";
  std::vector<Html> parts = {
      field("Fecha de la entrega", "fecha", {.type = "date", .value = in.form.fecha}),
      customer_picker(context, in.form),
      product_selector(context),
      field("Descripción", "descripcion", {.value = in.form.descripcion},
            "Detalle de lo entregado. Por ejemplo: 2 milanesas y papas."),
      amount_field(in),
      discount_fields(in),
  };
  if (in.order_not_accepted)
    parts.push_back(element("p", {{"class", "aviso aviso-atencion"}},
                            {text("La oficina todavía no aceptó este pedido. No se puede registrar "
                                  "la entrega hasta que lo acepte.")}));
  // Drawn ahead of the payment part because the chosen result decides which buttons appear there.
  parts.push_back(result_fields(in.form));
  if (falta) {
    // The message is drawn inside collected_fields, between the amount and its button, so it is
    // not added here; the other branch puts it above the payment buttons.
    parts.push_back(collected_fields(in));
  } else {
    parts.push_back(error_banner(in.form.error));
    parts.push_back(payment_buttons(in.form));
  }
  // Not an event_form: that one drops a request while another of the form runs, and here a button
  // pressed right after typing must not be lost to the amount's live update.
  return element("form",
                 {{"class", "formulario entrega"},
                  {"hx-post", "/_/evento"},
                  {"hx-vals", event_values(falta ? "entrega.revisar" : kLive, {})}},
                 {join(std::move(parts))});
}

}  // namespace quelvo::screens
