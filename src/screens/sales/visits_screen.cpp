/*
 * Offers a form to record a visit, a call or a note about a customer, with recent entries under
 * it. The draft lives in the window values: each event first copies the submitted fields there,
 * then applies its own change, and render draws the form from those values. Saving reads the same
 * draft and either leaves an error beside it or clears part of it. A customer comes from the
 * choices and is kept by id, or is just a typed name.
 */
#include "screens/sales/visits_screen.h"

#include "domain/days.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/collections/collection_lists.h"
#include "screens/common/office_parts.h"
#include "shell/actions/visit_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

constexpr std::size_t kChoices = 6;
constexpr std::size_t kRecent = 20;
// Each name is both a form field and the window value it is kept under, so the two must stay
// equal. The chosen customer and type are not listed because they arrive through `_valor`.
constexpr const char* kTypedFields[] = {"buscar", "nombre", "notas", "proximo"};

const store::FieldKey kTipo{"tipo"}, kClienteNombre{"cliente_nombre"}, kNotas{"notas"},
    kProximo{"proximo"};

// Any other type, an empty one included, reads as "Visita", in line with the default in kind().
std::string_view kind_label(std::string_view tipo) {
  if (tipo == "llamado") return "Llamado";
  if (tipo == "nota") return "Nota";
  return "Visita";
}

// Null both when nobody is chosen and when the kept id no longer finds a customer. In either case
// the picker offers the search again and save falls back on the typed name.
const store::Row* selected_customer(ScreenContext& context) {
  const std::string id = context.window.value("cliente");
  return id.empty() ? nullptr : context.store.tables()["clientes"].get(id);
}

// The default is not written to the window. Going through here is what makes the marked button and
// the saved type agree when no type was pressed.
std::string kind(ScreenContext& context) {
  const std::string tipo = context.window.value("tipo");
  return tipo.empty() ? "visita" : tipo;
}

Html customer_picker(ScreenContext& context) {
  if (const store::Row* cliente = selected_customer(context))
    return element("div", {{"class", "bloque-destacado"}},
                   {element("span", {}, {text("Cliente")}),
                    element("strong", {}, {text((*cliente)[key::nombre].str())}),
                    event_button("Cambiar cliente", "visitas.cambiar", {}, "boton secundario")});
  // Choosing a customer does not clear the search, so "Cambiar cliente" comes back to the same
  // text and choices.
  const std::string search = context.window.value("buscar");
  std::vector<Html> choices;
  for (const store::Row& cliente :
       customer_choices(context.store.tables()["clientes"], search, kChoices))
    choices.push_back(choice_button({.label = cliente[key::nombre].str(),
                                     .event = "visitas.elegir",
                                     .value = domain::record_id(cliente)}));
  return field("Cliente", "buscar",
               {.value = search, .placeholder = "Elegir", .live_event = "visitas.escribir"}) +
         element("div", {{"class", "elecciones"}}, std::move(choices));
}

Html kind_choices(ScreenContext& context) {
  const std::string chosen = kind(context);
  std::vector<Html> buttons;
  for (std::string_view tipo : {"visita", "llamado", "nota"})
    buttons.push_back(choice_button({.label = kind_label(tipo),
                                     .event = "visitas.tipo",
                                     .value = tipo,
                                     .chosen = chosen == tipo}));
  return element("div", {{"class", "elecciones"}, {"role", "group"}, {"aria-label", "Tipo"}},
                 std::move(buttons));
}

// A textarea has no value attribute, so the draft is written as its content.
Html notes_area(ScreenContext& context) {
  return element("div", {{"class", "campo"}},
                 {element("label", {{"for", "campo-notas"}}, {text("Qué se habló")}),
                  element("textarea", {{"id", "campo-notas"}, {"name", "notas"}, {"rows", "3"}},
                          {text(context.window.value("notas"))})});
}

