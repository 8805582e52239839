/*
 * Draws and runs an editor for one catalog list, picked by the route both when drawing and when an
 * event arrives. Rendering puts an add form above the stored entries. The add, change and remove
 * events each take a fresh copy of the stored array, build the edited one through the
 * catalog_entry functions and hand it to save, the one place here that writes to the store. The
 * window values carry the typed form texts, the error and a count of refused edits from an event
 * to the next drawing.
 */
#include "screens/catalog/catalog_list_screen.h"

#include <boost/json/serialize.hpp>

#include "domain/ids.h"
#include "screens/catalog/catalog_entry.h"
#include "screens/catalog/whole_number.h"
#include "shell/actions/catalog_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// Returns a copy, so callers can edit it freely; the store changes only when save passes an array
// back.
boost::json::array stored_entries(const shell::AppStore& store, const CatalogList& list) {
  return shell::catalogo(store).at(list.list).as_array();
}

// Counts refused so far. The counts of the list take it into their identity, so after a refusal
// the page builds them anew from the stored values instead of keeping the refused text, even in
// the input that still has the focus.
std::int64_t refusals(ScreenContext& context) {
  const auto* value = context.window.values.if_contains("_rechazos");
  return value && value->is_int64() ? value->get_int64() : 0;
}

Html add_field(ScreenContext& context, const ListField& f) {
  // Money wins over whole number: a price gets the decimal keyboard, a stock count the numeric
  // one, and a name passes an empty mode.
  std::string_view keyboard = f.money ? "decimal" : f.whole_number ? "numeric" : "";
  return field(f.caption, f.key, {.value = context.window.value(f.key), .input_mode = keyboard},
               f.help);
}

Html add_form(ScreenContext& context, const CatalogList& list) {
  std::vector<Html> fields;
  for (const ListField& f : list.fields) fields.push_back(add_field(context, f));
  return event_form(
      "catalogo.agregar",
      {join(fields), error_banner(context.window.value("error")),
       element("button", {{"type", "submit"}, {"class", "boton principal"}}, {text("Agregar")})});
}

std::string event_values(std::string_view event, std::string_view key, std::string_view field) {
  // Serialized rather than concatenated, so quotes in a key are escaped and hx-vals stays valid
  // JSON.
  return boost::json::serialize(
      boost::json::object{{"_evento", event}, {"_valor", key}, {"_campo", field}});
}

// The count edited in place: saved when the person leaves the input.
Html list_input(ScreenContext& context, const boost::json::object& entry, std::string_view key,
                const ListField& f) {
  std::string nombre = field_text(entry, "nombre");
  // For key abc after two refusals the id is cantidad-abc-2. The name cantidad is what change
  // reads whichever field is edited; _campo tells which one it is.
  return element("label", {{"class", "en-lista"}},
                 {element("span", {}, {text("Quedan")}),
                  element("input", {{"id", "cantidad-" + std::string(key) + "-" +
                                               std::to_string(refusals(context))},
                                    {"name", "cantidad"},
                                    {"type", "text"},
                                    {"inputmode", "numeric"},
                                    {"autocomplete", "off"},
                                    {"value", field_text(entry, f.key)},
                                    {"aria-label", "Cantidad de " + nombre},
                                    {"hx-post", "/_/evento"},
                                    {"hx-trigger", "change"},
                                    {"hx-vals", event_values("catalogo.cambiar", key, f.key)}})});
}

Html entry_row(ScreenContext& context, const CatalogList& list, const boost::json::value& value,
               std::size_t position) {
  // A value that is not an object draws nothing but still uses up its position, so the position
  // keys of later entries keep matching the stored array.
  if (!value.is_object()) return {};
  const boost::json::object& entry = value.as_object();
  std::string key = entry_key(value, position);
  std::string summary = entry_summary(list, entry);
  std::vector<Html> right;
  for (const ListField& f : list.fields)
    if (f.editable_in_list) right.push_back(list_input(context, entry, key, f));
  right.push_back(event_button("Quitar", "catalogo.quitar", key, "boton secundario"));
  return element("li", {{"class", "fila"}, {"id", "entrada-" + key}},
                 {element("div", {{"class", "fila-texto"}},
                          {element("strong", {}, {text(field_text(entry, "nombre"))}),
                           summary.empty() ? Html() : element("small", {}, {text(summary)})}),
                  element("div", {{"class", "fila-acciones"}}, right)});
}

