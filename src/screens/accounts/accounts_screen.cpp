/*
 * Draws the accounts screen and moves it between three faces: the list of accounts, the form for a
 * movement and its confirmation. The window's values hold all the state between events: "paso"
 * picks the face, and the account, type, amount, date and detail stay beside it. A movement goes
 * through open_form, review and confirm in that order, and is saved only by the last. Rendering
 * reads the same values through the same helpers as the events do, so what is confirmed is what
 * the window holds.
 */
#include "screens/accounts/accounts_screen.h"

#include "access/roles.h"
#include "domain/days.h"
#include "domain/money.h"
#include "domain/number_format.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "domain/text.h"
#include "screens/accounts/movement_values.h"
#include "screens/common/latest_changed.h"
#include "screens/common/office_parts.h"
#include "screens/common/typed_values.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/movement_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

constexpr std::size_t kRecent = 6;

// Fills in today's date on the first opening only, so a date typed later is kept. Both render and
// handle call it, so the default is there whichever runs first.
void open_once(ScreenContext& context) {
  if (!first_opening(context.window)) return;
  auto& values = context.window.values;
  values["fecha"] = domain::today(context.store.now());
}

// An absent or unknown "paso" counts as the list. The view returned points at a literal and not at
// the local string, so it stays valid after the return.
std::string_view face(ScreenContext& context) {
  const std::string paso = context.window.value("paso");
  if (paso == "confirmar") return "confirmar";
  return paso == "formulario" ? "formulario" : "lista";
}

// Accepts exactly one character from 1 to 4: "3" gives 3, while "12", "0" and empty text give 0,
// which the callers take as no account chosen.
int chosen_account(ScreenContext& context) {
  const std::string cuenta = context.window.value("cuenta");
  return cuenta.size() == 1 && cuenta[0] >= '1' && cuenta[0] <= '4' ? cuenta[0] - '0' : 0;
}

// The window keeps the amount as typed text, and it is read again at each use: the hint in the
// form, the review, the confirmation and the saving. An unreadable text gives no amount.
std::optional<std::int64_t> typed_amount(ScreenContext& context) {
  return domain::read_money_text(context.window.value("monto"));
}

// Decides both whether the list shows its action buttons and whether open_form does anything, so
// the two must keep using the same test.
bool may_record(ScreenContext& context) {
  const access::SignedInUser& user = context.store.user();
  return access::has_permission(user.rol, "movimientos", user.areas);
}

// The stored role itself when it is not a known one.
std::string role_label(std::string_view rol) {
  const std::string_view label = access::role_label(rol);
  return std::string(label.empty() ? rol : label);
}

// Needs a real account number, because the pointer found is dereferenced without a test. The
// callers pass the card loop's number or check for 0 first.
const domain::Purpose& purpose(const boost::json::object& settings, int cuenta) {
  return *domain::find_purpose(domain::purpose_of_account(settings, cuenta));
}

// An account whose outflow is "compra" has no form here: its button leads to the purchases page.
// The others open the form, with the account number carried by the event.
Html account_action(const domain::Purpose& p, int cuenta) {
  if (p.outflow == "compra") return route_button(p.action_label, "/compras", "boton secundario");
  return event_button(p.action_label, "cuentas.abrir", std::to_string(cuenta), "boton secundario");
}

Html account_card(ScreenContext& context, const boost::json::object& settings, int cuenta,
                  bool actions) {
  const domain::Purpose& p = purpose(settings, cuenta);
  // Accounts count from 1 and the percentages from 0, so account 1 reads position 0.
  const double share = domain::percentages(settings)[cuenta - 1];
  return element("article", {{"class", "tarjeta"}},
                 {element("h2", {}, {text(domain::account_name(settings, cuenta))}),
                  money(context.store.balances().balance(cuenta), "p", "monto-grande"),
                  note(domain::format_number(share, 0, 2) + "% del cobro"), note(p.description),
                  actions ? account_action(p, cuenta) : Html()});
}

