/*
 * Builds one customer's page and answers its events. The id comes from the route, and both render
 * and handle look the customer up anew; if it isn't found, the page says so and only the way back
 * works. Drawing fills the correction form's values first, then shows the debt, the map, either
 * the form or the shortcuts, and the customer's records. An event is offered to the back button,
 * the lists' paging and the correction form, in that order, before the page's own events for
 * location and collection.
 */
#include "screens/customers/customer_detail_screen.h"

#include <cmath>
#include <cstdlib>

#include "access/roles.h"
#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/money/customer_debt.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/office_parts.h"
#include "screens/common/shown_rows.h"
#include "screens/customers/customer_correction_form.h"
#include "screens/customers/customer_list_screen.h"
#include "screens/customers/customer_records.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/actions/location_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

const store::FieldKey kTelefono{"telefono"}, kDomicilio{"domicilio"}, kReferencia{"referencia"},
    kObservacion{"observacion"}, kLatitud{"latitud"}, kRazonSocial{"razon_social"},
    kCondicionIva{"condicion_iva"};

// "/clientes/42" gives "42". The path must hold at least the ten characters of the prefix, as
// substr throws when asked to start beyond the end.
std::string customer_id(const ScreenContext& context) {
  return context.route.path.substr(std::string_view("/clientes/").size());
}

bool may(const ScreenContext& context, std::string_view permission) {
  const access::SignedInUser& user = context.store.user();
  return access::has_permission(user.rol, permission, user.areas);
}

// An unknown condition is shown as stored. The result then points into the argument's own text, so
// it must not outlive it.
std::string_view vat_condition_label(std::string_view condicion) {
  if (condicion == "responsable_inscripto") return "Responsable inscripto";
  if (condicion == "monotributo") return "Monotributo";
  if (condicion == "exento") return "Exento";
  if (condicion == "consumidor_final") return "Consumidor final";
  return condicion;
}

std::string_view debt_word(std::int64_t debt) {
  return debt > 0 ? "Deuda" : debt < 0 ? "Saldo a favor" : "Sin deuda";
}

std::string fiscal_line(const store::Row& cliente) {
  const std::string_view razon = cliente[kRazonSocial].str(), cuit = cliente[key::cuit].str();
  // A VAT condition alone gives no line: it needs a business name or a CUIT beside it. With only a
  // CUIT, the customer's name takes the first place, followed by the CUIT and the condition.
  if (razon.empty() && cuit.empty()) return {};
  std::string line(razon.empty() ? cliente[key::nombre].str() : razon);
  if (!cuit.empty()) line += " · " + domain::cuit_display(cuit);
  if (const std::string_view condicion = cliente[kCondicionIva].str(); !condicion.empty())
    line += " · " + std::string(vat_condition_label(condicion));
  return line;
}

Html optional_line(std::string_view content) {
  return content.empty() ? Html() : note(content, "linea");
}

Html debt_block(const store::Row& cliente, std::int64_t debt) {
  std::string mode(domain::payment_mode_label(cliente[key::modalidad].str()));
  if (const std::string_view telefono = cliente[kTelefono].str(); !telefono.empty())
    mode += " · " + std::string(telefono);
  // Zero is treated like a missing latitude, so the line about a saved location appears only for
  // another number.
  const std::optional<double> latitud = domain::number_of(cliente[kLatitud]);
  return element(
      "div", {{"class", "bloque-destacado"}},
      {customer_state_pill(domain::customer_state(cliente, debt)),
       element("p", {{"class", "monto-grande"}}, {text(domain::format_money(debt))}),
       element("strong", {}, {text(debt_word(debt))}), note(mode, "linea"),
       optional_line(cliente[kDomicilio].str()),
       latitud && *latitud != 0 ? note("Ubicación guardada en este dispositivo", "linea") : Html(),
       optional_line(cliente[kReferencia].str()), optional_line(cliente[kObservacion].str()),
       optional_line(fiscal_line(cliente))});
}

