/*
 * Builds the pieces of page that several voucher screens put together: a section listing stored
 * vouchers, a card showing one voucher, and the addresses and price text that go with them. The
 * list reads the `comprobantes` table itself, while the card draws just what its caller hands
 * over, so it can show a voucher that is not stored. Nothing here writes to the store or to the
 * window; the caller keeps the number of rows to show and answers the event of the button.
 */
#include "screens/invoicing/voucher_blocks.h"

#include <algorithm>

#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/money.h"
#include "domain/row_values.h"
#include "invoicing/quantity_text.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/voucher_numbers.h"
#include "shell/actions/invoicing_documents.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

namespace {

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kUpdatedAt{"updated_at"};
const store::FieldKey kFecha{"fecha"};
const store::FieldKey kRazonSocial{"razon_social"};
const store::FieldKey kTotal{"total"};

// The whole row is a button whose `data-ruta` is "/facturas/" plus the record id; the view screen
// cuts the id back out of that path.
Html voucher_row(const store::Row& row, std::int64_t fallback_point) {
  const std::string title = std::string(invoicing::kind_title(row[kTipo].str())) + " " +
                            invoicing::voucher_number_text(row, fallback_point);
  const std::string route = "/facturas/" + std::string(domain::record_id(row));
  return element("button", {{"type", "button"}, {"class", "fila-lista"}, {"data-ruta", route}},
                 {element("span", {{"class", "fila-texto"}},
                          {element("strong", {}, {text(title)}),
                           element("span", {{"class", "nota"}},
                                   {text(domain::display_date(row[kFecha].str()) + " · " +
                                         std::string(row[kRazonSocial].str()))})}),
                  element("span", {{"class", "pildora"}},
                          {text(domain::format_money(domain::cents_of(row[kTotal])))})});
}

// `strong` adds the class that marks the closing total.
Html amount_row(std::string_view label, std::int64_t cents, bool strong = false) {
  return element("div", {{"class", strong ? "fila-importe total" : "fila-importe"}},
                 {element("span", {}, {text(label)}),
                  element("span", {}, {text(domain::format_money(cents))})});
}

// An empty result has a meaning: the voucher is fiscal and has a CAE, and the caller then writes
// the CAE text. Kinds X and P are answered before `cae` is looked at, so they keep their own note
// whatever it holds. The returned views point at literals and outlive the call.
std::string_view closing_note(std::string_view tipo, const std::string& cae) {
  if (tipo == "X")
    return "Remito. Este documento no es válido como factura ni como comprobante de ARCA.";
  if (tipo == "P")
    return "Presupuesto. Este documento no es válido como factura ni como comprobante de ARCA.";
  if (!cae.empty()) return {};
  return "Todavía sin CAE. No es un comprobante de ARCA hasta que ARCA la autorice.";
}

}  // namespace

// Gathers the matching rows first, because both the total and the newest ones are needed, then
// orders and draws no more than `shown` of them.
Html voucher_list_block(shell::ScreenContext& context,
                        std::initializer_list<std::string_view> kinds, std::string_view empty,
                        std::size_t shown, std::string_view more_event) {
  std::vector<store::Row> rows;
  context.store.tables()["comprobantes"].for_each([&](const store::Row& row) {
    if (std::find(kinds.begin(), kinds.end(), row[kTipo].str()) != kinds.end()) rows.push_back(row);
  });
  const std::size_t total = rows.size();
  // Compares the stamps as text, so the order follows time as long as they share one format that
  // sorts like time.
  const auto newer = [](const store::Row& a, const store::Row& b) {
    return a[kUpdatedAt].str() > b[kUpdatedAt].str();
  };
  // The smaller of the two numbers keeps the middle of the partial sort inside the vector. With
  // 120 vouchers and `shown` at 50, 50 are kept and the note reads "Se muestran 50 de 120."
  const std::size_t kept = std::min(shown, total);
  // Puts only the first `kept` rows in order and leaves the rest unordered, which is enough since
  // they are not drawn. Rows with equal stamps may come out in any order.
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(),
                    newer);
  std::vector<Html> parts = {element("h2", {}, {text("Registrados en este dispositivo")})};
  if (total == 0) {
    parts.push_back(element("p", {{"class", "nota"}}, {text(empty)}));
    return element("section", {{"class", "lista-comprobantes"}}, std::move(parts));
  }
  // Read once here and passed to every row, and not read at all for an empty list.
  const std::int64_t point = shell::issuer_point_of_sale(context.store);
  std::vector<Html> items;
  items.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) items.push_back(voucher_row(rows[i], point));
  parts.push_back(element("div", {{"class", "lista"}}, std::move(items)));
  if (kept < total) {
    parts.push_back(element(
        "p", {{"class", "nota"}},
        {text("Se muestran " + std::to_string(kept) + " de " + std::to_string(total) + ".")}));
    parts.push_back(event_button("Mostrar más", more_event, {}, "boton secundario"));
  }
  return element("section", {{"class", "lista-comprobantes"}}, std::move(parts));
}

