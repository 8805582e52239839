/*
 * Draws the password-gated database screen and handles its events. While the window is locked,
 * rendering gives the password form and the events accepted are signing in and going back; once
 * unlocked, the chosen tab is drawn from the lists of base_rows and events pass to the edit form's
 * handler first, then to this screen's own. The state between events lives in the window's values:
 * the tab, the row being edited, the pending deletion, the messages and the "Mostrar más"
 * counters. Rows are named in events by kind and id, and looked up again in the store when the
 * event arrives. A deletion takes two events, one that records what would go and one that confirms
 * it.
 */
#include "screens/database/base_screen.h"

#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/settings.h"
#include "screens/common/code_field.h"
#include "screens/common/form_controls.h"
#include "screens/common/typed_fields.h"
#include "screens/database/base_edit.h"
#include "screens/database/base_rows.h"
#include "shell/actions/deletion_actions.h"
#include "shell/actions/user_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// Names the counter that gives the password field its current name; the form and unlock must both
// use it to agree on the field.
constexpr std::string_view kPasswordRound = "clave_ronda";

struct Tab {
  std::string_view id, title;
};
constexpr Tab kTabs[] = {{"clientes", "Clientes"}, {"pagos", "Pagos"}, {"cuentas", "Cuentas"}};

bool unlocked(const ScreenContext& context) { return context.window.base_ok; }

// No stored tab means the customers tab, which is what a newly unlocked window opens on.
std::string tab_of(const shell::WindowSession& window) {
  const std::string tab = window.value("pestana");
  return tab.empty() ? "clientes" : tab;
}

Html locked_face(ScreenContext& context) {
  return element("p", {{"class", "nota"}},
                 {text("Ingrese la contraseña para ver y modificar los datos registrados.")}) +
         event_form(
             "base.ingresar",
             {code_field("Contraseña", in_round(context.window, kPasswordRound, "clave"), {},
                         "current-password"),
              error_banner(context.window.value("error")), busy_submit("Ingresar", "Ingresando…")});
}

// 1234 as "1.234".
std::string grouped(std::size_t count) {
  // The count is formatted as whole money units, 1234 * 100 cents, to borrow the thousands
  // separators; the last three characters, the decimal mark and two digits, are then cut off.
  const std::string money = domain::format_money_plain(std::int64_t(count) * 100);
  return money.substr(0, money.size() - 3);
}

// Joins kind and id as named_row expects them: a collection with id "abc" gives "1|abc". The kind
// is sent as its enum number, so the order of BaseKind matters to both functions.
std::string row_handle(const BaseRow& row) {
  return std::to_string(int(row.kind)) + "|" + std::string(row.record[domain::key::id].str());
}

Html row_view(ScreenContext& context, const BaseRow& row) {
  std::vector<Html> parts = {
      element("div", {{"class", "fila-texto"}},
              {element("strong", {}, {text(row.title)}),
               row.small.empty() ? Html() : element("small", {}, {text(row.small)}),
               row.below.empty() ? Html() : element("span", {}, {text(row.below)})})};
  if (!row.amount.empty())
    parts.push_back(element("span", {{"class", "importe"}}, {text(row.amount)}));
  // The kind is compared as well as the id, because one payment record can be listed as `pago` in
  // one tab and as `movimiento` in another, and its form depends on the kind.
  const bool edited = context.window.value("editando") == row.record[domain::key::id].str() &&
                      context.window.value("editando_tipo") == std::to_string(int(row.kind));
  // The edited row shows its form in place of the two buttons, so it cannot be picked for deletion
  // from its own line meanwhile.
  if (edited)
    parts.push_back(base_edit_form(context, row.kind));
  else
    parts.push_back(
        element("div", {{"class", "fila-acciones"}},
                {event_button("Editar", "base.editar", row_handle(row), "boton secundario"),
                 event_button("Eliminar", "base.eliminar", row_handle(row), "boton peligro")}));
  return element("li", {{"class", edited ? "fila fila-editada" : "fila"}}, std::move(parts));
}

Html list_view(ScreenContext& context, const BaseList& list, std::string_view empty) {
  // Tests the total and not the rows, since it is the total that says whether the list has
  // anything at all.
  if (list.total == 0) return element("p", {{"class", "vacio"}}, {text(empty)});
  std::vector<Html> rows;
  for (const BaseRow& row : list.rows) rows.push_back(row_view(context, row));
  Html shown = element("ul", {{"class", "lista"}}, std::move(rows));
  // The button sends the list's key, which more_rows turns into the counter that base_rows_shown
  // reads on the next render.
  if (list.rows.size() < list.total)
    shown += element("div", {{"class", "mostrar-mas"}},
                     {element("small", {},
                              {text("Se muestran " + grouped(list.rows.size()) + " de " +
                                    grouped(list.total) + ".")}),
                      event_button("Mostrar más", "base.mas", list.key, "boton secundario")});
  return shown;
}

