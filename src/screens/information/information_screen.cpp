/*
 * Shows fixed help cards together with the company's contact data, and gives administrators a form
 * to change that data. One table of fields drives the card, the form and the copying of typed
 * values, so all of them follow the same keys and order. The form works on a copy in the window's
 * values, loaded once from the stored document. Saving sends the posted fields to the store action
 * and leaves its outcome in the same values, where the next render finds it.
 */
#include "screens/information/information_screen.h"

#include "access/roles.h"
#include "shell/actions/catalog_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

// `key` does three jobs: it names the value in the stored document, the input in the form and the
// copy in the window's values. Changing one key therefore changes where existing data is looked
// up, too.
struct CompanyField {
  const char* key;
  const char* shown_as;  // before the value on the card; empty for the note
  const char* caption;   // on the administrator's form
  const char* input_mode;
};
// The order here is the order of the lines on the card and of the inputs on the form. A new entry
// also has to be passed to the save in `handle`, which lists its fields by hand.
constexpr CompanyField kCompanyFields[] = {
    {"telefono", "Teléfono: ", "Teléfono de contacto", "tel"},
    {"zona", "Zona de reparto: ", "Zona de reparto", ""},
    {"horario", "Horario: ", "Horario", ""},
    {"nota", "", "Nota para el equipo", ""},
};

