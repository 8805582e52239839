/*
 * Puts a screen's content under a common head and above it the state of the connection and of
 * updates. A screen describes its head in a PageFrame and passes its content ready made; empty
 * fields leave their part out. The one-shot notice is not added by page_frame: a screen that wants
 * it puts notice_banner in its content.
 */
#include "shell/frame/page_frame.h"

#include "backup/update_notice.h"
#include "ui/controls.h"

namespace quelvo::shell {

using namespace ui;

namespace {

// Shown only with nube() set and a user signed in. The button takes its busy state from the store,
// while the message beside it comes from this window's values.
Html refresh_control(ScreenContext& context) {
  if (!context.store.nube() || !context.store.signed_in()) return {};
  std::string message = context.window.value("_actualizado");
  return element("div", {{"class", "actualizar"}},
                 {busy_event_button("Actualizar datos", "Actualizando…", "marco.actualizar",
                                    "boton secundario", context.store.consultando()),
                  message.empty() ? Html() : element("small", {}, {text(message)})});
}

Html connection_line(ScreenContext& context) {
  // Progress of a sync takes the place of the connection notice, so at most one status line is
  // shown.
  std::string progress = context.store.sync_progress_text();
  if (!progress.empty())
    return element("p", {{"class", "conexion tono-ok"}, {"role", "status"}}, {text(progress)});
  ConnectionNotice notice = context.store.connection_notice();
  if (notice.text.empty()) return {};
  // The notice's tone becomes the end of a CSS class name, so a new tone needs a matching style.
  return element("p", {{"class", "conexion tono-" + notice.tone}, {"role", "status"}},
                 {text(notice.text)});
}

}  // namespace

Html page_frame(ScreenContext& context, const PageFrame& frame, Html content) {
  std::vector<Html> head;
  if (!frame.back_event.empty())
    head.push_back(event_button("Volver", frame.back_event, {}, "boton volver"));
  head.push_back(element("h1", {}, {text(frame.title)}));
  if (!frame.detail.empty())
    head.push_back(element("p", {{"class", "detalle"}}, {text(frame.detail)}));
  head.push_back(element("span", {{"class", "separador"}}));
  head.push_back(refresh_control(context));
  if (!frame.action_text.empty())
    head.push_back(event_button(frame.action_text, frame.action_event, {}, "boton principal"));
  // The element with id aviso-actualizacion is written even when the banner inside it is empty, so
  // the page has it at every render.
  return element("section", {{"class", "espacio"}},
                 {element("header", {{"class", "cabecera"}}, head),
                  element("div", {{"class", "contenido"}},
                          {connection_line(context),
                           element("div", {{"id", "aviso-actualizacion"}},
                                   {backup::update_banner(context.store)}),
                           std::move(content)})});
}

Html notice_banner(ScreenContext& context) {
  const std::string& notice = context.window.take_notice();
  if (notice.empty()) return {};
  return element("div", {{"class", "aviso aviso-ok"}, {"role", "status"}},
                 {element("span", {}, {text(notice)}),
                  event_button("Cerrar", "marco.cerrar_aviso", {}, "boton enlace")});
}

// Only the closing of the notice is handled here; for any other event the answer is false and the
// router passes it on to the screen.
bool handle_page_frame_event(std::string_view event, EventContext& context) {
  if (event == "marco.cerrar_aviso") {
    context.window.aviso_mostrado.clear();
    return true;
  }
  return false;
}

}  // namespace quelvo::shell
