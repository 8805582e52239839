/*
 * Draws the form where a collection is entered, with the latest collections below it. What was
 * typed comes from the window values: cliente holds the chosen id, buscar the search, and importe
 * the amount as text. A chosen customer replaces the search with a highlighted block showing the
 * debt; without one, up to six choices are offered. The amount is read again on each drawing, and
 * both its help text and the note about paying too much follow from that reading. Nothing is saved
 * here; the form raises cobros.revisar.
 */
#include "screens/collections/collection_entry_face.h"

#include <algorithm>
#include <boost/json/serialize.hpp>

#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/money.h"
#include "domain/money/customer_debt.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/collections/collection_lists.h"
#include "screens/common/latest_changed.h"
#include "screens/common/office_parts.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

constexpr std::size_t kChoices = 6;
constexpr std::size_t kRecent = 6;

std::int64_t debt(ScreenContext& context, std::string_view cliente_id) {
  return context.store.debts().debt(cliente_id);
}

// The debt is signed: above 0 the customer owes, below 0 they have credit. For -1500 the sign is
// turned, so the line shows a credit of 1500 cents.
std::string debt_line(std::int64_t owed) {
  if (owed > 0) return "Deuda actual";
  if (owed < 0) return "Saldo a favor " + domain::format_money(-owed);
  return "Está al día";
}

// Credit does not appear as a negative amount: the large figure stops at 0 and debt_line names the
// credit, while customer_state gets the signed debt.
Html customer_block(const store::Row& cliente, std::int64_t owed) {
  return element("div", {{"class", "bloque-destacado"}},
                 {element("strong", {}, {text(cliente[domain::key::nombre].str())}),
                  customer_state_pill(domain::customer_state(cliente, owed)),
                  element("p", {{"class", "monto-grande"}},
                          {text(domain::format_money(std::max<std::int64_t>(owed, 0)))}),
                  element("p", {}, {text(debt_line(owed))}),
                  event_button("Cambiar cliente", "cobros.cambiar", {}, "boton secundario")});
}

// A choice shows the name and, small, how the customer pays and what they owe.
Html choice_button(const store::Row& cliente, std::int64_t owed) {
  std::string id(domain::record_id(cliente));
  std::string small(domain::payment_mode_label(cliente[domain::key::modalidad].str()));
  // A customer with credit also reads "Al día" here; the credit itself shows once they are chosen.
  small += owed > 0 ? " · Debe " + domain::format_money(owed) : " · Al día";
  return element("button",
                 {{"type", "button"},
                  {"class", "eleccion"},
                  {"hx-post", "/_/evento"},
                  {"hx-vals", boost::json::serialize(boost::json::object{
                                  {"_evento", "cobros.elegir"}, {"_valor", id}})}},
                 {element("span", {}, {text(cliente[domain::key::nombre].str())}),
                  element("small", {{"class", "eleccion-detalle"}}, {text(small)})});
}

Html customer_search(ScreenContext& context) {
  const std::string search = context.window.value("buscar");
  // The debts of all customers are fetched once and looked up for each choice, with 0 for a
  // customer absent from the map.
  const domain::CustomerDebts& debts = context.store.debts().debts();
  std::vector<Html> choices;
  for (const store::Row& cliente :
       customer_choices(context.store.tables()["clientes"], search, kChoices))
    choices.push_back(choice_button(cliente, debt_of(debts, domain::record_id(cliente))));
  return field("Cliente", "buscar",
               {.value = search, .placeholder = "Nombre", .live_event = "cobros.escribir"}) +
         element("div", {{"class", "elecciones"}}, choices);
}

// Echoes the amount as it was understood, so a misread separator shows before the form is sent; a
// text that cannot be read gets the examples instead.
std::string amount_help(std::optional<std::int64_t> amount) {
  return amount ? "Equivale a " + domain::format_money(*amount) : "Ejemplo: 2000 o 2000,50";
}

