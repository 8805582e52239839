/*
 * Shows one stored voucher and lets the user delete it in two steps. The window value
 * `confirmando` decides which face is drawn: the voucher with its actions, or the question before
 * deleting. `handle` moves between the two by setting and erasing that value, and deletes only
 * while it is present. Both `render` and `handle` look the record up anew from the id in the
 * route, so each copes with a voucher that is not there.
 */
#include "screens/invoicing/voucher_view_screen.h"

#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "invoicing/pdf/printed_voucher.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/voucher_numbers.h"
#include "screens/invoicing/voucher_blocks.h"
#include "shell/actions/invoicing_documents.h"
#include "shell/actions/voucher_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kCae{"cae"};
const store::FieldKey kEsNota{"es_nota"};
const store::FieldKey kRazonSocial{"razon_social"};
const store::FieldKey kEntregaId{"entrega_id"};

// Everything after the prefix is the id: "/facturas/ab12" gives "ab12". The path must be at least
// as long as the prefix, or `substr` throws.
std::string voucher_id(const shell::ScreenContext& context) {
  return context.route.path.substr(std::string_view("/facturas/").size());
}

// Reads the row through the same function that prepares the printed voucher, instead of reading
// its fields a second way, so that the preview and the print start from one reading.
invoicing::VoucherAmounts stored_amounts(const store::Row& row) {
  invoicing::pdf::PrintedVoucher stored = invoicing::pdf::printed_voucher(row.to_object());
  invoicing::VoucherAmounts amounts;
  amounts.lineas = std::move(stored.lineas);
  amounts.neto = stored.neto;
  amounts.iva = stored.iva;
  amounts.total = stored.total;
  amounts.ivas = std::move(stored.ivas);
  // A voucher stored without a subtotal uses its total in that place.
  amounts.subtotal = stored.has_subtotal ? stored.subtotal : stored.total;
  amounts.descuento = stored.descuento;
  return amounts;
}

// Gives nothing when the delivery is not found, and the preview then leaves that entry out.
std::optional<PreviewDelivery> delivery_of(shell::ScreenContext& context, const store::Row& row) {
  const store::Row* entrega = context.store.tables()["entregas"].get(row[kEntregaId].str());
  if (entrega == nullptr) return std::nullopt;
  return PreviewDelivery{std::string((*entrega)[key::fecha].str()),
                         std::string((*entrega)[key::descripcion].str())};
}

// Draws the voucher and its actions. It also writes to the window, to remember that the automatic
// download was given.
Html normal_face(shell::ScreenContext& context, const store::Row& row, const std::string& id) {
  const std::string_view tipo = row[kTipo].str();
  const std::string number =
      invoicing::voucher_number_text(row, shell::issuer_point_of_sale(context.store));
  const invoicing::VoucherAmounts amounts = stored_amounts(row);
  std::vector<Html> parts = {shell::notice_banner(context)};
  // `pdf=1` stays in the route while the page is drawn again and again, so the route alone would
  // repeat the download at each render. The mark `pdf_dado` limits it to the first.
  if (context.route.query_value("pdf") == "1" && !context.window.values.contains("pdf_dado")) {
    parts.push_back(pdf_download_frame(id));
    context.window.values["pdf_dado"] = true;
  }
  parts.push_back(
      element("a", {{"class", "boton principal"}, {"href", pdf_address(id)}, {"download", ""}},
              {text("Descargar PDF")}));
  parts.push_back(error_banner(context.window.value("error")));
  // Only an invoice A or B that is not itself marked as a note offers a credit note. A leads to
  // NCA and B to NCB, with this voucher's id as `factura`.
  if ((tipo == "A" || tipo == "B") && !domain::is_true(row[kEsNota]))
    parts.push_back(route_button(
        "Nota de crédito",
        "/facturas/nueva/" + std::string(tipo == "A" ? "NCA" : "NCB") + "?factura=" + id,
        "boton secundario"));
  // The preview gets a pointer to the local `amounts`; that holds because it builds its Html
  // before returning.
  parts.push_back(
      voucher_preview({tipo, number, std::string(row[key::fecha].str()),
                       std::string(row[kRazonSocial].str()), std::string(row[key::cuit].str()),
                       delivery_of(context, row), &amounts, std::string(row[kCae].str())}));
  // A voucher with a CAE gets the explanation in place of the delete button.
  if (!row[kCae].str().empty())
    parts.push_back(element(
        "p", {{"class", "nota"}},
        {text(
            "Esta factura ya tiene CAE. Para anularla, emita una nota de crédito. No se borra.")}));
  else
    parts.push_back(event_button(tipo == "P" ? "Eliminar presupuesto" : "Eliminar comprobante",
                                 "comprobante.eliminar", {}, "boton peligro"));
  return join(std::move(parts));
}

