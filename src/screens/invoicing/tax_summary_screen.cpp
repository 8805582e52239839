/*
 * Draws the tax page for a span of days and answers its events. Rendering settles the two ends of
 * the span, hands them to the sales summary and to the purchase totals, and turns both results
 * into figures, cards and rows. Event handling computes nothing: it writes the ends into the
 * window's values, and the next render reads them back. The ends live under the keys `desde` and
 * `hasta`, which are also the names of the date fields and of the route's query values.
 */
#include "screens/invoicing/tax_summary_screen.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/money.h"
#include "domain/money/purchase_vat_totals.h"
#include "invoicing/tax_summary.h"
#include "invoicing/voucher_numbers.h"
#include "screens/common/shown_rows.h"
#include "shell/actions/invoicing_documents.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

struct Period {
  std::string from, to;
};

// The window's choice, else the route's `desde` and `hasta` when they are days, else this month.
Period period_of(shell::ScreenContext& context) {
  const std::string today = domain::today(context.store.now());
  const auto bound = [&](std::string_view name, std::string fallback) {
    if (context.window.values.contains(name)) return context.window.value(name);
    const std::string routed = context.route.query_value(name);
    return domain::is_day_text(routed) ? routed : fallback;
  };
  // With nothing chosen and nothing usable in the route, a page opened on 2031-05-17 covers
  // 2031-05-01 to 2031-05-17.
  return {bound("desde", domain::first_of_month(today)), bound("hasta", today)};
}

Html figure(std::string_view label, std::int64_t cents) {
  return element("div", {{"class", "cifra"}},
                 {element("span", {{"class", "cifra-titulo"}}, {text(label)}),
                  element("strong", {}, {text(domain::format_money(cents))})});
}

Html card(std::string_view title, std::string_view amount, std::string_view under) {
  return element(
      "article", {{"class", "tarjeta"}},
      {element("h3", {}, {text(title)}), element("p", {{"class", "importe"}}, {text(amount)}),
       element("p", {{"class", "nota"}}, {text(under)})});
}

// Only exactly 1 takes the singular, so zero reads "0 facturas".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Ties three steps together: `shown_rows` reads how many rows to ask for under this name, and
// `more_rows` draws the control that raises it. Both calls must pass the same name.
constexpr std::string_view kList = "impuestos";

// `fallback_point` is the issuer's point of sale, used for a row that carries none of its own
// (`punto` of 0 or less).
Html sales_rows(const invoicing::SalesSummary& summary, std::int64_t fallback_point) {
  if (summary.filas.empty())
    return element("p", {{"class", "nota"}},
                   {text("En este período no hay Factura A, Factura B ni notas de crédito.")});
  std::vector<Html> rows;
  rows.reserve(summary.filas.size());
  for (const invoicing::SalesRow& row : summary.filas) {
    std::string under = domain::display_date(row.fecha);
    // A row without a customer name skips the separator too, so no empty slot stays between the
    // date and the net amount.
    if (!row.razon.empty()) under += " · " + row.razon;
    under +=
        " · Neto " + domain::format_money(row.neto) + " · IVA " + domain::format_money(row.iva);
    rows.push_back(element(
        "button",
        {{"type", "button"}, {"class", "fila-lista"}, {"data-ruta", "/facturas/" + row.id}},
        {element("span", {{"class", "fila-texto"}},
                 {element("strong", {},
                          {text(row.titulo + " " +
                                invoicing::fiscal_number_text(
                                    row.numero, row.punto > 0 ? row.punto : fallback_point))}),
                  element("span", {{"class", "nota"}}, {text(under)})}),
         element("span", {{"class", "pildora"}}, {text(domain::format_money(row.total))})}));
  }
  // The rows drawn and the summary's own count go in together; the first can be smaller, because
  // the summary was asked for a limited number of rows.
  return element("div", {{"class", "lista"}}, std::move(rows)) +
         more_rows(kList, summary.filas.size(), summary.count);
}

}  // namespace