// `amounts` must point at amounts that live through the call. The blocks that depend on the
// voucher (CUIT, delivery, VAT, discount) are added only when they apply.
Html voucher_preview(const VoucherPreview& p) {
  const invoicing::VoucherAmounts& amounts = *p.amounts;
  std::vector<Html> parts = {element("div", {{"class", "comprobante-cabeza"}},
                                     {element("p", {{"class", "kicker"}}, {text("Quelvo")}),
                                      element("h2", {}, {text(invoicing::kind_title(p.tipo))}),
                                      element("p", {}, {text(p.numero_texto)})})};
  std::vector<Html> summary = {
      element("dt", {}, {text("Fecha")}), element("dd", {}, {text(domain::display_date(p.fecha))}),
      element("dt", {}, {text("Cliente")}), element("dd", {}, {text(p.nombre)})};
  // When the formatter gives nothing back for a CUIT, the text is shown as it came, so a
  // half-typed number stays visible. The pair of cells is left out only when both texts are empty.
  if (const std::string cuit = domain::cuit_display(p.cuit); !cuit.empty() || !p.cuit.empty()) {
    summary.push_back(element("dt", {}, {text("CUIT / CUIL")}));
    summary.push_back(element("dd", {}, {text(cuit.empty() ? p.cuit : cuit)}));
  }
  if (p.entrega) {
    summary.push_back(element("dt", {}, {text("Entrega")}));
    summary.push_back(element(
        "dd", {}, {text(domain::display_date(p.entrega->fecha) + " · " + p.entrega->descripcion)}));
  }
  parts.push_back(element("dl", {{"class", "resumen"}}, std::move(summary)));
  std::vector<Html> lines;
  for (const invoicing::VoucherLine& line : amounts.lineas)
    lines.push_back(
        element("li", {},
                {element("div", {{"class", "fila-importe"}},
                         {element("span", {}, {text(line.detalle)}),
                          element("span", {}, {text(domain::format_money(line.total))})}),
                 element("p", {{"class", "nota"}},
                         {text(invoicing::quantity_display(line.cantidad) + " × " +
                               domain::format_money(line.precio_centavos))})}));
  parts.push_back(element("ul", {{"class", "lineas"}}, std::move(lines)));
  // Net and VAT rows belong to the fiscal kinds alone; a budget or delivery note goes straight
  // from its lines to the discount or total.
  if (invoicing::is_fiscal(p.tipo)) {
    parts.push_back(amount_row("Neto", amounts.neto));
    for (const invoicing::VatEntry& entry : amounts.ivas)
      parts.push_back(amount_row("IVA " + entry.etiqueta, entry.monto));
  }
  // The subtotal appears only together with a discount, since without one it adds nothing to the
  // total. The discount is printed as a positive amount, with its label telling that it is taken
  // off.
  if (amounts.descuento > 0) {
    parts.push_back(amount_row("Subtotal", amounts.subtotal));
    parts.push_back(amount_row("Descuento", amounts.descuento));
  }
  parts.push_back(amount_row("Total", amounts.total, true));
  // The empty note from `closing_note` is the sign to print the CAE instead.
  const std::string_view note = closing_note(p.tipo, p.cae);
  parts.push_back(
      element("p", {{"class", "nota"}},
              {text(note.empty() ? "CAE " + p.cae + ". Esta factura fue autorizada por ARCA."
                                 : std::string(note))}));
  return element("article", {{"class", "tarjeta comprobante"}}, std::move(parts));
}

std::string price_typing(std::int64_t cents) {
  if (cents <= 0) return {};
  std::string text = std::to_string(cents / 100);
  // Adding 100 and dropping the first digit keeps the leading zero of the cents: 1205 leaves 5,
  // which becomes "105", then "05", and gives "12,05".
  if (cents % 100 != 0) text += "," + std::to_string(100 + cents % 100).substr(1);
  return text;
}

std::string list_of_kind(std::string_view tipo) {
  return invoicing::is_fiscal(tipo) ? "/facturacion" : "/facturas";
}

std::string pdf_address(std::string_view voucher_id) {
  return "/_/descarga?que=comprobante&id=" + std::string(voucher_id);
}

// The browser loads the address as soon as the frame is in the page, which starts the download.
// Each time it is drawn anew it downloads again, so the caller has to make sure it is drawn once.
Html pdf_download_frame(std::string_view voucher_id) {
  return element("iframe", {{"class", "descarga"},
                            {"title", "Descarga del PDF"},
                            {"hidden", ""},
                            {"src", pdf_address(voucher_id)}});
}

}  // namespace quelvo::screens