Html card(std::string_view title, std::initializer_list<std::string_view> paragraphs) {
  std::vector<Html> parts = {element("h2", {}, {text(title)})};
  for (std::string_view paragraph : paragraphs)
    parts.push_back(element("p", {}, {text(paragraph)}));
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

// A missing key and a value that is not a string both give empty text, so callers need no check of
// their own.
std::string stored_text(const boost::json::object& info, const char* key) {
  const auto* value = info.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// Empty values are skipped, so a company with only a telephone gets a single line such as
// "Teléfono: 123".
Html company_card(const boost::json::object& info) {
  std::vector<Html> parts = {element("h2", {}, {text("Datos de la empresa")})};
  for (const CompanyField& f : kCompanyFields) {
    std::string value = stored_text(info, f.key);
    if (!value.empty()) parts.push_back(element("p", {}, {text(std::string(f.shown_as) + value)}));
  }
  // The heading is already in the list, so a size of one means that no field had a value. The card
  // is then left out instead of showing a bare title.
  if (parts.size() == 1) return {};
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

// The fields take the stored values once, when the screen first shows them.
void load_form_once(ScreenContext& context, const boost::json::object& info) {
  auto& values = context.window.values;
  // Without this flag each render would put the stored values back over what the administrator has
  // typed.
  if (values.contains("_cargado")) return;
  for (const CompanyField& f : kCompanyFields) values[f.key] = stored_text(info, f.key);
  values["_cargado"] = true;
}

// Loading has to come first, because the inputs below take their text from the window's values and
// not from `info`.
Html company_form(ScreenContext& context, const boost::json::object& info) {
  load_form_once(context, info);
  std::vector<Html> fields;
  for (const CompanyField& f : kCompanyFields)
    fields.push_back(field(f.caption, f.key,
                           {.value = context.window.value(f.key), .input_mode = f.input_mode}));
  return element(
      "article", {{"class", "tarjeta"}},
      {element("h2", {}, {text("Completar datos de la empresa")}),
       element("p", {{"class", "ayuda"}},
               {text("Estos datos se muestran en el ingreso y en esta pantalla. Quedan en este "
                     "dispositivo.")}),
       ok_banner(context.window.value("guardado")),
       event_form("informacion.guardar",
                  {join(fields), error_banner(context.window.value("error")),
                   element("button", {{"type", "submit"}, {"class", "boton principal"}},
                           {element("span", {{"class", "si-libre"}}, {text("Guardar información")}),
                            element("span", {{"class", "si-ocupado"}}, {text("Guardando…")})})})});
}

}  // namespace

Html InformationScreen::render(ScreenContext& context) {
  boost::json::object info = context.store.document_object("info_empresa");
  std::vector<Html> parts = {
      element("p", {{"class", "nota"}},
              {text("Quelvo ordena las entregas de comida, el dinero cobrado y los presupuestos. "
                    "Cada usuario trabaja con las pantallas de su función.")}),
      company_card(info),
      card("Cómo abrirlo",
           {"En el menú izquierdo, use Instalar en el escritorio. Se descarga Instalar Quelvo. "
            "Ábralo una sola vez.",
            "El ícono queda en el escritorio y en Inicio. Puede arrastrarlo a la barra de tareas. "
            "Después se abre desde ahí.",
            "En el celular, use Poner en la pantalla principal. El ícono queda en el teléfono y se "
            "abre como una aplicación.",
            "Guardar backup baja un archivo .quelvo. En la otra computadora se abre con Abrir "
            "backup."}),
      card("Cómo se registra el día",
           {"El repartidor carga cada entrega y marca si se pagó, si falta una diferencia o si no "
            "se abonó.",
            "Si quedó una deuda, después se carga un cobro. La entrega ya registrada no se "
            "modifica.",
            "Lo cobrado se reparte solo entre las cuatro cuentas, según los porcentajes "
            "vigentes."}),
      card("Las cuatro cuentas",
           {"Mercadería se usa para las compras. Gastos admite pagos. Reparto y Ganancia admiten "
            "retiros.",
            "Si al repartir sobran centavos, se asignan a Mercadería.",
            "Cambiar un porcentaje no modifica lo que ya se cobró."}),
      card("Presupuesto y factura",
           {"El presupuesto es un PDF para el cliente. El archivo dice que ese documento no es "
            "válido como factura.",
            "La factura oficial se emite en la computadora. El celular carga preventas, entregas y "
            "compras, y hace presupuestos y remitos. Esos datos quedan en el servidor.",
            "En Datos para facturar el administrador carga el certificado, la clave y el punto de "
            "venta. Cuando Brelum deja ese punto, se activa Producción y cada factura pide su "
            "CAE."}),
      card("Información complementaria del cliente",
           {"En cada cliente se puede agregar el domicilio de entrega, una referencia y una "
            "observación.",
            "La referencia sirve para el piso, el timbre o las calles. La observación sirve para "
            "el horario o una indicación del pedido."}),
  };
  // The form goes after the help cards. Since it is built only here, the window's copy of the
  // company data is loaded only for administrators.
  if (access::is_administrator(context.store.user().rol))
    parts.push_back(company_form(context, info));
  return shell::page_frame(context, {.title = "Información", .back_event = "informacion.volver"},
                           element("div", {{"class", "tarjetas"}}, std::move(parts)));
}

void InformationScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "informacion.volver") {
    // The way back depends on where the screen was opened from: `origen=config` returns to the
    // settings, and a missing or different value goes to the start page.
    context.go_to = context.route.query_value("origen") == "config" ? "/config" : "/";
    return;
  }
  if (event != "informacion.guardar") return;
  // The values are matched by position, so this order must stay the same as the order of the
  // members in CompanyInfo.
  shell::CompanyInfo typed{context.field("telefono"), context.field("zona"),
                           context.field("horario"), context.field("nota")};
  // The typed text is kept before the save is tried. `_cargado` stays set, so after a failure the
  // form shows what was typed and not the stored values.
  for (const CompanyField& f : kCompanyFields) context.window.values[f.key] = context.field(f.key);
  shell::ActionResult result = shell::guardar_info_empresa(context.store, typed);
  // Both messages are written each time, one of them empty, so a success clears an earlier error
  // and an error clears an earlier success.
  context.window.values["error"] = result.ok ? "" : result.error;
  context.window.values["guardado"] = result.ok ? "Información guardada en este dispositivo." : "";
}

}  // namespace quelvo::screens
