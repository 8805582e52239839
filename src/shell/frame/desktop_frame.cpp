/*
 * Builds the signed-in page around a screen that is already rendered: the menu beside it and,
 * while the window's search is open, a dialog over both. The search keeps its state in two fields
 * of the window session, an open flag and the typed text; events change them and the next render
 * draws from them, so nothing is held here between calls. Events that lead elsewhere set go_to on
 * the context instead of drawing anything. search_modules serves both the result list and the
 * submitted search, so the two agree on the order of matches.
 */
#include "shell/frame/desktop_frame.h"

#include "access/roles.h"
#include "backup/data_controls.h"
#include "domain/comparison.h"
#include "ui/controls.h"

namespace quelvo::shell {

using namespace ui;

namespace {

// A route without a required permission is open to every user. The router's refused() is the
// negation of this test, so change both together, or the menu will offer entries that end at the
// refusal screen or hide ones that would open.
bool may_open(const AppStore& store, std::string_view route) {
  std::optional<std::string_view> needed = access::route_permission(route);
  const access::SignedInUser& user = store.user();
  return !needed || access::has_permission(user.rol, *needed, user.areas);
}

// Goes through the whole entry table once per group, so a group gathers its entries in table order
// even when its rows are not adjacent. The active entry is recognised by address, which works
// because active_entry points into the same static vector; when it is null, no entry is marked.
Html menu_groups_html(ScreenContext& context) {
  const MenuEntry* active = active_entry(context.route.path);
  std::vector<Html> groups;
  for (std::string_view group : menu_groups()) {
    std::vector<Html> entries;
    for (const MenuEntry& entry : menu_entries()) {
      if (entry.group != group || !may_open(context.store, entry.route)) continue;
      entries.push_back(
          element("li", {}, {route_button(entry.title, entry.route, "entrada", &entry == active)}));
    }
    // A group with no entry the user may open is dropped together with its heading.
    if (entries.empty()) continue;
    groups.push_back(
        element("div", {{"class", "grupo"}},
                {element("h2", {}, {text(group)}), element("ul", {}, std::move(entries))}));
  }
  return element("nav", {{"class", "grupos"}, {"aria-label", "Módulos"}}, groups);
}

Html menu(ScreenContext& context) {
  const std::string& message = context.window.mensaje_pie;
  return element(
      "aside", {{"class", "menu"}},
      {element("div", {{"class", "marca"}},
               {element("span", {{"class", "marca-signo"}, {"aria-hidden", "true"}}, {text("Q")}),
                element("span", {}, {text("Quelvo")})}),
       element(
           "button",
           {{"type", "button"},
            {"class", "buscar-modulo"},
            {"data-atajo", "k"},
            {"hx-post", "/_/evento"},
            {"hx-vals", R"({"_evento":"marco.buscar_abrir"})"}},
           {element("span", {}, {text("Buscar módulo…")}), element("kbd", {}, {text("Ctrl K")})}),
       menu_groups_html(context),
       element("footer", {{"class", "pie"}},
               {backup::data_buttons(context),
                event_button("Cerrar sesión", "marco.salir", {}, "boton secundario",
                             {{"hx-confirm", "¿Cerrar sesión?"}}),
                message.empty() ? Html() : element("small", {}, {text(message)})})});
}

Html search_results(std::string_view typed) {
  std::vector<const MenuEntry*> found = search_modules(typed);
  if (found.empty())
    return element("p", {{"class", "vacio"}}, {text("No hay un módulo con ese nombre.")});
  std::vector<Html> items;
  for (const MenuEntry* entry : found) {
    // The route is pasted into JSON text without escaping, so routes in the menu table must not
    // contain quotes or backslashes.
    items.push_back(element("li", {},
                            {element("button",
                                     {{"type", "button"},
                                      {"class", "resultado"},
                                      {"hx-post", "/_/evento"},
                                      {"hx-vals", R"({"_evento":"marco.buscar_elegir","_valor":")" +
                                                      std::string(entry->route) + "\"}"}},
                                     {element("strong", {}, {text(entry->title)}),
                                      element("span", {}, {text(entry->text)})})}));
  }
  return element("ul", {{"class", "resultados"}}, std::move(items));
}

// The input posts by itself: marco.buscar_texto once typing has paused for 120 ms, or
// marco.buscar_cerrar on Escape, with the type of the browser event telling them apart. The form
// around it carries marco.buscar_ir. The typed text is written back as the input's value so that a
// redraw keeps it.
Html module_search(ScreenContext& context) {
  if (!context.window.buscador_abierto) return {};
  const std::string& typed = context.window.buscador_texto;
  return element(
      "div", {{"class", "buscador"}},
      {element("div", {{"class", "velo"},
                       {"hx-post", "/_/evento"},
                       {"hx-trigger", "click"},
                       {"hx-vals", R"({"_evento":"marco.buscar_cerrar"})"}}),
       element(
           "div", {{"class", "dialogo"}, {"role", "dialog"}, {"aria-label", "Buscar módulo"}},
           {event_form("marco.buscar_ir",
                       {element("input",
                                {{"name", "texto"},
                                 {"type", "search"},
                                 {"value", typed},
                                 {"placeholder", "Buscar módulo…"},
                                 {"aria-label", "Buscar módulo"},
                                 {"autocomplete", "off"},
                                 {"autofocus", ""},
                                 {"hx-post", "/_/evento"},
                                 {"hx-trigger", "input changed delay:120ms, keyup[key=='Escape']"},
                                 {"hx-vals",
                                  "js:{_evento: event.type === 'keyup' ? "
                                  "'marco.buscar_cerrar' : 'marco.buscar_texto'}"}},
                                {})},
                       "formulario buscar"),
            search_results(typed)})});
}

}  // namespace