Html entries(ScreenContext& context, const CatalogList& list) {
  boost::json::array stored = stored_entries(context.store, list);
  if (stored.empty()) return element("p", {{"class", "vacio"}}, {text(list.empty_text)});
  std::vector<Html> rows;
  for (std::size_t i = 0; i < stored.size(); ++i)
    rows.push_back(entry_row(context, list, stored[i], i));
  return element("ul", {{"class", "lista"}}, std::move(rows));
}

// The whole list is saved; a refusal of the store shows in the error banner.
bool save(EventContext& context, const CatalogList& list, boost::json::array entries) {
  shell::ActionResult result =
      shell::guardar_catalogo(context.store, {{list.list, std::move(entries)}});
  if (!result.ok) context.window.values["error"] = result.error;
  return result.ok;
}

void add(EventContext& context, const CatalogList& list) {
  auto& values = context.window.values;
  // The typed texts go into the window first, so a refusal by new_entry or by the store draws the
  // form again with what was typed.
  for (const ListField& f : list.fields) values[f.key] = context.field(f.key);
  NewEntry added = new_entry(
      list, [&](std::string_view key) { return context.field(key); }, domain::new_id());
  // Set before saving: a good entry clears the old message, and save can still write the store's
  // refusal afterwards.
  values["error"] = added.error;
  if (!added.entry) return;
  boost::json::array entries = stored_entries(context.store, list);
  entries.push_back(std::move(*added.entry));
  if (!save(context, list, std::move(entries))) return;
  // Reached only after a successful save, so a refused entry keeps its texts in the form.
  for (const ListField& f : list.fields) values.erase(f.key);
  context.focus = list.fields.front().key;  // ready for the next entry
}

// The field name arrives with the event, so it is checked against the list: in precios only stock
// passes, while nombre, precio or an unknown key gives false and change does nothing.
bool editable(const CatalogList& list, std::string_view key) {
  for (const ListField& f : list.fields)
    if (f.key == key) return f.editable_in_list;
  return false;
}

void change(EventContext& context, const CatalogList& list) {
  std::string field = context.field("_campo");
  if (!editable(list, field)) return;
  std::string typed = context.field("cantidad");
  // A refused text is not kept: the input shows the stored value again.
  if (!read_whole_number(typed).valid) {
    // with_field_changed answers nothing both for an invalid text and for an unchanged one, so the
    // refusal is settled here first. Typing 12a raises the count from 0 to 1, which gives the
    // inputs new ids; an empty text is valid and removes the field.
    context.window.values["_rechazos"] = refusals(context) + 1;
    return;
  }
  auto changed = with_field_changed(stored_entries(context.store, list), context.field("_valor"),
                                    field, typed);
  if (changed) save(context, list, std::move(*changed));
}

void remove(EventContext& context, const CatalogList& list) {
  // When no entry has that key, for instance because it was already removed, nothing is saved.
  auto kept = without_entry(stored_entries(context.store, list), context.field("_valor"));
  if (kept) save(context, list, std::move(*kept));
}

}  // namespace

Html CatalogListScreen::render(ScreenContext& context) {
  const CatalogList& list = catalog_list_for(context.route.path);
  return shell::page_frame(context,
                           {.title = std::string(list.title), .detail = std::string(list.detail)},
                           element("div", {{"class", "editor-lista"}},
                                   {add_form(context, list), entries(context, list)}));
}

void CatalogListScreen::handle(std::string_view event, EventContext& context) {
  const CatalogList& list = catalog_list_for(context.route.path);
  if (event == "catalogo.agregar")
    add(context, list);
  else if (event == "catalogo.cambiar")
    change(context, list);
  else if (event == "catalogo.quitar")
    remove(context, list);
}

}  // namespace quelvo::screens