Html customers_tab(ScreenContext& context) {
  return list_view(context, base_customers(context), "Aún no hay clientes registrados.");
}

Html payments_tab(ScreenContext& context) {
  const BaseList collections = base_collections(context);
  const BaseList payments = base_payment_movements(context);
  // The sentence stands for both lists together, so it appears just when neither has a row; the
  // calls below therefore pass no sentence of their own.
  if (collections.total == 0 && payments.total == 0)
    return element("p", {{"class", "vacio"}}, {text("Aún no hay pagos registrados.")});
  return list_view(context, collections, "") + list_view(context, payments, "");
}

Html accounts_tab(ScreenContext& context) {
  const store::Row* row = context.store.config();
  const boost::json::object settings = row ? row->to_object() : domain::default_settings();
  std::vector<Html> cards;
  for (int cuenta = 1; cuenta <= domain::kAccountCount; ++cuenta) {
    // The balance is taken from the store's balances, not added up from the rows below, which may
    // be cut at the limit and hold purchases and movements only.
    const std::int64_t balance = context.store.balances().balance(cuenta);
    cards.push_back(element(
        "article", {{"class", "tarjeta"}},
        {element("div", {{"class", "tarjeta-cabeza"}},
                 {element("h3", {}, {text(domain::account_name(settings, cuenta))}),
                  element("strong", {{"class", balance < 0 ? "importe negativo" : "importe"}},
                          {text(domain::format_money(balance))})}),
         list_view(context, base_account_rows(context, cuenta), "Sin movimientos registrados.")}));
  }
  return element("div", {{"class", "tarjetas"}}, std::move(cards));
}

// The stored text doubles as the flag for a pending deletion: empty means nothing is waiting and
// no warning is drawn.
Html pending_deletion(ScreenContext& context) {
  const std::string pending = context.window.value("borrar_texto");
  if (pending.empty()) return {};
  return element(
      "div", {{"class", "aviso aviso-atencion"}, {"role", "alert"}},
      {element("p", {}, {text(pending + " Esta acción no se puede deshacer.")}),
       event_form("base.confirmar_borrado",
                  {busy_submit("Confirmar y eliminar", "Eliminando…", false, "boton peligro"),
                   event_button("Volver", "base.no_borrar", {}, "boton secundario")},
                  "fila-acciones")});
}

Html unlocked_face(ScreenContext& context) {
  const std::string tab = tab_of(context.window);
  std::vector<Html> tabs;
  for (const Tab& t : kTabs)
    tabs.push_back(choice_button(
        {.label = t.title, .event = "base.pestana", .value = t.id, .chosen = t.id == tab}));
  // A tab id that matches neither name falls through to the customers.
  Html content = tab == "pagos"     ? payments_tab(context)
                 : tab == "cuentas" ? accounts_tab(context)
                                    : customers_tab(context);
  return join(
      {element("div",
               {{"class", "elecciones pestanas"}, {"role", "group"}, {"aria-label", "Datos"}},
               std::move(tabs)),
       ok_banner(context.window.value("ok")), error_banner(context.window.value("error")),
       pending_deletion(context), std::move(content)});
}

// The row named by an event's value: its kind and its stored record.
std::optional<std::pair<BaseKind, store::Row>> named_row(EventContext& context) {
  const std::string value = context.field("_valor");
  const std::size_t bar = value.find('|');
  // Needs a separator with at least one character before it, so value[0] below is the kind's
  // digit.
  if (bar == std::string::npos || bar == 0) return std::nullopt;
  const BaseKind kind = BaseKind(value[0] - '0');
  // Listed in the order of BaseKind, whose number is the index: "2|abc" is a `pago` and is looked
  // up as "abc" in "movimientos", the same table as kind 4. A new kind needs its entry here and a
  // wider range check below.
  constexpr std::string_view kTables[] = {"clientes", "cobros", "movimientos", "compras",
                                          "movimientos"};
  if (int(kind) < 0 || int(kind) > 4) return std::nullopt;
  const store::Row* record = context.store.tables()[kTables[int(kind)]].get(value.substr(bar + 1));
  // A row deleted since the page was drawn is no longer found, and the event then does nothing.
  if (!record) return std::nullopt;
  return std::make_pair(kind, *record);
}