Html movement_line(const boost::json::object& settings, const store::Row& movimiento) {
  static const store::FieldKey kTipo{"tipo"}, kRegistradoPor{"registrado_por"};
  std::string small =
      domain::display_date(movimiento[key::fecha].str()) + " · " +
      domain::account_name(settings, domain::account_number(movimiento[key::cuenta])) + " · " +
      role_label(movimiento[kRegistradoPor].str());
  // The separator is added together with the detail, so a movement without one does not end in a
  // loose dot.
  if (std::string_view detalle = movimiento[key::detalle].str(); !detalle.empty())
    small += " · " + std::string(detalle);
  return list_line(movement_label(movimiento[kTipo].str()), small,
                   money(domain::cents_of(movimiento[key::monto])));
}

Html list_face(ScreenContext& context, const boost::json::object& settings) {
  // Settled once for the whole face: it puts the buttons on the cards and also picks which of the
  // two opening notes is shown.
  const bool actions = may_record(context);
  std::vector<Html> cards, lines;
  for (int cuenta = 1; cuenta <= domain::kAccountCount; ++cuenta)
    cards.push_back(account_card(context, settings, cuenta, actions));
  for (const store::Row& movimiento :
       latest_changed(context.store.tables()["movimientos"], kRecent))
    lines.push_back(movement_line(settings, movimiento));
  return note(actions ? "Cada cuenta tiene un uso definido. Los cobros ingresan según el "
                        "porcentaje. Los egresos se limitan a ese uso."
                      : "Desde este usuario solo se consultan los saldos. Los movimientos los "
                        "registra Tesorería.") +
         element("div", {{"class", "cifras"}}, std::move(cards)) +
         titled_list("Últimos movimientos", std::move(lines), "Aún no hay pagos ni retiros.");
}

Html form_face(ScreenContext& context, const boost::json::object& settings) {
  const int cuenta = chosen_account(context);
  const std::optional<std::int64_t> amount = typed_amount(context);
  // Affects only the example under the detail field; any type other than "pago", an empty one
  // included, gets the withdrawal's example.
  const bool payment = context.window.value("tipo") == "pago";
  return element("div", {{"class", "bloque-destacado"}},
                 {element("strong", {}, {text(domain::account_name(settings, cuenta))}),
                  money(context.store.balances().balance(cuenta), "p", "monto-grande"),
                  note(cuenta ? purpose(settings, cuenta).description : "")}) +
         event_form(
             "cuentas.revisar",
             {field("Fecha", "fecha", {.type = "date", .value = context.window.value("fecha")}),
              field("Monto", "monto",
                    {.value = context.window.value("monto"),
                     .placeholder = "0,00",
                     .input_mode = "decimal",
                     .live_event = "cuentas.escribir"},
                    amount ? "Equivale a " + domain::format_money(*amount)
                           : "Ejemplo: 5000 o 5000,50"),
              field("Detalle", "detalle", {.value = context.window.value("detalle")},
                    payment ? "Opcional. Por ejemplo: nafta."
                            : "Opcional. Por ejemplo: retiro de la semana."),
              note("Registrado por: " + role_label(context.store.user().rol)),
              error_banner(context.window.value("error")),
              element("button", {{"type", "submit"}, {"class", "boton principal"}},
                      {text("Revisar movimiento")})});
}

// Shows the values held in the window as plain rows, with no inputs for them, so changing one
// means going back to the form.
Html confirmation_face(ScreenContext& context, const boost::json::object& settings) {
  std::vector<Html> rows = {
      summary_row("Cuenta", domain::account_name(settings, chosen_account(context))),
      summary_row("Tipo", movement_label(context.window.value("tipo"))),
      summary_row("Monto", domain::format_money(typed_amount(context).value_or(0))),
      summary_row("Fecha", domain::display_date(context.window.value("fecha"))),
      summary_row("Registrado por", role_label(context.store.user().rol))};
  // Trimmed first, so a detail made only of spaces adds no row.
  const std::string detalle(domain::trim(context.window.value("detalle")));
  if (!detalle.empty()) rows.push_back(summary_row("Detalle", detalle));
  return element("dl", {{"class", "resumen"}}, std::move(rows)) +
         note("Este movimiento baja el saldo y no se puede modificar.") +
         confirm_form(context, "cuentas.confirmar");
}

