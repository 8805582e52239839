/*
 * Builds the route document from the given stops and publishes its day and stops. Each stop passes
 * through stop_of, which cuts its texts, drops it when there is nowhere and nobody to visit, and
 * adds a map link. Publishing stores the result first and then waits for a sync run, but only when
 * the write succeeded.
 */
#include "backup/route_document.h"

#include <array>

#include "domain/fields.h"
#include "domain/map_link.h"
#include "domain/text_cut.h"

namespace quelvo::backup {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

struct StopText {
  std::string_view field;
  std::size_t limit;
};
constexpr std::array<StopText, 5> kStopTexts = {
    {{"nombre", 80}, {"domicilio", 160}, {"telefono", 40}, {"referencia", 120}, {"detalle", 160}}};

// An entry that is not an object is read as an empty one, so it is dropped without stopping the
// rest of the route.
std::optional<object> stop_of(const value& given) {
  object empty;
  const object& entry = given.is_object() ? given.get_object() : empty;
  object stop;
  for (const StopText& text : kStopTexts)
    stop[text.field] = domain::trimmed_and_cut(domain::text_field(entry, text.field), text.limit);
  // The test follows the trimming and comes before the default name. A name of blanks with the
  // address "Mitre 10" is kept and becomes "Cliente"; with a blank address too, the stop is
  // dropped.
  if (stop["nombre"].get_string().empty() && stop["domicilio"].get_string().empty())
    return std::nullopt;
  if (stop["nombre"].get_string().empty()) stop["nombre"] = "Cliente";
  object place{{"domicilio", stop["domicilio"]}};
  // Coordinates are passed on as given and only when present; they serve the map link and are not
  // fields of the stop.
  for (std::string_view coordinate : {"latitud", "longitud"})
    if (const value* found = entry.if_contains(coordinate)) place[coordinate] = *found;
  stop["mapa"] = domain::map_link(place);
  return stop;
}

}  // namespace

object route_document(std::string_view fecha, const value& stops, std::string_view creado) {
  array paradas;
  if (stops.is_array()) {
    const array& given = stops.get_array();
    // The limit counts given entries, not kept ones. With 90 given and 5 of the first 80 dropped,
    // the route has 75 stops, and the 81st does not move up.
    for (std::size_t i = 0; i < given.size() && i < kMostStops; ++i)
      if (std::optional<object> stop = stop_of(given[i])) paradas.push_back(std::move(*stop));
  }
  return {{"formato", "quelvo-ruta"},
          {"version", 1},
          {"creado", creado},
          {"fecha", domain::trimmed_and_cut(fecha, 10)},
          {"paradas", std::move(paradas)}};
}

shell::ActionResult publicar_recorrido(shell::AppStore& store, const object& route) {
  const value* paradas = route.if_contains("paradas");
  if (!paradas || !paradas->is_array() || paradas->get_array().empty())
    return shell::ActionResult::failure("Ese día no hay domicilios para enviar.");
  object document = store.marked_document(
      {{"key", "recorrido"}, {"fecha", domain::text_field(route, "fecha")}, {"paradas", *paradas}});
  shell::ActionResult written = store.write([&] { store.tables()["meta"].put(document); });
  // The phones should have the route when this answers: one sync run is waited for, with the
  // application's lock let go meanwhile.
  if (written.ok) store.wait_for(store.sincronizar());
  return written;
}

}  // namespace quelvo::backup
