/*
 * Shows the money collected, bought and spent in a period, and the split of what was collected.
 * The window's "desde" and "hasta" hold the period; presets and the two date inputs change them
 * through handle, and render works out all the figures again from the tables each time. The same
 * two dates go into both calculations and into the link to the taxes page. The route's "origen"
 * decides where going back leads.
 */
#include "screens/accounts/finance_report_screen.h"

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/reports/collected_by_purpose.h"
#include "domain/reports/period_figures.h"
#include "screens/common/office_parts.h"
#include "screens/common/typed_values.h"
#include "shell/actions/action_steps.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// The period starts as the current month so far: opened on 17 May, it runs from 1 to 17 May. Later
// calls change nothing, so a chosen period is kept.
void open_once(ScreenContext& context) {
  if (!first_opening(context.window)) return;
  auto& values = context.window.values;
  const std::string today = domain::today(context.store.now());
  values["desde"] = domain::first_of_month(today);
  values["hasta"] = today;
}

// Comes from the route and not from the window, so the taxes link has to pass it on for that page
// to know it too.
bool from_settings(ScreenContext& context) {
  return context.route.query_value("origen") == "config";
}

// Just the "Utilidad" card sets the flag, as its figure is a subtraction and can fall below zero.
// An empty help text leaves the note out.
Html card(std::string_view caption, std::int64_t amount, std::string_view help,
          bool red_when_negative = false) {
  return element("article", {{"class", "tarjeta"}},
                 {element("h2", {}, {text(caption)}),
                  red_when_negative ? money(amount, "p", "monto-grande")
                                    : element("p", {{"class", "monto-grande"}},
                                              {text(domain::format_money(amount))}),
                  help.empty() ? Html() : note(help)});
}

Html presets() {
  return element("div", {{"class", "fila-acciones"}},
                 {event_button("Hoy", "reporte.hoy", {}, "boton secundario"),
                  event_button("Este mes", "reporte.mes", {}, "boton secundario"),
                  event_button("Todo", "reporte.todo", {}, "boton secundario")});
}

// A missing count, or one that is not an integer, reads as 0, so the first preset pressed makes it
// 1.
int preset_count(ScreenContext& context) {
  const boost::json::value* count = context.window.values.if_contains("presets");
  return count && count->is_int64() ? static_cast<int>(count->as_int64()) : 0;
}

Html period_inputs(ScreenContext& context) {
  // Both inputs carry the preset count as their version, so the version differs after each preset
  // but stays the same while a date is being typed.
  const int version = preset_count(context);
  return element("form", {{"class", "fila-acciones"}},
                 {field("Desde", "desde",
                        {.type = "date",
                         .value = context.window.value("desde"),
                         .live_event = "reporte.fechas",
                         .version = version}),
                  field("Hasta", "hasta",
                        {.type = "date",
                         .value = context.window.value("hasta"),
                         .live_event = "reporte.fechas",
                         .version = version})});
}

// A preset sets both dates, replacing whatever was typed into them.
void set_period(EventContext& context, const std::string& from, const std::string& to) {
  auto& values = context.window.values;
  values["desde"] = from;
  values["hasta"] = to;
  // Raised on every press, even if the dates come out the same, since an input may hold something
  // typed meanwhile: a second "Hoy" takes it from 1 to 2.
  values["presets"] = preset_count(context) + 1;
}

std::string taxes_route(ScreenContext& context) {
  std::string route = "/impuestos?desde=" + domain::percent_encode(context.window.value("desde")) +
                      "&hasta=" + domain::percent_encode(context.window.value("hasta"));
  if (from_settings(context)) route += "&origen=config";
  return route;
}

}  // namespace

Html FinanceReportScreen::render(ScreenContext& context) {
  open_once(context);
  const std::string from = context.window.value("desde"), to = context.window.value("hasta");
  store::TableStore& tables = context.store.tables();
  const domain::PeriodFigures period = domain::period_figures(
      tables["entregas"], tables["cobros"], tables["compras"], tables["movimientos"], from, to);
  // Reads the deliveries and collections of the same period again, this time with the delivery
  // rounds and the settings, to split the amount by purpose.
  const domain::CollectedByPurpose shares =
      domain::collected_by_purpose(tables["entregas"], tables["cobros"], tables["repartos"],
                                   shell::settings_row(context.store), from, to);
  return shell::page_frame(
      context, {.title = "Finanzas", .back_event = "reporte.volver"},
      join({shell::notice_banner(context), presets(), period_inputs(context),
            element(
                "div", {{"class", "cifras"}},
                {card("Total cobrado", period.cobrado, "Entregas cobradas más cobros de deudas."),
                 card("Total comprado", period.comprado, "Mercadería."),
                 card("Total gastado", period.gastado,
                      "Pagos y retiros de las cuentas. La mercadería figura en comprado."),
                 card("Utilidad", period.utilidad, "Cobrado menos comprado menos gastado.", true)}),
            element("h2", {}, {text("Por venta cobrada")}),
            note("Incluye lo cobrado en la entrega y los cobros posteriores de esa deuda. El costo "
                 "es lo que puede volver a comprarse."),
            element("div", {{"class", "cifras"}},
                    {card("Costo, para seguir comprando", shares.costo, {}),
                     card("Transporte", shares.transporte, {}),
                     card("Ganancia", shares.ganancia,
                          "Gastos de la misma venta: " + domain::format_money(shares.gastos))}),
            route_button("IVA de facturas y notas", taxes_route(context), "boton secundario")}));
}

// Events only change the window's values or the destination; the figures follow at the next
// render.
void FinanceReportScreen::handle(std::string_view event, EventContext& context) {
  open_once(context);
  auto& values = context.window.values;
  const std::string today = domain::today(context.store.now());
  if (event == "reporte.hoy") {
    set_period(context, today, today);
  } else if (event == "reporte.mes") {
    set_period(context, domain::first_of_month(today), today);
  } else if (event == "reporte.todo") {
    // Empty dates stand for the whole history, so the period must be able to hold empty text and
    // not just dates.
    set_period(context, "", "");
  } else if (event == "reporte.fechas") {
    // Copies just the dates the event brings, so one sent alone leaves the other as it was. A date
    // that was emptied is present in the form and is copied as empty.
    for (const char* name : {"desde", "hasta"})
      if (context.form.contains(name)) values[name] = context.field(name);
  } else if (event == "reporte.volver") {
    context.go_to = from_settings(context) ? "/config" : "/";
  }
}

}  // namespace quelvo::screens