Html recent_entry(const boost::json::object& entry) {
  // Entries are loose JSON: a field that is missing or not text reads as empty, which drops the
  // notes and return lines below.
  auto text_of = [&](std::string_view name) {
    const boost::json::value* found = entry.if_contains(name);
    return found && found->is_string() ? std::string(found->get_string()) : std::string();
  };
  const std::string nombre = text_of("cliente_nombre");
  std::vector<Html> parts = {element("strong", {}, {text(nombre.empty() ? "Sin cliente" : nombre)}),
                             note(domain::display_date(text_of("fecha")) + " · " +
                                      std::string(kind_label(text_of("tipo"))),
                                  "linea")};
  if (const std::string notas = text_of("notas"); !notas.empty())
    parts.push_back(note(notas, "linea"));
  if (const std::string proximo = text_of("proximo"); !proximo.empty())
    parts.push_back(note("Volver el " + domain::display_date(proximo), "linea"));
  return element("li", {{"class", "tarjeta"}}, std::move(parts));
}

Html recent_visits(ScreenContext& context) {
  // `lista` points inside this object, so it has to outlive the loop.
  const boost::json::object gestiones = context.store.document_object("gestiones");
  const boost::json::value* lista = gestiones.if_contains("lista");
  std::vector<Html> entries;
  if (lista && lista->is_array())
    for (const boost::json::value& entry : lista->get_array()) {
      // Counts the entries drawn, not the elements visited, so a malformed element does not use up
      // one of the 20 places. The list is read from the front, so showing the recent ones relies
      // on the newest being stored first.
      if (entries.size() == kRecent) break;
      if (entry.is_object()) entries.push_back(recent_entry(entry.get_object()));
    }
  return titled_list("Recientes", std::move(entries), "Todavía no hay visitas.");
}

// A field absent from the form keeps its earlier value, as the search does while a chosen customer
// hides it. A field sent empty does overwrite, so text can be erased.
void keep_typed(EventContext& context) {
  for (const char* name : kTypedFields)
    if (context.form.contains(name)) context.window.values[name] = context.field(name);
}

void save(EventContext& context) {
  auto& values = context.window.values;
  // A chosen customer wins over a typed name: id and name then both come from its row. Otherwise
  // the id goes empty with the typed name.
  const store::Row* cliente = selected_customer(context);
  const shell::ActionResult result = shell::guardar_gestion(
      context.store,
      {{"clienteId", cliente ? std::string(domain::record_id(*cliente)) : std::string()},
       {"clienteNombre",
        cliente ? std::string((*cliente)[key::nombre].str()) : context.window.value("nombre")},
       {"tipo", kind(context)},
       {"notas", context.window.value("notas")},
       {"proximo", context.window.value("proximo")},
       {"fecha", domain::today(context.store.now())}});
  values["error"] = result.error;
  // On failure the whole draft stays, so the person can correct it and save again.
  if (!result.ok) return;
  // The customer and the type are kept, ready for another entry about the same person.
  for (const char* cleared : {"notas", "nombre", "proximo"}) values[cleared] = "";
  context.window.aviso = "Visita registrada.";
}

}  // namespace

Html VisitsScreen::render(ScreenContext& context) {
  return shell::page_frame(
      context,
      {.title = "Visitas y llamados",
       .detail = "Queda anotado quién atendió y cuándo volver",
       .back_event = "visitas.volver"},
      join({shell::notice_banner(context),
            event_form(
                "visitas.guardar",
                {customer_picker(context),
                 field("O un nombre nuevo", "nombre", {.value = context.window.value("nombre")}),
                 kind_choices(context), notes_area(context),
                 field("Próximo contacto", "proximo",
                       {.type = "date", .value = context.window.value("proximo")}),
                 error_banner(context.window.value("error")),
                 element("button", {{"type", "submit"}, {"class", "boton principal"}},
                         {text("Guardar")})}),
            recent_visits(context)}));
}

void VisitsScreen::handle(std::string_view event, EventContext& context) {
  // Has to run before the branches: save reads the notes and the date from the window, not from
  // the form, and would otherwise miss what was just typed. It is also all that "visitas.escribir"
  // needs, which is why that event has no branch.
  keep_typed(context);
  auto& values = context.window.values;
  if (event == "visitas.elegir") values["cliente"] = context.field("_valor");
  if (event == "visitas.cambiar") values["cliente"] = "";
  if (event == "visitas.tipo") values["tipo"] = context.field("_valor");
  if (event == "visitas.guardar") save(context);
  if (event == "visitas.volver") context.go_to = "/";
}

}  // namespace quelvo::screens
