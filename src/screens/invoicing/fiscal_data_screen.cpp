/*
 * Shows and saves what invoicing needs: the issuer's data with certificate and key, and the last
 * voucher numbers already issued. The two forms are separate, each with its own event and its own
 * messages, so one can be saved without the other. Issuer fields live in the window's values,
 * filled once from the saved summary or the built-in issuer and refilled after a successful save.
 * The numbers are read from the store on each render. Certificate, key and password are passed to
 * the save action and are never copied into the window's values.
 */
#include "screens/invoicing/fiscal_data_screen.h"

#include <cmath>

#include "domain/cuit.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "invoicing/fiscal_data.h"
#include "invoicing/issuer.h"
#include "invoicing/voucher_numbers.h"
#include "shell/actions/fiscal_actions.h"
#include "shell/actions/invoicing_documents.h"
#include "shell/actions/voucher_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

using boost::json::object;

// save_fiscal accepts up to four times this for each file, so 400000 bytes pass and 400001 are
// refused.
constexpr std::size_t kFileLimit = 100000;

Html note(std::string_view message) { return element("p", {{"class", "nota"}}, {text(message)}); }

// Gives a field as text whether it was stored as a string or as a number. Numbers are rounded to a
// whole one, so 3 gives "3" and 3.6 gives "4". Other kinds of value, like a missing field, give
// empty text.
std::string text_of(const object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  if (value == nullptr) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_number()) return std::to_string(std::llround(value->to_number<double>()));
  return {};
}

bool flag(const object& record, std::string_view field) {
  return domain::is_true(record.if_contains(field));
}

// The typed fields, filled from the saved summary, else from the built-in issuer.
object filled_values(const object& summary) {
  // Either the CUIT or the name is enough to count as saved data. From then on each field comes
  // from the summary, even when blank there, so saved data is never mixed with the built-in
  // issuer's.
  if (!text_of(summary, "cuit").empty() || !text_of(summary, "razon_social").empty())
    return {{"cuit", domain::cuit_display(text_of(summary, "cuit"))},
            {"razon_social", text_of(summary, "razon_social")},
            {"domicilio", text_of(summary, "domicilio")},
            {"punto_venta", text_of(summary, "punto_venta")},
            {"produccion", text_of(summary, "ambiente") == "produccion" ? "si" : ""},
            {"confirmado", flag(summary, "punto_confirmado") ? "si" : ""}};
  // With nothing saved yet, both boxes start unticked, so production is always a choice made by a
  // person.
  const invoicing::BuiltInIssuer& built_in = invoicing::built_in_issuer();
  return {{"cuit", domain::cuit_display(built_in.cuit)},
          {"razon_social", built_in.razon_social},
          {"domicilio", built_in.domicilio},
          {"punto_venta", std::to_string(built_in.punto_venta)},
          {"produccion", ""},
          {"confirmado", ""}};
}

Html check_banner(bool ok, std::string_view message) {
  return element("div", {{"class", ok ? "aviso aviso-ok" : "aviso aviso-atencion"}},
                 {text(message)});
}

// The checks stored with the summary win. Only when that list is missing or empty are checks
// worked out from the fields in the window, which gives a first view before anything has been
// saved.
Html checks(const object& summary, const object& values) {
  std::vector<Html> banners;
  const auto* saved = summary.if_contains("controles");
  if (saved && saved->is_array() && !saved->get_array().empty()) {
    for (const auto& check : saved->get_array())
      if (check.is_object())
        banners.push_back(
            check_banner(flag(check.get_object(), "ok"), text_of(check.get_object(), "texto")));
  } else {
    for (const invoicing::FiscalCheck& check :
         invoicing::preview_checks(text_of(values, "cuit"), text_of(values, "razon_social"),
                                   text_of(values, "domicilio"), text_of(values, "punto_venta")))
      banners.push_back(check_banner(check.ok, check.texto));
  }
  return element("div", {{"class", "controles"}}, std::move(banners));
}