Html TaxSummaryScreen::render(shell::ScreenContext& context) {
  const Period period = period_of(context);
  // Sales and purchases take the same two ends, so the figures at the top and the purchase cards
  // speak of one period.
  const invoicing::SalesSummary summary = invoicing::sales_summary(
      context.store.tables()["comprobantes"], period.from, period.to, shown_rows(context, kList));
  const domain::PurchaseVatTotals purchases =
      domain::purchase_vat_totals(context.store.tables()["compras"], period.from, period.to);
  std::vector<Html> rate_cards;
  // One card for each rate in the summary. A rate with an empty label is titled "IVA sin
  // alícuota", so its title still tells what it is.
  for (const invoicing::RateTotal& rate : summary.alicuotas)
    rate_cards.push_back(card("IVA " + (rate.etiqueta.empty() ? "sin alícuota" : rate.etiqueta),
                              domain::format_money(rate.iva),
                              "Neto " + domain::format_money(rate.neto)));
  return shell::page_frame(
      context,
      {.title = "Impuestos",
       .detail = "IVA de ventas y de compras pagadas. El presupuesto y el remito no entran.",
       .back_event = "impuestos.volver"},
      join({element("div", {{"class", "acciones"}},
                    {event_button("Hoy", "impuestos.hoy", {}, "boton secundario"),
                     event_button("Este mes", "impuestos.mes", {}, "boton secundario"),
                     event_button("Todo", "impuestos.todo", {}, "boton secundario")}),
            element(
                "div", {{"class", "fila-campos"}},
                {field("Desde", "desde",
                       {.type = "date", .value = period.from, .live_event = "impuestos.periodo"}),
                 field("Hasta", "hasta",
                       {.type = "date", .value = period.to, .live_event = "impuestos.periodo"})}),
            element("div", {{"class", "cifras"}},
                    {figure("NETO", summary.neto), figure("IVA", summary.iva),
                     figure("TOTAL", summary.total)}),
            element("p", {{"class", "nota"}},
                    {text("La nota de crédito resta. Hay " +
                          counted(summary.facturas, "factura", "facturas") + " y " +
                          counted(summary.notas, "nota", "notas") +
                          ". Hasta que ARCA devuelva el CAE, este listado es para el contador y no "
                          "reemplaza el libro oficial.")}),
            element(
                "a",
                {{"class", "boton secundario"},
                 {"href", "/_/descarga?que=libro-iva&desde=" + period.from + "&hasta=" + period.to},
                 {"download", ""}},
                {text("Descargar Libro IVA Digital (ventas)")}),
            element("h2", {}, {text("Compras pagadas")}),
            element("div", {{"class", "tarjetas"}},
                    {card("Con IVA", domain::format_money(purchases.con_total),
                          "Neto " + domain::format_money(purchases.con_neto) + " · IVA " +
                              domain::format_money(purchases.con_iva)),
                     card("Sin IVA", domain::format_money(purchases.sin_total),
                          "Compras que no discriminan IVA. Solo entran las que ya se pagaron.")}),
            element("div", {{"class", "tarjetas"}}, std::move(rate_cards)),
            sales_rows(summary, shell::issuer_point_of_sale(context.store))}));
}

void TaxSummaryScreen::handle(std::string_view event, shell::EventContext& context) {
  auto& values = context.window.values;
  const std::string today = domain::today(context.store.now());
  if (event == "impuestos.volver") context.go_to = "/";
  // A true result means the event belonged to the row list and has been dealt with, so the period
  // stays as it was.
  if (handle_more_rows(event, context)) return;
  if (event == "impuestos.hoy") {
    values["desde"] = today;
    values["hasta"] = today;
  }
  if (event == "impuestos.mes") {
    values["desde"] = domain::first_of_month(today);
    values["hasta"] = today;
  }
  // Stores empty texts instead of erasing the keys. Without the keys, `period_of` would go back to
  // the route's days or to this month.
  if (event == "impuestos.todo") {
    values["desde"] = "";
    values["hasta"] = "";
  }
  if (event == "impuestos.periodo") {
    values["desde"] = context.field("desde");
    values["hasta"] = context.field("hasta");
  }
}

}  // namespace quelvo::screens
