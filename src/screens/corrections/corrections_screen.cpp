/*
 * Draws the correction page and answers its events, with everything it remembers held in the
 * window's values. The kind in "tipo" decides which rows are listed, the row in "fila" decides
 * whether a form is drawn below them, and "confirmado" must be "1" before a save goes through. An
 * event changes those values and the next drawing reads them again.
 */
#include "screens/corrections/corrections_screen.h"

#include "screens/corrections/correction_form.h"
#include "screens/corrections/correction_rows.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// Passing the window's value through correction_kind gives the id of a listed kind even while
// "tipo" is empty or unknown, so the functions below needn't check it.
std::string kind_of(const shell::WindowSession& window) {
  return std::string(correction_kind(window.value("tipo")).id);
}

Html kind_buttons(const std::string& chosen) {
  std::vector<Html> buttons;
  for (const CorrectionKind& kind : correction_kinds())
    buttons.push_back(choice_button({.label = kind.title,
                                     .event = "correcciones.tipo",
                                     .value = kind.id,
                                     .chosen = kind.id == chosen}));
  return element(
      "div",
      {{"class", "elecciones pestanas"}, {"role", "group"}, {"aria-label", "Tipo de registro"}},
      std::move(buttons));
}

// The search narrows only this list. A chosen row that the search leaves out loses its button, yet
// its form stays open, since render looks at "fila" alone.
Html row_buttons(ScreenContext& context, const std::string& kind) {
  const std::string chosen = context.window.value("fila");
  std::vector<Html> buttons;
  for (const CorrectionRow& row :
       correction_rows(context.store, kind, context.window.value("buscar")))
    buttons.push_back(choice_button({.label = row.title,
                                     .sub_label = row.small,
                                     .event = "correcciones.fila",
                                     .value = row.id,
                                     .chosen = row.id == chosen}));
  if (buttons.empty())
    return element("p", {{"class", "vacio"}}, {text("No hay registros para corregir.")});
  return element("div", {{"class", "elecciones filas-correccion"}}, std::move(buttons));
}

// A row id belongs to the kind it was picked from, so the choice and its confirmation are dropped
// with the old kind. The searched text stays and is applied to the new kind's rows.
void choose_kind(EventContext& context) {
  auto& values = context.window.values;
  values["tipo"] = context.field("_valor");
  values["fila"] = "";
  values["confirmado"] = "";
}

void choose_row(EventContext& context) {
  auto& values = context.window.values;
  values["fila"] = context.field("_valor");
  values["confirmado"] = "";
  values["error"] = "";
  values["ok"] = "";
  // Comes after the row is stored and the old messages are cleared: it is given the new "fila",
  // and nothing here then overwrites what it sets.
  load_correction(context, kind_of(context.window), context.window.value("fila"));
}

void save(EventContext& context) {
  auto& values = context.window.values;
  if (context.window.value("confirmado") != "1") {
    values["error"] = "Marque la confirmación para guardar la corrección.";
    return;
  }
  // A refused save returns before the row and the tick are cleared, so the form is drawn again.
  // Only a successful one empties "fila", which closes it.
  if (!save_correction(context, kind_of(context.window), context.window.value("fila"))) return;
  values["ok"] = "Corrección guardada.";
  values["confirmado"] = "";
  values["fila"] = "";
}

// Events sent from inside the form carry its fields.
bool from_form(std::string_view event) {
  // The prefix test takes in "correcciones.cliente" itself. "correcciones.marca" and
  // "correcciones.estado" have no branch in handle, where keeping the form's fields is all that is
  // done for them.
  return event == "correcciones.guardar" || event == "correcciones.marca" ||
         event == "correcciones.estado" || event.starts_with("correcciones.cliente") ||
         event == "correcciones.cambiar_cliente" || event == "correcciones.buscar_cliente";
}

}  // namespace

Html CorrectionsScreen::render(ScreenContext& context) {
  const std::string kind = kind_of(context.window);
  std::vector<Html> parts = {
      element(
          "p", {{"class", "nota"}},
          {text("Elija el registro, modifique el dato y confirme. No pide contraseña. El cambio "
                "queda en esta computadora y en el próximo backup.")}),
      ok_banner(context.window.value("ok")),
      error_banner(context.window.value("error")),
      kind_buttons(kind),
      field("Buscar", "buscar",
            {.value = context.window.value("buscar"),
             .placeholder = "Nombre, fecha o detalle",
             .live_event = "correcciones.buscar"}),
      row_buttons(context, kind)};
  if (!context.window.value("fila").empty()) parts.push_back(correction_form(context, kind));
  return shell::page_frame(context,
                           {.title = "Corregir registros",
                            .detail = "Las correcciones se hacen acá, no en la carga del día.",
                            .back_event = "correcciones.volver"},
                           join(std::move(parts)));
}

void CorrectionsScreen::handle(std::string_view event, EventContext& context) {
  auto& values = context.window.values;
  // Runs before the branches, so a picked or removed customer is written to "f_cliente" after the
  // sent fields and is the value that remains.
  if (from_form(event)) keep_correction_typed(context, kind_of(context.window));
  if (event == "correcciones.volver")
    context.go_to = "/config";
  else if (event == "correcciones.tipo")
    choose_kind(context);
  else if (event == "correcciones.buscar")
    values["buscar"] = context.field("buscar");
  else if (event == "correcciones.fila")
    choose_row(context);
  else if (event == "correcciones.cliente")
    values["f_cliente"] = context.field("_valor");
  else if (event == "correcciones.cambiar_cliente")
    values["f_cliente"] = "";
  else if (event == "correcciones.guardar")
    save(context);
}

}  // namespace quelvo::screens