// Browsers post a checkbox only while it is ticked. The handlers therefore compare with "si" and
// take anything else as unticked.
Html checkbox(std::string_view caption, std::string_view name, bool checked,
              std::string_view live_event = {}) {
  const std::string id = "campo-" + std::string(name);
  std::vector<Attr> attrs = {{"id", id},
                             {"name", std::string(name)},
                             {"type", "checkbox"},
                             {"value", "si"},
                             {"checked", "", checked}};
  // With a live event the box sends its own request as soon as it changes. htmx includes the
  // enclosing form's fields in that post, and the `_evento` set here replaces the form's own, so
  // ticking the box does not save.
  if (!live_event.empty()) {
    attrs.push_back({"hx-post", "/_/evento"});
    attrs.push_back({"hx-trigger", "change"});
    // The event name goes into the JSON as it is, so it must not contain quotes or backslashes.
    attrs.push_back({"hx-vals", "{\"_evento\":\"" + std::string(live_event) + "\"}"});
  }
  return element("div", {{"class", "campo casilla"}},
                 {element("input", attrs, {}), element("label", {{"for", id}}, {text(caption)})});
}

// There is no value to pass, since browsers do not let a page fill in a file input. The id built
// from `name` links the label and the help text to the input, so names must be unique on the page.
Html file_field(std::string_view caption, std::string_view name, std::string_view accept,
                std::string_view help) {
  const std::string id = "campo-" + std::string(name);
  return element("div", {{"class", "campo"}},
                 {element("label", {{"for", id}}, {text(caption)}),
                  element("input",
                          {{"id", id},
                           {"name", std::string(name)},
                           {"type", "file"},
                           {"accept", std::string(accept)},
                           {"aria-describedby", id + "-ayuda"}},
                          {}),
                  element("small", {{"id", id + "-ayuda"}}, {text(help)})});
}

// Two sources meet here. The inputs and the production box follow the window's values, which may
// not be saved yet, while the certificate and key lines follow the stored summary.
Html fiscal_form(shell::ScreenContext& context, const object& summary, const object& values) {
  const bool produccion = text_of(values, "produccion") == "si";
  const bool has_certificate = flag(summary, "certificado");
  const std::string stored =
      std::string(has_certificate ? "Certificado cargado." : "Falta el certificado.") + " " +
      (flag(summary, "clave") ? "Clave privada cargada." : "Falta la clave privada.");
  std::vector<Html> parts = {
      note("Esto lo carga el administrador con el contador. Hacen falta el certificado (.crt) y la "
           "clave privada (.key) que ya usa Brelum. Si deja esos archivos vacíos, se conservan los "
           "ya guardados y no se vuelven a mostrar."),
      note("Active Producción solo cuando Brelum haya dejado de facturar en este punto de venta. "
           "Si los dos lo usan a la vez, los números se pisan. Hasta ese momento puede seguir "
           "haciendo presupuestos."),
      checks(summary, values),
      ok_banner(context.window.value("guardado")),
      check_banner(has_certificate, stored),
      field("CUIT del emisor", "cuit",
            {.value = text_of(values, "cuit"),
             .placeholder = "20-12345678-6",
             .input_mode = "numeric"}),
      field("Razón social", "razon_social", {.value = text_of(values, "razon_social")}),
      field("Domicilio", "domicilio", {.value = text_of(values, "domicilio")}),
      field("Punto de venta", "punto_venta",
            {.value = text_of(values, "punto_venta"),
             .max_length = 5,
             .input_mode = "numeric",
             .digits_only = true},
            "El número de Factura electrónica - Web Services."),
      file_field("Certificado digital", "certificado", ".crt,.cer,.pem,.txt",
                 "El archivo que termina en .crt"),
      file_field("Clave privada", "clave", ".key,.pem,.txt",
                 "El archivo que termina en .key. No se vuelve a mostrar."),
      checkbox("Producción: facturas reales con CAE", "produccion", produccion,
               "datos.produccion")};
  // The confirmation box exists only while production is ticked. The live event of the production
  // box causes the render that swaps it with the note about testing.
  if (produccion)
    parts.push_back(checkbox("Brelum ya no factura en este punto de venta", "confirmado",
                             text_of(values, "confirmado") == "si"));
  else
    parts.push_back(
        note("En prueba no sale un CAE de verdad. El certificado de Brelum es de "
             "producción: no sirve para la prueba."));
  // No value is given, so a typed password is not written back into the page when the form is
  // drawn again.
  parts.push_back(field(
      "Contraseña de administrador", "pin",
      {.type = "password", .input_mode = "numeric", .autocomplete = "off", .digits_only = true},
      "La de su cuenta de administrador."));
  parts.push_back(error_banner(context.window.value("error")));
  parts.push_back(element("button", {{"type", "submit"}, {"class", "boton principal"}},
                          {text("Guardar datos para facturar")}));
  // File inputs send their contents only with multipart encoding; without it just the file names
  // would arrive. The submit button is disabled while the request runs, which prevents a double
  // save.
  return element("form",
                 {{"class", "formulario"},
                  // A new id after each save replaces the form, so the code and the chosen files
                  // are forgotten.
                  {"id", "datos-fiscales-" + context.window.value("ronda")},
                  {"hx-post", "/_/evento"},
                  {"hx-encoding", "multipart/form-data"},
                  {"hx-vals", R"({"_evento":"datos.guardar"})"},
                  {"hx-disabled-elt", "find button[type=submit]"}},
                 {join(std::move(parts))});
}

