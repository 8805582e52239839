/*
 * Builds one JSON stop per door for the given day, publishes them as a single route document and
 * leaves the outcome in two window values that the banners read. The day is read from the store
 * again when the button is pressed, so what goes out is the data of that moment, not what the page
 * last drew.
 */
#include "screens/route/route_publication.h"

#include "backup/route_document.h"
#include "domain/text.h"
#include "screens/record_fields.h"
#include "screens/route/route_day.h"
#include "screens/route/stop_groups.h"
#include "ui/controls.h"

namespace quelvo::screens {

using boost::json::object;

namespace {

std::string joined_texts(const StopGroup& group) {
  std::string joined;
  for (const StopEntry& entry : group.entries) {
    // The trim only decides whether a text counts; the text itself is joined untrimmed. "pan", " "
    // and "leche" give "pan · leche", with no empty slot.
    if (domain::trim(entry.texto).empty()) continue;
    if (!joined.empty()) joined += " · ";
    joined += entry.texto;
  }
  return joined;
}

// The phone reaches the door through the group's first customer: its phone, its landmark and
// where it is on the map.
object stop_of(const StopGroup& group) {
  object stop{{"nombre", stop_names(group)},
              {"domicilio", group.domicilio},
              {"detalle", joined_texts(group)},
              {"telefono", ""},
              {"referencia", ""}};
  if (const store::Row* cliente = group.entries.front().cliente) {
    const object customer = cliente->to_object();
    // Latitude and longitude have no default above, so those keys are absent when the customer
    // lacks them.
    for (std::string_view copied : {"telefono", "referencia", "latitud", "longitud"})
      if (const boost::json::value* found = customer.if_contains(copied)) stop[copied] = *found;
  }
  return stop;
}

}  // namespace

ui::Html publication_banners(const shell::WindowSession& window) {
  return ui::join(
      {ui::error_banner(window.value("error_envio")), ui::ok_banner(window.value("ok_envio"))});
}

bool handle_publication_event(std::string_view event, shell::EventContext& context,
                              std::string_view day) {
  if (event != "rutas.enviar") return false;
  auto& values = context.window.values;
  // Cleared before the attempt, so a failed send cannot leave an earlier success message showing.
  values["ok_envio"] = "";
  const RouteDay route = route_day(context.store, day);
  boost::json::array stops;
  for (const StopGroup& group : stop_groups(context.store, route)) stops.push_back(stop_of(group));
  const shell::ActionResult result = backup::publicar_recorrido(
      context.store, backup::route_document(day, stops, context.store.now_stamp()));
  values["error_envio"] = result.error;
  if (result.ok) values["ok_envio"] = "Hoja enviada. El celular la ve al actualizar.";
  return true;
}

}  // namespace quelvo::screens