std::vector<const MenuEntry*> search_modules(std::string_view typed) {
  std::string wanted = domain::comparison_form(typed);
  std::vector<const MenuEntry*> found;
  for (const MenuEntry& entry : menu_entries()) {
    // The three texts are joined with spaces and searched as one string, so the typed text must
    // appear in it as one unbroken piece. If its comparison form is empty, find succeeds at
    // position 0 and every entry is returned.
    std::string haystack = domain::comparison_form(
        std::string(entry.title) + " " + std::string(entry.text) + " " + std::string(entry.group));
    if (haystack.find(wanted) != std::string::npos) found.push_back(&entry);
  }
  return found;
}

Html desktop_frame(ScreenContext& context, Html screen) {
  return element("div", {{"class", "escritorio"}},
                 {menu(context), element("main", {{"class", "area"}}, {std::move(screen)}),
                  module_search(context)});
}

// True means the event is consumed, even if nothing changed; false lets the router try the page
// frame and then the screen.
bool handle_desktop_frame_event(std::string_view event, EventContext& context) {
  WindowSession& window = context.window;
  if (event == "marco.buscar_abrir") {
    window.buscador_abierto = true;
    // Clearing on opening gives a new search an empty field however the last one ended, since
    // closing leaves the text in place.
    window.buscador_texto.clear();
  } else if (event == "marco.buscar_cerrar") {
    window.buscador_abierto = false;
  } else if (event == "marco.buscar_texto") {
    window.buscador_texto = context.field("texto");
  } else if (event == "marco.buscar_ir" || event == "marco.buscar_elegir") {
    std::string route = context.field("_valor");
    if (event == "marco.buscar_ir") {
      // A submitted search takes the first match in menu order, while a chosen result brings its
      // own route in _valor.
      std::vector<const MenuEntry*> found = search_modules(context.field("texto"));
      route = found.empty() ? "" : std::string(found.front()->route);
    }
    // Without a match the route is empty: the dialog stays open and the page does not move.
    if (!route.empty()) {
      window.buscador_abierto = false;
      context.go_to = route;
    }
  } else if (backup::handle_data_event(event, context)) {
    return true;
  } else if (event == "marco.salir") {
    context.store.sign_out();
    window.base_ok = false;
    // Signed out, the router shows the login screen for any route; going to "/" drops the old
    // route from the address, and replacing the location avoids a new history entry.
    context.go_to = "/";
    context.replace_location = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace quelvo::shell
