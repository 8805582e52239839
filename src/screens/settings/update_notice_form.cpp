/*
 * Draws the form that announces a new version and publishes what it holds. A field shows the
 * window's value once there is one and the stored notice until then. Typing only updates the
 * window; sending also publishes, and leaves the outcome in "error" and "ok" for the settings
 * screen's banners.
 */
#include "screens/settings/update_notice_form.h"

#include "backup/update_notice.h"
#include "domain/fields.h"
#include "screens/common/form_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

// The form starts from the notice already announced, so a second announcement edits the first.
std::string notice_value(shell::ScreenContext& context, std::string_view key) {
  // The test is for presence, not for text: a field the user has emptied stays empty instead of
  // filling up again with the announced notice.
  if (context.window.values.contains(key)) return context.window.value(key);
  const boost::json::object notice = context.store.document_object("actualizacion");
  // Any key other than "aviso_version" reads the message, so a third field would need its own case
  // here.
  return std::string(domain::text_field(notice, key == "aviso_version" ? "version" : "mensaje"));
}

}  // namespace

Html update_notice_form(shell::ScreenContext& context) {
  return form_of(
      "config.aviso",
      {element("h2", {}, {text("Avisar una actualización")}),
       element("p", {{"class", "nota"}},
               {text("Escriba la versión nueva y una frase. El celular y la computadora del "
                     "cliente muestran el aviso. El instalador se sigue enviando aparte. No se "
                     "instala solo.")}),
       field(
           "Versión", "aviso_version",
           {.value = notice_value(context, "aviso_version"), .live_event = "config.aviso_escribir"},
           "Por ejemplo 1.2.24"),
       field("Qué cambia", "aviso_mensaje",
             {.value = notice_value(context, "aviso_mensaje"),
              .max_length = 180,
              .live_event = "config.aviso_escribir"}),
       busy_submit("Enviar aviso", "Enviando…")},
      "formulario tarjeta");
}

bool handle_update_notice_event(std::string_view event, shell::EventContext& context) {
  if (event != "config.aviso_escribir" && event != "config.aviso") return false;
  auto& values = context.window.values;
  // Must run before the publishing below, which reads the two texts from the window and not from
  // the form.
  for (const char* key : {"aviso_version", "aviso_mensaje"})
    if (context.form.contains(key)) values[key] = context.field(key);
  if (event == "config.aviso") {
    const shell::ActionResult result =
        backup::publicar_actualizacion(context.store, context.window.value("aviso_version"),
                                       context.window.value("aviso_mensaje"));
    // Both messages are written whatever the outcome, so a failure also removes an earlier success
    // text.
    values["error"] = result.error;
    values["ok"] =
        result.ok ? "Aviso enviado. Los aparatos enlazados lo ven al actualizar los datos." : "";
  }
  return true;
}

}  // namespace quelvo::screens