Html numbering_form(shell::ScreenContext& context, const object& summary) {
  const object numbering = shell::numeracion(context.store);
  const std::int64_t point = shell::issuer_point_of_sale(context.store);
  // The number comes from the vouchers in the table together with the stored numbering, and is
  // then written with the point of sale. It is only a preview: nothing is reserved by showing it.
  const auto next = [&](std::string_view tipo) {
    return invoicing::fiscal_number_text(
        invoicing::next_number(tipo, context.store.tables()["comprobantes"], numbering), point);
  };
  (void)summary;
  std::vector<Html> parts = {
      element("h2", {}, {text("Últimos números ya emitidos")}),
      note("El próximo comprobante usa el número siguiente. Si Brelum ya emitió después, escriba "
           "aquí el último número real. La próxima Factura A sería " +
           next("A") + " y la B " + next("B") + ".")};
  // The second text of each pair is both the key in the numbering and the end of the input's name.
  // save_numbers reads back the same four, so the two lists must change together.
  for (auto [caption, tipo] : {std::pair{"Última Factura A", "A"},
                               {"Última Factura B", "B"},
                               {"Última nota de crédito A", "NCA"},
                               {"Última nota de crédito B", "NCB"}})
    parts.push_back(field(caption, std::string("numero-") + tipo,
                          {.value = text_of(numbering, tipo),
                           .max_length = 8,
                           .input_mode = "numeric",
                           .digits_only = true}));
  // These message keys differ from those of the issuer form, so an error in the numbers does not
  // appear above the other button.
  parts.push_back(error_banner(context.window.value("error_numeros")));
  parts.push_back(ok_banner(context.window.value("numeros_guardados")));
  parts.push_back(element("button", {{"type", "submit"}, {"class", "boton secundario"}},
                          {text("Guardar números")}));
  return element("form",
                 {{"class", "formulario"},
                  {"hx-post", "/_/evento"},
                  {"hx-vals", R"({"_evento":"datos.numeros"})"}},
                 {join(std::move(parts))});
}

