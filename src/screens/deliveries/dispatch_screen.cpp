/*
 * Builds the page of the day's deliveries and sends its button on to the new-delivery form. render
 * takes the date from the store's clock, asks for that day's deliveries and turns them into cards
 * with dispatch_card, which looks up the customer row and hands it to address_line. An empty day
 * shows a note in place of the list. The event name that render puts on the action button is the
 * one handle compares, so the two strings have to change together.
 */
#include "screens/deliveries/dispatch_screen.h"

#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/record_keys.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/frame/page_frame.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kDomicilio{"domicilio"};
const store::FieldKey kReferencia{"referencia"};

// Where to go and how it stands: the address (or "Sin domicilio"), the reference when there is
// one, and the payment state.
std::string address_line(const store::Row* cliente, std::string_view estado) {
  // The customer row can be null; both texts are then empty and the line still comes out, as "Sin
  // domicilio" and the payment state.
  const std::string_view domicilio = cliente ? (*cliente)[kDomicilio].str() : "";
  const std::string_view referencia = cliente ? (*cliente)[kReferencia].str() : "";
  std::string line(domicilio.empty() ? "Sin domicilio" : domicilio);
  if (!referencia.empty()) line += " · " + std::string(referencia);
  // When no label comes back, the state is shown as stored, so a code without a label can still be
  // read on the card.
  const std::string_view label = domain::payment_state_label(estado);
  return line + " · " + std::string(label.empty() ? estado : label);
}

Html dispatch_card(shell::ScreenContext& context, const store::Row& entrega) {
  return element(
      "article", {{"class", "tarjeta"}},
      {element("h3", {}, {text(customer_name(context.store, entrega))}),
       element("p", {}, {text(entrega[key::descripcion].str())}),
       element(
           "p", {{"class", "nota"}},
           {text(address_line(customer_of(context.store, entrega), entrega[key::estado].str()))})});
}

}  // namespace

Html DispatchScreen::render(shell::ScreenContext& context) {
  const std::string today = domain::today(context.store.now());
  std::vector<Html> cards;
  for (const store::Row& entrega : deliveries_of_day(context.store, today))
    cards.push_back(dispatch_card(context, entrega));
  return shell::page_frame(context,
                           {.title = "Despachos",
                            .detail = "Salida del " + domain::display_date(today),
                            .action_text = "Registrar entrega",
                            .action_event = "despachos.registrar"},
                           list_or_note(cards, "Hoy no hay entregas para despachar."));
}

void DispatchScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "despachos.registrar") context.go_to = "/entrega/nueva";
}

}  // namespace quelvo::screens
