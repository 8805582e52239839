/*
 * Takes a merchandise purchase through two faces, entry and confirmation, with all progress kept
 * in the window's values. `paso` chooses the face: review sets it once nothing is refused, and
 * confirm or back empties it. Each event stores the typed fields before it is acted on, so
 * rendering, review and saving read the same values. The amount and its VAT are worked out again
 * from the text at each use instead of being kept. Only confirm asks the store to save the
 * purchase.
 */
#include "screens/purchases/purchase_screen.h"

#include "domain/days.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "domain/text.h"
#include "screens/common/latest_changed.h"
#include "screens/common/office_parts.h"
#include "screens/common/typed_values.h"
#include "screens/purchases/purchase_values.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/purchase_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

constexpr std::size_t kRecent = 6;

// Called at the start of both render and handle, since either may come first for a window. The
// guard makes the defaults apply once; without it each call would overwrite the date and VAT the
// person chose.
void open_once(ScreenContext& context) {
  if (!first_opening(context.window)) return;
  auto& values = context.window.values;
  values["fecha"] = domain::today(context.store.now());
  // Has to be set explicitly: vat_rate takes an empty choice as 21 %, not as no VAT.
  values["iva"] = "sin";
}

// Any other value of `paso`, including the empty one left after saving or going back, means the
// entry face.
bool confirming(ScreenContext& context) { return context.window.value("paso") == "confirmar"; }
// Only "despues" postpones the payment, so a new window, or one just cleared after saving, starts
// as paid now.
bool left_to_pay(ScreenContext& context) { return context.window.value("pago") == "despues"; }

// Empty when the text does not read as money. The entry face and review_purchase rely on that
// difference between no amount and an amount of zero.
std::optional<std::int64_t> typed_amount(ScreenContext& context) {
  return domain::read_money_text(context.window.value("monto"));
}

// An account number of 0 is what review_purchase refuses as no merchandise account defined.
int merchandise_account(const boost::json::object& settings) {
  return domain::account_of_purpose(settings, "mercaderia");
}

// Returns a copy, because the catalog object it reads from ends with this call. A missing list, or
// one that is not an array, counts as no suppliers.
boost::json::array suppliers(ScreenContext& context) {
  const boost::json::object catalogo = context.store.document_object("catalogo");
  const boost::json::value* list = catalogo.if_contains("proveedores");
  return list && list->is_array() ? list->get_array() : boost::json::array();
}