// What was typed is stored in the window first, so a refused save does not lose it. The files and
// the password stay in local use only and have to be given again.
void save_fiscal(shell::EventContext& context, object& values) {
  for (const char* name : {"cuit", "razon_social", "domicilio", "punto_venta"})
    values[name] = context.field(name);
  values["produccion"] = context.field("produccion");
  values["confirmado"] = context.field("confirmado");
  const std::string certificado = context.field("certificado");
  const std::string clave = context.field("clave");
  // An earlier success message goes before the checks, so it cannot stand beside a new error.
  values.erase("guardado");
  if (certificado.size() > 4 * kFileLimit || clave.size() > 4 * kFileLimit) {
    values["error"] = "El archivo es demasiado grande.";
    return;
  }
  const std::string cuit = context.field("cuit"), razon = context.field("razon_social"),
                    domicilio = context.field("domicilio"), punto = context.field("punto_venta");
  const invoicing::FiscalInput input{cuit,
                                     razon,
                                     domicilio,
                                     punto,
                                     certificado,
                                     clave,
                                     context.field("produccion") == "si",
                                     context.field("confirmado") == "si"};
  const shell::ActionResult result =
      shell::guardar_datos_fiscales(context.store, context.field("pin"), input);
  if (!result.ok) {
    values["error"] = result.error;
    return;
  }
  values.erase("error");
  // Without this flag the next render fills the fields again from the summary, so the form shows
  // what was really stored.
  values.erase("cargado");
  // The count goes into the form's id: an empty one becomes 1, then 2, and so on. It grows only
  // after a successful save, so a failed one keeps the id unchanged.
  const std::string round = context.window.value("ronda");
  values["ronda"] = std::to_string(round.empty() ? 1 : std::stoi(round) + 1);
  values["guardado"] = "Datos guardados. El certificado y la clave no se vuelven a mostrar.";
}

// The four numbers are collected and checked before the action is called. One bad entry ends the
// method with none of them saved, while a blank entry counts as zero.
void save_numbers(shell::EventContext& context, object& values) {
  object given;
  values.erase("numeros_guardados");
  for (const char* tipo : {"A", "B", "NCA", "NCB"}) {
    const std::string typed(domain::trim(context.field(std::string("numero-") + tipo)));
    if (typed.empty()) {
      given[tipo] = 0;
      continue;
    }
    // Only digits are accepted, so "-1" and "1.5" are refused and "0012" becomes 12. The limit of
    // 15 digits keeps the value well inside a 64-bit integer, so the conversion below cannot
    // overflow and throw.
    if (typed.find_first_not_of("0123456789") != std::string::npos || typed.size() > 15) {
      values["error_numeros"] = "Cada número es un entero, desde cero.";
      return;
    }
    given[tipo] = std::stoll(typed);
  }
  const shell::ActionResult result = shell::guardar_numeracion(context.store, given);
  if (!result.ok) {
    values["error_numeros"] = result.error;
    return;
  }
  values.erase("error_numeros");
  values["numeros_guardados"] = "Números guardados en esta computadora.";
}

}  // namespace

Html FiscalDataScreen::render(shell::ScreenContext& context) {
  const object summary = shell::fiscal_publico(context.store);
  object& values = context.window.values;
  // The fields are filled on the first render and after a successful save. On other renders they
  // keep what was typed, for instance when the production box is switched.
  if (!values.contains("cargado")) {
    for (auto& [name, value] : filled_values(summary)) values[name] = value;
    values["cargado"] = true;
  }
  return shell::page_frame(
      context, {.title = "Datos para facturar", .back_event = "datos.volver"},
      join({fiscal_form(context, summary, values), numbering_form(context, summary)}));
}

void FiscalDataScreen::handle(std::string_view event, shell::EventContext& context) {
  object& values = context.window.values;
  if (event == "datos.volver") context.go_to = "/config";
  // Switching production saves nothing; it keeps the typed fields so that the new render does not
  // lose them.
  if (event == "datos.produccion") {
    // A text field absent from the post keeps its earlier value. The two boxes below are copied
    // without that test, because being absent is exactly how an unticked box arrives.
    for (const char* name : {"cuit", "razon_social", "domicilio", "punto_venta"})
      if (context.form.contains(name)) values[name] = context.field(name);
    values["produccion"] = context.field("produccion");
    values["confirmado"] = context.field("confirmado");
  }
  if (event == "datos.guardar") save_fiscal(context, values);
  if (event == "datos.numeros") save_numbers(context, values);
}

}  // namespace quelvo::screens