void open_form(EventContext& context) {
  if (!may_record(context)) return;
  auto& values = context.window.values;
  const std::string chosen = context.field("_valor");
  // Stored before the next line, because chosen_account reads the account from the window and not
  // from the event.
  values["cuenta"] = chosen;
  const int cuenta = chosen_account(context);
  const domain::Purpose* p =
      cuenta ? &purpose(shell::settings_row(context.store), cuenta) : nullptr;
  // The user never picks the type: it comes from the account's purpose. With no account, or with
  // one meant for purchases, it stays empty, and review_movement then refuses to go on.
  values["tipo"] = p && p->outflow != "compra" ? std::string(p->outflow) : std::string();
  // Removes the message of an earlier attempt, which the form would otherwise show again.
  values["error"] = "";
  values["paso"] = "formulario";
}

void review(EventContext& context) {
  const std::string refusal =
      review_movement(chosen_account(context), context.window.value("tipo"), typed_amount(context));
  // Stored even when empty, which clears the previous refusal once the values are accepted. The
  // step changes only in that case, so a refused movement stays on the form with its message.
  context.window.values["error"] = refusal;
  if (refusal.empty()) context.window.values["paso"] = "confirmar";
}

// Acts only on the confirmation face, so a late second press saves nothing.
void confirm(EventContext& context) {
  if (face(context) != "confirmar") return;
  auto& values = context.window.values;
  const shell::ActionResult result =
      shell::guardar_movimiento(context.store, {{"fecha", context.window.value("fecha")},
                                                {"cuenta", chosen_account(context)},
                                                {"tipo", context.window.value("tipo")},
                                                {"monto", typed_amount(context).value_or(0)},
                                                {"detalle", context.window.value("detalle")}});
  values["error"] = result.error;
  // A failed save leaves the step and the typed values alone, so the movement can be confirmed
  // again or corrected by going back.
  if (!result.ok) return;
  values["guardado"] = "Movimiento guardado.";
  // Emptying "paso" returns to the list and is also what makes a second press stop at the check
  // above. The date is not cleared, so the next movement starts from the one just used.
  for (const char* cleared : {"paso", "cuenta", "tipo", "monto", "detalle"}) values[cleared] = "";
}

// Goes back one face at a time, from confirmation to form to list, and leaves the screen only from
// the list. Typed values are not touched, so the form reappears filled in.
void back(EventContext& context) {
  const std::string_view on = face(context);
  if (on == "confirmar")
    context.window.values["paso"] = "formulario";
  else if (on == "formulario")
    context.window.values["paso"] = "";
  else
    context.go_to = "/";
}

}  // namespace

Html AccountsScreen::render(ScreenContext& context) {
  open_once(context);
  const boost::json::object settings = shell::settings_row(context.store);
  const std::string_view on = face(context);
  Html content = on == "confirmar" ? confirmation_face(context, settings)
                 : on == "formulario"
                     ? form_face(context, settings)
                     : ok_banner(context.window.value("guardado")) + list_face(context, settings);
  // Both routes share this screen and its state handling; only the title depends on the path.
  return shell::page_frame(
      context,
      {.title = context.route.path == "/tesoreria" ? "Tesorería" : "Contabilidad",
       .back_event = "cuentas.volver"},
      shell::notice_banner(context) + std::move(content));
}

void AccountsScreen::handle(std::string_view event, EventContext& context) {
  open_once(context);
  // Comes before the branches because review and confirm read these fields from the window's
  // values, not from the event.
  keep_typed(context, {"fecha", "monto", "detalle"});
  if (event == "cuentas.abrir")
    open_form(context);
  else if (event == "cuentas.revisar")
    review(context);
  else if (event == "cuentas.confirmar")
    confirm(context);
  else if (event == "cuentas.volver")
    back(context);
}

}  // namespace quelvo::screens