// Gives empty text for an entry that is not an object, a missing field or a value that is not a
// string, so one malformed entry does not stop the list.
std::string text_of(const boost::json::value& entry, std::string_view field) {
  const boost::json::value* found =
      entry.is_object() ? entry.get_object().if_contains(field) : nullptr;
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

// The chosen supplier's name; empty when none is chosen or it left the catalog.
std::string supplier_name(ScreenContext& context) {
  const std::string chosen = context.window.value("proveedor");
  // Without this check, an entry lacking an id would match an empty choice, since text_of reads a
  // missing id as empty text, and its name would be taken as chosen.
  if (chosen.empty()) return {};
  for (const boost::json::value& entry : suppliers(context))
    if (text_of(entry, "id") == chosen) return text_of(entry, "nombre");
  return {};
}

// Left out of the form when the catalog has no suppliers. The first option has an empty id, the
// same value supplier_name treats as no supplier.
Html supplier_selector(ScreenContext& context) {
  const boost::json::array list = suppliers(context);
  if (list.empty()) return {};
  std::vector<SelectOption> options = {{"", "Sin proveedor"}};
  for (const boost::json::value& entry : list)
    options.push_back({text_of(entry, "id"), text_of(entry, "nombre")});
  return select_field(
      "Proveedor", "proveedor", options,
      {.selected = context.window.value("proveedor"), .live_event = "compras.escribir"});
}

// The net amount and the VAT are shown only when the split says VAT is included; the "sin" choice
// takes the first branch.
std::string vat_help(const domain::PurchaseVat& vat) {
  if (!vat.con_iva) return "Este importe no discrimina IVA.";
  return "Sin IVA " + domain::format_money(vat.neto) + " · IVA " + domain::format_money(vat.iva);
}

// Shows the balance as the store has it now; the amount being typed is not subtracted.
Html merchandise_block(ScreenContext& context, const boost::json::object& settings) {
  const int cuenta = merchandise_account(settings);
  return element(
      "div", {{"class", "bloque-destacado"}},
      {element("span", {}, {text("Se debita de " + domain::account_name(settings, cuenta))}),
       money(context.store.balances().balance(cuenta), "p", "monto-grande"),
       note("Las demás cuentas no se utilizan para compras de mercadería.")});
}

// Each button sends its value with compras.pago, and handle copies it into `pago`. Both chosen
// flags come from the same test, so exactly one button is marked.
Html payment_choices(ScreenContext& context) {
  const bool later = left_to_pay(context);
  return element("h2", {}, {text("Pago")}) +
         element("div", {{"class", "elecciones"}},
                 {choice_button({.label = "Pagada ahora",
                                 .sub_label = "Baja el saldo de Mercadería",
                                 .event = "compras.pago",
                                 .value = "ahora",
                                 .chosen = !later}),
                  choice_button({.label = "Queda por pagar",
                                 .sub_label = "Se ve en el panel, en cuentas por pagar",
                                 .event = "compras.pago",
                                 .value = "despues",
                                 .chosen = later})});
}

Html recent_row(const boost::json::object& settings, const store::Row& compra) {
  std::string small = domain::display_date(compra[key::fecha].str()) + " · " +
                      domain::account_name(settings, domain::account_number(compra[key::cuenta]));
  // Uses the VAT stored with the purchase instead of splitting the amount again, so old rows do
  // not depend on the current rates.
  small += domain::is_true(compra[key::con_iva])
               ? " · Con IVA " + domain::format_money(domain::cents_of(compra[key::iva]))
               : " · Sin IVA";
  if (domain::is_false(compra[key::pagada])) small += " · Por pagar";
  return list_line(compra[key::detalle].str(), small, money(domain::cents_of(compra[key::monto])));
}

Html recent_purchases(ScreenContext& context, const boost::json::object& settings) {
  std::vector<Html> rows;
  for (const store::Row& compra : latest_changed(context.store.tables()["compras"], kRecent))
    rows.push_back(recent_row(settings, compra));
  return titled_list("Últimas compras", std::move(rows), "Aún no hay compras.");
}

// The amount and the VAT choice post as they change, so the equivalence under the amount and the
// split under the VAT follow the typing. An amount that does not read shows the example text and
// is split as 0.
Html entry_face(ScreenContext& context, const boost::json::object& settings) {
  const std::optional<std::int64_t> amount = typed_amount(context);
  const domain::PurchaseVat vat = typed_purchase_vat(amount, context.window.value("iva"));
  return note("Se utiliza únicamente para compras de mercadería.") +
         merchandise_block(context, settings) +
         event_form(
             "compras.revisar",
             {field("Fecha", "fecha", {.type = "date", .value = context.window.value("fecha")}),
              supplier_selector(context),
              field("Detalle", "detalle", {.value = context.window.value("detalle")},
                    "Por ejemplo: carne y pan."),
              field("Monto", "monto",
                    {.value = context.window.value("monto"),
                     .placeholder = "0,00",
                     .input_mode = "decimal",
                     .live_event = "compras.escribir"},
                    amount ? "Equivale a " + domain::format_money(*amount)
                           : "Ejemplo: 8000 o 8000,50"),
              select_field("IVA de la compra", "iva",
                           {{"sin", "Sin IVA"},
                            {"21", "Con IVA 21%"},
                            {"105", "Con IVA 10,5%"},
                            {"27", "Con IVA 27%"}},
                           {.selected = context.window.value("iva"),
                            .live_event = "compras.escribir",
                            .help = vat_help(vat)}),
              payment_choices(context), error_banner(context.window.value("error")),
              element("button", {{"type", "submit"}, {"class", "boton principal"}},
                      {text("Revisar compra")})}) +
         recent_purchases(context, settings);
}

// Works from the stored text again, through the same typed_purchase_vat call as the entry face and
// purchase_arguments, so the figures accepted here are the ones sent to be saved.
Html confirmation_face(ScreenContext& context, const boost::json::object& settings) {
  const domain::PurchaseVat vat =
      typed_purchase_vat(typed_amount(context), context.window.value("iva"));
  const bool later = left_to_pay(context);
  return element(
             "dl", {{"class", "resumen"}},
             {summary_row("Fecha", domain::display_date(context.window.value("fecha"))),
              summary_row("Detalle", domain::trim(context.window.value("detalle"))),
              summary_row("Monto", domain::format_money(vat.monto)),
              summary_row("IVA", vat.con_iva ? domain::format_money(vat.iva) + " sobre " +
                                                   domain::format_money(vat.neto)
                                             : "Sin IVA"),
              summary_row("Cuenta", domain::account_name(settings, merchandise_account(settings))),
              summary_row("Pago", later ? "Queda por pagar" : "Pagada ahora")}) +
         note(later ? "Queda en cuentas por pagar. El saldo de Mercadería baja cuando se registra "
                      "el pago."
                    : "La compra queda registrada y reduce el saldo de esa cuenta. No se puede "
                      "modificar.") +
         confirm_form(context, "compras.confirmar");
}

// Saves nothing. A refusal leaves `paso` alone, so the entry face stays with its message; an empty
// refusal clears any earlier error and moves on to the confirmation face.
void review(EventContext& context) {
  const std::string refusal =
      review_purchase(context.window.value("detalle"), typed_amount(context),
                      merchandise_account(shell::settings_row(context.store)));
  context.window.values["error"] = refusal;
  if (refusal.empty()) context.window.values["paso"] = "confirmar";
}

// Acts only on the confirmation face, so a late second press saves nothing.
void confirm(EventContext& context) {
  if (!confirming(context)) return;
  auto& values = context.window.values;
  const bool later = left_to_pay(context);
  // The supplier's id is sent only while its name is still found in the catalog. If the supplier
  // left between choosing and confirming, id and name both go empty instead of an id without a
  // name. The amount and the account are also read afresh here, not carried over from review.
  const shell::ActionResult result = shell::guardar_compra(
      context.store,
      purchase_arguments({.fecha = context.window.value("fecha"),
                          .detalle = context.window.value("detalle"),
                          .iva = context.window.value("iva"),
                          .proveedor_id = supplier_name(context).empty()
                                              ? std::string()
                                              : context.window.value("proveedor"),
                          .proveedor_nombre = supplier_name(context),
                          .monto = typed_amount(context),
                          .queda_por_pagar = later,
                          .cuenta = merchandise_account(shell::settings_row(context.store))}));
  values["error"] = result.error;
  // After a failure `paso` and the typed values stay as they were, so the confirmation can be
  // pressed again without retyping.
  if (!result.ok) return;
  values["guardado"] = later ? "Compra guardada. Queda por pagar."
                             : "Compra guardada. Se debitó únicamente la cuenta de mercadería.";
  // Emptying the step is what makes the check at the top of confirm stop a repeated press.
  values["paso"] = "";
  // The date and the VAT choice are kept for the next purchase. open_once will not fill them in
  // again, so clearing them here would leave the date blank and the VAT read as 21 %.
  for (const char* cleared : {"detalle", "monto", "proveedor", "pago"}) values[cleared] = "";
}

// From the confirmation face it returns to the entry face with everything typed still there; from
// the entry face it leaves for the start page.
void back(EventContext& context) {
  if (confirming(context))
    context.window.values["paso"] = "";
  else
    context.go_to = "/";
}

}  // namespace

// The settings are read once and passed down, so the parts of one render name the same accounts.
Html PurchaseScreen::render(ScreenContext& context) {
  open_once(context);
  const boost::json::object settings = shell::settings_row(context.store);
  return shell::page_frame(context, {.title = "Compras", .back_event = "compras.volver"},
                           shell::notice_banner(context) +
                               ok_banner(context.window.value("guardado")) +
                               (confirming(context) ? confirmation_face(context, settings)
                                                    : entry_face(context, settings)));
}

void PurchaseScreen::handle(std::string_view event, EventContext& context) {
  open_once(context);
  // Must come before the dispatch: review and confirm read the window's values, not the posted
  // form. It is also all that compras.escribir needs, which is why that event has no branch below.
  keep_typed(context, {"fecha", "detalle", "monto", "iva", "proveedor"});
  if (event == "compras.pago")
    context.window.values["pago"] = context.field("_valor");
  else if (event == "compras.revisar")
    review(context);
  else if (event == "compras.confirmar")
    confirm(context);
  else if (event == "compras.volver")
    back(context);
}

}  // namespace quelvo::screens
