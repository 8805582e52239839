// Step `confirmar`: the order as it will be saved, with the day, the voucher asked, the seller, the
// discount and the remarks.
#include "domain/money.h"
#include "domain/orders/order_message.h"
#include "domain/orders/quantities.h"
#include "domain/reports/commission.h"
#include "screens/orders/order_controls.h"
#include "screens/orders/order_seller.h"
#include "screens/orders/order_steps.h"
#include "screens/orders/order_values.h"
#include "ui/controls.h"

namespace quelvo::screens::orders {

using namespace ui;

namespace {

// Posted by the controls whose change alters this step: voucher, seller, discount type and
// discount value. The day and the remarks do not post it themselves; they travel with the form's
// next request.
constexpr std::string_view kLive = "preventa.escribir";

Html customer_card(const OrderView& view) {
  const CustomerText cliente = order_customer(view);
  return element("article", {{"class", "tarjeta"}},
                 {element("strong", {}, {text(cliente.nombre)}),
                  element("p", {}, {text(customer_details(cliente))})});
}

// Lines come from the draft already built for the view, not from the raw form values, so quantity
// and amount are those of the order as worked out.
Html order_lines(const OrderView& view) {
  std::vector<Html> items;
  for (const DraftLine& line : view.draft.lineas)
    items.push_back(element(
        "li", {},
        {element("span", {}, {text(line.detalle + " x" + domain::quantity_shown(line.cantidad))}),
         element("span", {}, {text(domain::format_money(line_amount(line)))})}));
  return element("ul", {{"class", "lineas"}}, std::move(items));
}

Html voucher_choices(const OrderView& view) {
  // The third argument is the fallback, which makes "remito" the choice shown before the person
  // picks one. A value outside the table below would leave every radio unchecked.
  const std::string asked = text_value(view.values, value::comprobante, "remito");
  struct Voucher {
    std::string_view value, caption, small;
  };
  constexpr Voucher kVouchers[] = {{"remito", "Remito", "No es factura oficial"},
                                   {"factura", "Factura", "La emite la oficina"},
                                   {"presupuesto", "Presupuesto", "No es factura oficial"}};
  std::vector<Html> parts = {element("legend", {}, {text("Comprobante que pide")})};
  for (const Voucher& voucher : kVouchers)
    parts.push_back(choice(voucher.caption, voucher.small, value::comprobante, voucher.value,
                           asked == voucher.value, kLive));
  return element("fieldset", {{"class", "opciones"}}, std::move(parts));
}

std::string percentage_text(double percentage) { return domain::quantity_text(percentage); }

std::string string_of(const json::object& object, std::string_view name) {
  const json::value* found = object.if_contains(name);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

// Without a list of sellers there is no field at all. Otherwise the signed-in user is the fallback
// choice, order_seller resolves it against the list, and the resolved id and name are used to look
// up the commission in the catalogue for the help text.
Html seller_field(const OrderView& view) {
  if (view.vendedores.empty()) return {};
  const access::SignedInUser& user = view.context.store.user();
  const std::string chosen = text_value(view.values, value::vendedor, user.usuario_id);
  const OrderSeller seller = order_seller(view.vendedores, chosen, user);
  const double percentage = domain::seller_commission_percentage(
      view.context.store.document("catalogo"), seller.id, seller.nombre);
  std::vector<Option> options = {{"", "Elija el vendedor"}};
  for (const json::value& entry : view.vendedores) {
    // Entries that are not objects are passed over, so one malformed entry does not cost the whole
    // list.
    if (!entry.is_object()) continue;
    const json::object& vendedor = entry.get_object();
    std::string shown = string_of(vendedor, "nombre");
    const json::value* comision = vendedor.if_contains("comision");
    // The percentage joins the caption only when it is a number above zero: a seller with 5 reads
    // "name · 5 %", one with 0 or no number shows the name alone.
    if (comision && comision->is_number() && comision->to_number<double>() > 0)
      shown += " · " + percentage_text(comision->to_number<double>()) + " %";
    options.push_back({string_of(vendedor, "id"), shown});
  }
  // A seller who is not in the list selects the empty value, which is the "Elija el vendedor"
  // option, so the selector does not present somebody nobody chose. The help text depends on the
  // catalogue's percentage, whereas the captions above use the one in each entry.
  return select_field("Vendedor", value::vendedor, options, seller.listed ? seller.id : "", kLive,
                      percentage > 0
                          ? "Comisión " + percentage_text(percentage) + " % sobre lo cobrado"
                          : "La oficina todavía no cargó el porcentaje.");
}

// The value field exists only once a type is chosen. Choosing one posts the live event, and the
// render that answers it adds the field, captioned as a percentage for "porcentaje" and as an
// amount for any other type.
Html discount_fields(const OrderView& view) {
  const std::string tipo = text_value(view.values, value::descuento_tipo);
  Html fields = select_field(
      "Tipo de descuento", value::descuento_tipo,
      {{"", "Sin descuento"}, {"porcentaje", "Porcentaje"}, {"importe", "Importe fijo"}}, tipo,
      kLive);
  if (tipo.empty()) return fields;
  return fields + field(tipo == "porcentaje" ? "Porcentaje" : "Importe del descuento",
                        value::descuento_valor,
                        {.value = text_value(view.values, value::descuento_valor),
                         .input_mode = "decimal",
                         .live_event = kLive});
}

// Both figures are read from the draft's discount result and nothing is recalculated here, so the
// note agrees with the draft. A discount of zero leaves just the total.
Html total_note(const OrderView& view) {
  std::string note = "Total " + domain::format_money(view.draft.descuento.total);
  if (view.draft.descuento.descuento > 0)
    note += " · Descuento " + domain::format_money(view.draft.descuento.descuento);
  return element("p", {{"class", "nota total"}}, {text(note)});
}

}  // namespace

// Everything sits in one form, so "Guardar" posts the day, voucher, seller, discount and remarks
// together as preventa.guardar. Today is both the fallback day and the earliest the date control
// offers. The error is placed right above the submit button, after the total.
Html confirmation_step(const OrderView& view) {
  return event_form(
      "preventa.guardar",
      {join({event_button("Modificar productos", "preventa.modificar_productos", {},
                          "boton secundario"),
             customer_card(view), order_lines(view),
             date_field("Fecha de entrega", value::fecha,
                        text_value(view.values, value::fecha, view.today), view.today),
             voucher_choices(view), seller_field(view), discount_fields(view),
             text_area_field("Observaciones", value::observaciones,
                             text_value(view.values, value::observaciones),
                             "Horario, faltante, aclaración", 2),
             total_note(view), form_error(view), submit_button("Guardar", "Guardando…")})});
}

}  // namespace quelvo::screens::orders
