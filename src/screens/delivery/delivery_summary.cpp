/*
 * Builds the confirmation card from a form and its figures, without reading the store or changing
 * anything. The form is first turned into caption and value rows, the rows become a definition
 * list, and the list sits above a form that either confirms the delivery or goes back to checking
 * it.
 */
#include "screens/delivery/delivery_summary.h"

#include <utility>
#include <vector>

#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/money.h"
#include "domain/text.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

using Rows = std::vector<std::pair<std::string_view, std::string>>;

Rows summary_rows(const DeliveryForm& form, const DeliveryFigures& figures,
                  const std::string& customer_name) {
  using domain::format_money;
  // The captions are held as views, so they must be literals or other text that outlives the rows.
  Rows rows = {{"Cliente", customer_name},
               {"Descripción", std::string(domain::trim(form.descripcion))},
               {"Fecha", domain::display_date(form.fecha)}};
  // A zero discount gets no row, so the list goes straight to the total.
  if (figures.discount != 0) rows.emplace_back("Descuento", format_money(figures.discount));
  rows.emplace_back("Total", format_money(figures.total));
  rows.emplace_back("Estado", std::string(domain::payment_state_label(form.estado)));
  rows.emplace_back("Cobrado", format_money(figures.collected_by_state));
  // Only this state shows what is missing. With a total of 10000 and 4000 collected, 6000 goes to
  // format_money.
  if (form.estado == "falta_diferencia")
    rows.emplace_back("Falta", format_money(figures.total - figures.collected_by_state));
  return rows;
}

Html summary_list(const Rows& rows) {
  std::vector<Html> items;
  for (const auto& [caption, value] : rows)
    items.push_back(
        element("div", {{"class", "fila"}},
                {element("dt", {}, {text(caption)}), element("dd", {}, {text(value)})}));
  return element("dl", {{"class", "resumen"}}, std::move(items));
}

}  // namespace

// An error left in the form appears just above the confirm button, so a failed save can be
// explained on this same step.
Html delivery_summary(const DeliveryForm& form, const DeliveryFigures& figures,
                      const std::string& customer_name) {
  return element(
      "div", {{"class", "tarjeta"}},
      {summary_list(summary_rows(form, figures, customer_name)),
       element("p", {{"class", "nota"}},
               {text("Al guardar no se puede modificar. El importe cobrado se distribuye entre "
                     "las 4 cuentas.")}),
       event_form(
           "entrega.confirmar",
           {error_banner(form.error),
            element("button", {{"type", "submit"}, {"class", "boton principal"}},
                    {element("span", {{"class", "si-libre"}}, {text("Confirmar y guardar")}),
                     element("span", {{"class", "si-ocupado"}}, {text("Guardando…")})}),
            event_button("Volver a revisar", "entrega.revisar_otra_vez", {}, "boton secundario")},
           "formulario confirmar")});
}

}  // namespace quelvo::screens