// The location button carries no coordinates: it names "cliente.ubicacion" in data-posicion, and
// save_location expects the reading under "latitud" and "longitud", or a reason in "_valor". It is
// drawn even when there is no map link.
Html map_and_location(const store::Row& cliente) {
  const std::string link = domain::map_link(cliente.to_object());
  return (link.empty() ? Html()
                       : element("a",
                                 {{"href", link},
                                  {"target", "_blank"},
                                  {"rel", "noopener noreferrer"},
                                  {"class", "boton secundario"}},
                                 {text("Abrir en el mapa")})) +
         note("Ese punto queda en el servidor.") +
         element("button",
                 {{"type", "button"},
                  {"class", "boton secundario"},
                  {"data-posicion", "cliente.ubicacion"}},
                 {text("Guardar mi ubicación")});
}

// Customer 7 and delivery 12 give "/facturas/nueva/P?cliente=7&entrega=12". The ids are encoded so
// that a character such as & can't be read as the start of another parameter.
std::string budget_route(std::string_view cliente_id, std::string_view entrega_id = {}) {
  std::string route = "/facturas/nueva/P?cliente=" + domain::percent_encode(cliente_id);
  if (!entrega_id.empty()) route += "&entrega=" + domain::percent_encode(entrega_id);
  return route;
}

// A missing permission leaves an empty piece in place of its button. For collections, handle asks
// for "cobros" again before it acts on the event.
Html shortcuts(const ScreenContext& context, std::string_view cliente_id) {
  return element(
      "div", {{"class", "fila-acciones"}},
      {may(context, "facturas")
           ? route_button("Hacer un presupuesto", budget_route(cliente_id), "boton secundario")
           : Html(),
       may(context, "cobros")
           ? event_button("Registrar cobro", "cliente.cobrar", {}, "boton secundario")
           : Html(),
       event_button("Corregir datos del cliente", "cliente.corregir", {}, "boton secundario")});
}

Html delivery_card(const ScreenContext& context, const store::Row& entrega) {
  // Amounts are whole cents, so the subtraction below is exact: a total of 150000 with 50000
  // collected leaves 100000 cents missing.
  const std::int64_t total = domain::cents_of(entrega[key::monto_total]);
  const std::int64_t collected = domain::cents_of(entrega[key::monto_cobrado]);
  return element(
      "article", {{"class", "tarjeta"}},
      {element("div", {{"class", "tarjeta-cabeza"}},
               {element("h3", {}, {text(domain::display_date(entrega[key::fecha].str()))}),
                payment_pill(entrega[key::estado].str())}),
       element("p", {}, {text(entrega[key::descripcion].str())}),
       element("p", {{"class", "importe"}}, {text(domain::format_money(total))}),
       note("Cobrado " + domain::format_money(collected) + " · Falta " +
            domain::format_money(total - collected)),
       may(context, "facturas")
           ? route_button("Presupuesto de esta entrega",
                          budget_route(entrega[key::cliente_id].str(), domain::record_id(entrega)),
                          "boton secundario")
           : Html()});
}

Html collection_line(const store::Row& cobro) {
  return list_line(domain::display_date(cobro[key::fecha].str()), cobro[key::detalle].str(),
                   money(domain::cents_of(cobro[key::monto])));
}

Html deliveries(ScreenContext& context, std::string_view cliente_id) {
  const std::vector<store::Row> rows =
      customer_records(context.store.tables()["entregas"], cliente_id);
  const std::size_t shown = shown_rows(context, "entregas");
  std::vector<Html> cards;
  // With 25 deliveries and 10 to show, ten cards are built and more_rows is given both numbers.
  // The size test covers a limit larger than the list.
  for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
    cards.push_back(delivery_card(context, rows[i]));
  return element("h2", {}, {text("Entregas")}) + list_or_note(cards, "Sin entregas.") +
         more_rows("entregas", shown, rows.size());
}

Html collections(ScreenContext& context, std::string_view cliente_id) {
  const std::vector<store::Row> rows =
      customer_records(context.store.tables()["cobros"], cliente_id);
  const std::size_t shown = shown_rows(context, "cobros");
  std::vector<Html> lines;
  for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
    lines.push_back(collection_line(rows[i]));
  return titled_list("Cobros", std::move(lines), "Sin cobros adicionales.") +
         more_rows("cobros", shown, rows.size());
}