// Paying more than is owed is allowed; the person is only told where the rest goes.
Html amount_note(const store::Row* cliente, std::int64_t owed, std::optional<std::int64_t> amount) {
  if (cliente == nullptr || !amount) return {};
  std::string_view note;
  // With 5000 owed, 7000 gives the first note and 5000 or less gives none; with 0 owed or a
  // credit, anything above 0 gives the second.
  if (owed > 0 && *amount > owed)
    note = "El importe supera la deuda. El excedente queda a favor del cliente.";
  else if (owed <= 0 && *amount > 0)
    note = "Este cliente está al día. Si registra el cobro, el saldo queda a favor.";
  if (note.empty()) return {};
  return element("p", {{"class", "nota aviso-suave"}}, {text(note)});
}

Html recent_row(ScreenContext& context, const store::Row& cobro) {
  // When the customer is not found in the table the row is still shown, under the plain word
  // "Cliente".
  const store::Row* cliente =
      context.store.tables()["clientes"].get(cobro[domain::key::cliente_id].str());
  std::string when = domain::display_date(cobro[domain::key::fecha].str());
  if (std::string_view detalle = cobro[domain::key::detalle].str(); !detalle.empty())
    when += " · " + std::string(detalle);
  return element(
      "li", {{"class", "fila"}},
      {element("div", {{"class", "fila-texto"}},
               {element("span", {},
                        {text(cliente ? (*cliente)[domain::key::nombre].str() : "Cliente")}),
                element("small", {}, {text(when)})}),
       element("strong", {},
               {text(domain::format_money(domain::cents_of(cobro[domain::key::monto])))})});
}

Html recent_collections(ScreenContext& context) {
  std::vector<store::Row> latest = latest_changed(context.store.tables()["cobros"], kRecent);
  // This text stands unless there are rows to replace it, so the section never shows an empty
  // list.
  Html list = element("p", {{"class", "vacio"}}, {text("Aún no hay cobros.")});
  if (!latest.empty()) {
    std::vector<Html> rows;
    for (const store::Row& cobro : latest) rows.push_back(recent_row(context, cobro));
    list = element("ul", {{"class", "lista"}}, std::move(rows));
  }
  return element("section", {{"class", "recientes"}},
                 {element("h2", {}, {text("Últimos cobros")}), list});
}

}  // namespace

const store::Row* selected_customer(ScreenContext& context) {
  std::string id = context.window.value("cliente");
  // An id that names no customer gives null just as no id does, so the face falls back to the
  // search.
  return id.empty() ? nullptr : context.store.tables()["clientes"].get(id);
}

std::optional<std::int64_t> typed_amount(ScreenContext& context) {
  return domain::read_money_text(context.window.value("importe"));
}

Html collection_entry_face(ScreenContext& context) {
  const store::Row* cliente = selected_customer(context);
  // The 0 without a customer is only a filler: amount_note checks the pointer first, so it is not
  // taken for a settled account.
  const std::int64_t owed = cliente ? debt(context, domain::record_id(*cliente)) : 0;
  const std::optional<std::int64_t> amount = typed_amount(context);
  // The typed text goes back into the amount input unchanged; the parsed value feeds only the help
  // and the note.
  return element("p", {{"class", "nota"}},
                 {text("Registre el pago de una diferencia o de una cuenta corriente.")}) +
         event_form(
             "cobros.revisar",
             {cliente ? customer_block(*cliente, owed) : customer_search(context),
              field("Fecha", "fecha", {.type = "date", .value = context.window.value("fecha")}),
              field("Importe cobrado", "importe",
                    {.value = context.window.value("importe"),
                     .placeholder = "0,00",
                     .input_mode = "decimal",
                     .live_event = "cobros.escribir"},
                    amount_help(amount)),
              amount_note(cliente, owed, amount),
              field("Detalle", "detalle", {.value = context.window.value("detalle")},
                    "Opcional. Por ejemplo: diferencia del martes."),
              error_banner(context.window.value("error")),
              element("button", {{"type", "submit"}, {"class", "boton principal"}},
                      {text("Revisar cobro")})}) +
         recent_collections(context);
}

}  // namespace quelvo::screens
