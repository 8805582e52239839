/*
 * Shows the deliveries of one day as cards, with a date field to change the day and a button to
 * add a delivery. The day lives in the window's values: the date field's event stores it and the
 * next render reads it back, with today standing in until one is chosen. The rows come from
 * deliveries_of_day and are sorted here, so the store's own order is untouched. Nothing on this
 * screen changes a delivery.
 */
#include "screens/deliveries/day_deliveries_screen.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kUpdatedAt{"updated_at"};
const store::FieldKey kSyncState{"sync_state"};

// Today is worked out from the store's clock at each render and not saved, so a window left open
// moves to the new day. Clearing the date field stores an empty text and leads back to today.
std::string chosen_day(shell::ScreenContext& context) {
  const std::string day = context.window.value("dia");
  return day.empty() ? domain::today(context.store.now()) : day;
}

// "Cobrado $ …", and " · Falta $ …" while something is still owed.
std::string collected_line(const store::Row& entrega) {
  const std::int64_t total = domain::cents_of(entrega[key::monto_total]);
  const std::int64_t collected = domain::cents_of(entrega[key::monto_cobrado]);
  std::string line = "Cobrado " + domain::format_money(collected);
  // Works in cents: 100000 due and 40000 collected leaves 60000 missing. Collecting the total or
  // more adds nothing, so no negative amount is shown.
  if (total - collected > 0) line += " · Falta " + domain::format_money(total - collected);
  return line;
}

Html delivery_card(shell::ScreenContext& context, const store::Row& entrega) {
  const std::string_view estado = entrega[key::estado].str();
  std::vector<Html> parts = {
      element(
          "div", {{"class", "tarjeta-cabeza"}},
          {element("h3", {}, {text(customer_name(context.store, entrega))}), payment_pill(estado)}),
      element("p", {}, {text(entrega[key::descripcion].str())}),
      element("p", {{"class", "importe"}},
              {text(domain::format_money(domain::cents_of(entrega[key::monto_total])))})};
  // A paid delivery needs no breakdown; any other state, even an unfamiliar one, gets the
  // collected line.
  if (estado != "pagado")
    parts.push_back(element("p", {{"class", "nota"}}, {text(collected_line(entrega))}));
  // Any state other than "synced" gets the note, so the user can tell which deliveries are still
  // marked as local.
  if (entrega[kSyncState].str() != "synced")
    parts.push_back(
        element("p", {{"class", "nota local"}}, {text("Guardada en este dispositivo")}));
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

Html day_list(shell::ScreenContext& context, std::string_view day) {
  std::vector<store::Row> deliveries = deliveries_of_day(context.store, day);
  // The stamps are compared as text, which puts the newest first as long as they share one format
  // that sorts by time. The stable sort keeps deliveries with equal stamps in the store's order.
  std::stable_sort(deliveries.begin(), deliveries.end(), [](const auto& a, const auto& b) {
    return a[kUpdatedAt].str() > b[kUpdatedAt].str();
  });
  std::vector<Html> cards;
  for (const store::Row& entrega : deliveries) cards.push_back(delivery_card(context, entrega));
  return list_or_note(cards, "Este día aún no tiene entregas.");
}

}  // namespace

Html DayDeliveriesScreen::render(shell::ScreenContext& context) {
  const std::string day = chosen_day(context);
  return shell::page_frame(
      context, {.title = "Entregas", .back_event = "hoy.volver"},
      join({shell::notice_banner(context),
            field("Día", "dia", {.type = "date", .value = day, .live_event = "hoy.dia"}),
            route_button("Nueva entrega", "/entrega/nueva", "boton principal"),
            element("p", {{"class", "nota"}},
                    {text("En el día a día la entrega queda como se cargó. Si hace falta "
                          "cambiarla, se corrige en Configuración, en Corregir registros.")}),
            day_list(context, day)}));
}

void DayDeliveriesScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "hoy.volver") context.go_to = "/";
  if (event == "hoy.dia") context.window.values["dia"] = context.field("dia");
}

}  // namespace quelvo::screens