// The text names what goes along with the record, since the user confirms on the strength of it.
// `movimiento` leaves the switch and takes the last return.
std::string deletion_text(BaseKind kind, const store::Row& record) {
  switch (kind) {
    case BaseKind::cliente:
      return "Se elimina a " + std::string(record[domain::key::nombre].str()) +
             " y también sus entregas, cobros y presupuestos.";
    case BaseKind::cobro:
      return "Se elimina este cobro y su reparto en las cuentas.";
    case BaseKind::pago:
      return "Se elimina este pago de la cuenta.";
    case BaseKind::compra:
      return "Se elimina esta compra de la cuenta.";
    case BaseKind::movimiento:
      break;
  }
  return "Se elimina este movimiento de la cuenta.";
}

void unlock(EventContext& context) {
  auto& values = context.window.values;
  // The field is read before next_round, because its name depends on the current round. The round
  // moves on after a failed attempt as well as a successful one.
  shell::ActionResult result = shell::verificar_clave_base(
      context.store, context.field(in_round(context.window, kPasswordRound, "clave")));
  values["error"] = result.error;
  next_round(context.window, kPasswordRound);
  // A failed check leaves the window locked with the error stored for the form.
  if (!result.ok) return;
  context.window.base_ok = true;
}

// Only records the request; nothing is deleted until confirm_deletion runs. Asking for another row
// replaces the pending one.
void ask_deletion(EventContext& context) {
  auto row = named_row(context);
  if (!row) return;
  auto& values = context.window.values;
  // A payment movement and any other movement are both `movimiento` to the store.
  values["borrar_tipo"] =
      row->first == BaseKind::pago ? "movimiento" : std::string(base_kind_id(row->first));
  values["borrar_id"] = row->second[domain::key::id].str();
  values["borrar_texto"] = deletion_text(row->first, row->second);
}

void confirm_deletion(EventContext& context) {
  auto& values = context.window.values;
  // Cancelling and changing tab clear the text but leave the kind and id behind, so this test is
  // what keeps a late confirmation from deleting them.
  if (context.window.value("borrar_texto").empty()) return;
  values["error"] = "";
  shell::ActionResult result = shell::eliminar_de_base(
      context.store, context.window.value("borrar_tipo"), context.window.value("borrar_id"));
  values["error"] = result.error;
  // On failure the pending text stays, so the warning remains on screen and can be confirmed again
  // or dismissed.
  if (!result.ok) return;
  values["borrar_texto"] = "";
  // The deleted row may be the one open for editing, so the edit is closed too.
  values["editando"] = "";
  values["ok"] = "Dato eliminado.";
}

void more_rows(EventContext& context) {
  const std::string key = "mas_" + context.field("_valor");
  const boost::json::value* more = context.window.values.if_contains(key);
  // The first press stores 1, which base_rows_shown turns into 50 * (1 + 1) = 100 rows.
  context.window.values[key] = (more && more->is_int64() ? more->get_int64() : 0) + 1;
}

void handle_unlocked(std::string_view event, EventContext& context) {
  auto& values = context.window.values;
  // The edit form's events are offered first; a true result means the event was taken and nothing
  // below should see it.
  if (handle_base_edit_event(event, context)) return;
  if (event == "base.pestana") {
    values["pestana"] = context.field("_valor");
    // An open edit, a pending deletion and an error belong to the tab being left. The "Mostrar
    // más" counters are kept, so a list returns at the length it had.
    for (const char* cleared : {"editando", "borrar_texto", "error"}) values[cleared] = "";
  } else if (event == "base.editar") {
    if (auto row = named_row(context)) start_base_edit(context, row->first, row->second);
  } else if (event == "base.eliminar") {
    ask_deletion(context);
  } else if (event == "base.no_borrar") {
    values["borrar_texto"] = "";
  } else if (event == "base.confirmar_borrado") {
    confirm_deletion(context);
  } else if (event == "base.mas") {
    more_rows(context);
  }
}

}  // namespace

Html BaseScreen::render(ScreenContext& context) {
  return shell::page_frame(context, {.title = "Base de datos", .back_event = "base.volver"},
                           unlocked(context) ? unlocked_face(context) : locked_face(context));
}

void BaseScreen::handle(std::string_view event, EventContext& context) {
  // Going back is tested before the lock, so it works without the password.
  if (event == "base.volver")
    context.go_to = "/config";
  else if (!unlocked(context)) {
    // While locked, any other event is dropped here. This branch is what keeps edits and deletions
    // behind the password, whatever the page sends.
    if (event == "base.ingresar") unlock(context);
  } else {
    handle_unlocked(event, context);
  }
}

}  // namespace quelvo::screens