// Repeats kind, number, customer and total, so the user can check which voucher is about to go.
// The confirm button carries `hx-disabled-elt`, with which htmx disables it while its request
// runs, so a double click does not send it twice.
Html confirmation_face(shell::ScreenContext& context, const store::Row& row) {
  return element(
      "div", {{"class", "tarjeta"}},
      {element(
           "dl", {{"class", "resumen"}},
           {element("dt", {}, {text(invoicing::kind_title(row[kTipo].str()))}),
            element("dd", {},
                    {text(invoicing::voucher_number_text(
                        row, shell::issuer_point_of_sale(context.store)))}),
            element("dt", {}, {text("Cliente")}),
            element("dd", {}, {text(row[kRazonSocial].str())}), element("dt", {}, {text("Total")}),
            element("dd", {}, {text(domain::format_money(domain::cents_of(row[key::total])))})}),
       element("p", {{"class", "nota"}},
               {text("Se elimina este comprobante de esta computadora. No se puede recuperar.")}),
       error_banner(context.window.value("error")),
       event_button("Confirmar y eliminar", "comprobante.confirmar", {}, "boton peligro",
                    {{"hx-disabled-elt", "this"}}),
       event_button(row[kTipo].str() == "P" ? "Volver al presupuesto" : "Volver al comprobante",
                    "comprobante.no_eliminar", {}, "boton secundario")});
}

}  // namespace

Html VoucherViewScreen::render(shell::ScreenContext& context) {
  const std::string id = voucher_id(context);
  const store::Row* row = context.store.tables()["comprobantes"].get(id);
  if (row == nullptr)
    return shell::page_frame(
        context, {.title = "Presupuesto", .back_event = "comprobante.volver"},
        element("p", {{"class", "nota"}}, {text("No se encontró ese presupuesto.")}));
  const bool confirming = context.window.value("confirmando") == "si";
  return shell::page_frame(
      context,
      {.title = std::string(invoicing::kind_title((*row)[kTipo].str())),
       .back_event = "comprobante.volver"},
      confirming ? confirmation_face(context, *row) : normal_face(context, *row, id));
}

void VoucherViewScreen::handle(std::string_view event, shell::EventContext& context) {
  const std::string id = voucher_id(context);
  const store::Row* row = context.store.tables()["comprobantes"].get(id);
  // Copied out of the row because it is needed after the delete, when the row should no longer be
  // read. A missing voucher counts as kind P.
  const std::string tipo = row ? std::string((*row)[kTipo].str()) : "P";
  auto& values = context.window.values;
  if (event == "comprobante.volver") {
    // On the question, going back returns to the voucher; the next one leaves for the list of its
    // kind.
    if (values.contains("confirmando")) {
      values.erase("confirmando");
      values.erase("error");
    } else {
      context.go_to = row ? list_of_kind(tipo) : "/facturas";
    }
  }
  if (event == "comprobante.eliminar") {
    values["confirmando"] = "si";
    values.erase("error");
  }
  if (event == "comprobante.no_eliminar") {
    values.erase("confirmando");
    values.erase("error");
  }
  // Without `confirmando` the event does nothing, so a confirmation counts only after the question
  // was opened.
  if (event == "comprobante.confirmar" && values.contains("confirmando")) {
    const shell::ActionResult result = shell::borrar_comprobante(context.store, id);
    // On failure `confirmando` stays, so the question is drawn again with the error in it.
    if (!result.ok) {
      values["error"] = result.error;
      return;
    }
    // Drops the question, any error and the download mark together. The notice is kept outside
    // `values`, and is set afterwards for the list page to show.
    values.clear();
    context.window.aviso = tipo == "P" ? "Presupuesto eliminado." : "Comprobante eliminado.";
    context.go_to = list_of_kind(tipo);
  }
}

}  // namespace quelvo::screens