// The notice passed on by the screen before is shown; one left by this page (a saved location)
// waits for the next screen that shows notices.
Html entry_notice(ScreenContext& context) {
  auto& values = context.window.values;
  if (!values.contains("_entrada")) {
    values["_entrada"] = true;
    return shell::notice_banner(context);
  }
  // The pending notice is set aside so that notice_banner finds none, then put back. With
  // "Ubicación guardada." waiting, this drawing omits it and the text is still in the window for
  // the next screen.
  const std::string pending = std::exchange(context.window.aviso, {});
  Html banner = shell::notice_banner(context);
  context.window.aviso = pending;
  return banner;
}

Html not_found(ScreenContext& context) {
  return shell::page_frame(context, {.title = "Cliente", .back_event = "cliente.volver"},
                           entry_notice(context) + note("No se encontró ese cliente."));
}

std::optional<double> coordinate(const EventContext& context, std::string_view name) {
  const std::string typed = context.field(name);
  char* end = nullptr;
  const double value = std::strtod(typed.c_str(), &end);
  // The whole text must be a number: "-34" is taken, while "-34x" stops early and gives no value.
  // The empty text needs its own check, because strtod then also stops at the end of the text,
  // having read nothing.
  if (typed.empty() || end != typed.c_str() + typed.size()) return std::nullopt;
  return value;
}

void save_location(EventContext& context, std::string_view cliente_id) {
  const std::string reason = context.field("_valor");
  // Without a location service there is no reading to look at, so this reason ends first with its
  // own message.
  if (reason == "sin-servicio") {
    context.window.aviso = "Este teléfono no entregó la ubicación.";
    return;
  }
  const std::optional<double> latitud = coordinate(context, "latitud"),
                              longitud = coordinate(context, "longitud");
  // A coordinate that is missing or not a number counts as a failed reading, so the action below
  // gets two parsed numbers or isn't called. The test is for a missing value, so a reading of 0
  // passes.
  if (reason == "sin-lectura" || !latitud || !longitud) {
    context.window.aviso = "No se pudo leer la ubicación. Puede abrir el mapa con el domicilio.";
    return;
  }
  const shell::ActionResult result =
      shell::guardar_ubicacion(context.store, cliente_id, *latitud, *longitud);
  context.window.aviso = result.ok ? "Ubicación guardada." : result.error;
}

}  // namespace

Html CustomerDetailScreen::render(ScreenContext& context) {
  const std::string id = customer_id(context);
  const store::Row* found = context.store.tables()["clientes"].get(id);
  if (found == nullptr) return not_found(context);
  const store::Row cliente = *found;
  // Must come before correction_form, which draws from the window's values and not from this row.
  fill_correction_once(context, cliente);
  const bool open = !context.window.value("abierto").empty();
  return shell::page_frame(
      context, {.title = std::string(cliente[key::nombre].str()), .back_event = "cliente.volver"},
      join({entry_notice(context), ok_banner(context.window.value("guardado")),
            debt_block(cliente, context.store.debts().debt(id)), map_and_location(cliente),
            open ? correction_form(context) : shortcuts(context, id), deliveries(context, id),
            collections(context, id)}));
}

void CustomerDetailScreen::handle(std::string_view event, EventContext& context) {
  const std::string id = customer_id(context);
  // Handled before the lookup, so the back button also works on the page of a customer that isn't
  // found.
  if (event == "cliente.volver") {
    context.go_to = "/clientes";
    return;
  }
  const store::Row* found = context.store.tables()["clientes"].get(id);
  if (found == nullptr || handle_more_rows(event, context)) return;
  // An event could come before this window has drawn the customer; without filling first, a save
  // would send empty fields in place of the stored ones.
  fill_correction_once(context, *found);
  if (handle_correction_event(event, context, id)) return;
  if (event == "cliente.ubicacion") save_location(context, id);
  if (event == "cliente.cobrar" && may(context, "cobros")) {
    // The customer is handed to the collections page through the window, as the route "/cobros"
    // carries no id.
    context.window.cobro_cliente = id;
    context.go_to = "/cobros";
  }
}

}  // namespace quelvo::screens
