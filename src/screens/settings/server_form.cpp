/*
 * Draws the form that changes the server and carries out the change. What is typed goes into the
 * window's values, from which the fields are drawn again and the button learns whether something
 * is still blank. Sending passes those same values to conectar_nube and leaves the outcome in
 * "error" and "ok", which the settings screen shows.
 */
#include "screens/settings/server_form.h"

#include "domain/text.h"
#include "screens/common/form_controls.h"
#include "shell/actions/server_actions.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

// Spaces alone count as blank, because the value is trimmed before the test.
bool blank(const shell::WindowSession& window, std::string_view key) {
  return domain::trim(window.value(key)).empty();
}

}  // namespace

Html server_form(shell::ScreenContext& context) {
  const shell::WindowSession& window = context.window;
  return form_of(
      "config.servidor",
      {element("h2", {}, {text("Cambiar el servidor")}),
       element("p", {{"class", "nota"}},
               {text("Solo esta cuenta puede hacerlo. La dirección nueva les llega a las otras "
                     "cuentas y a los celulares. Todos quedan en el mismo servidor. El anterior "
                     "tiene que seguir un momento, hasta que cada aparato se abra una vez.")}),
       field("Dirección", "servidor_direccion",
             {.type = "url",
              .value = window.value("servidor_direccion"),
              .placeholder = "https://",
              .input_mode = "url",
              .live_event = "config.servidor_escribir"},
             "Comienza con https://"),
       field("Clave pública", "servidor_clave",
             {.value = window.value("servidor_clave"),
              .live_event = "config.servidor_escribir",
              .version = int(window.values.contains("servidor_vaciada"))},
             "La clave para publicar. No es la clave secreta del servidor."),
       busy_submit("Cambiar el servidor para todos", "Cambiando…",
                   blank(window, "servidor_direccion") || blank(window, "servidor_clave"))},
      "formulario tarjeta");
}

// True means that the event belongs to this form, not that the change succeeded; a failure is told
// through "error".
bool handle_server_event(std::string_view event, shell::EventContext& context) {
  if (event != "config.servidor_escribir" && event != "config.servidor") return false;
  auto& values = context.window.values;
  // Both events bring the fields up to date first, so a send uses what its own form carries and
  // not only what earlier typing left.
  for (const char* key : {"servidor_direccion", "servidor_clave"})
    if (context.form.contains(key)) values[key] = context.field(key);
  if (event == "config.servidor") {
    values["error"] = "";
    values["ok"] = "";
    const shell::ActionResult result =
        shell::conectar_nube(context.store, context.window.value("servidor_direccion"),
                             context.window.value("servidor_clave"));
    values["error"] = result.error;
    if (result.ok) {
      // Only a success empties the key; after a failure both fields stay for another try. The
      // empty key also makes the form count as blank again.
      values["servidor_clave"] = "";
      // Its presence changes the key field's version from 0 to 1 at the next drawing.
      values["servidor_vaciada"] = true;
      values["ok"] =
          "Servidor cambiado. Los demás aparatos lo toman cuando abren el programa, si el servidor "
          "anterior sigue un momento en línea.";
    }
  }
  return true;
}

}  // namespace quelvo::screens
