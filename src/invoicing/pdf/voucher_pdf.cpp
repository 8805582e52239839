/*
 * Lays out a stored voucher as PDF pages and derives its file name. The record is first read into
 * a PrintedVoucher, and its type then picks the fiscal or the simple layout together with the
 * matching way of reading the issuer. Both layouts go through one paging helper that hands each
 * page its share of lines and repeats the heading and totals. Blocks are drawn from top to bottom,
 * passing down a y that shrinks as rows are added, while the foot sits at fixed heights.
 */
#include "invoicing/pdf/voucher_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "domain/amount_words.h"
#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/money.h"
#include "invoicing/pdf/arca_qr.h"
#include "invoicing/pdf/pdf_page.h"
#include "invoicing/pdf/printed_voucher.h"
#include "invoicing/quantity_text.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/voucher_numbers.h"

namespace quelvo::invoicing {
namespace {

using pdf::Font;
using pdf::Page;
using pdf::PrintedIssuer;
using pdf::PrintedVoucher;
// With a full fiscal page, three issuer rows, an associated invoice and one VAT row, the amount in
// words lands at y 260, well above the QR code, whose top is at 102. A higher limit uses up that
// room by 16 points a line.
constexpr std::size_t kLinesPerPage = 12;

std::string or_else(const std::string& value, std::string_view fallback) {
  return value.empty() ? std::string(fallback) : value;
}

std::string plain(std::int64_t cents) { return domain::format_money_plain(cents); }

// Each page draws the whole layout with its own share of lines.
template <class Draw>
std::string paged(const PrintedVoucher& voucher, Draw draw) {
  // Rounds up, so 12 lines take one page and 13 take two. A voucher without lines still gets one
  // page, with an empty span.
  const std::size_t count =
      std::max<std::size_t>(1, (voucher.lineas.size() + kLinesPerPage - 1) / kLinesPerPage);
  std::vector<Page> pages(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t from = k * kLinesPerPage;
    const std::size_t to = std::min(voucher.lineas.size(), from + kLinesPerPage);
    // The span points into the voucher's own lines without copying them, so it is valid just
    // during the draw call. Page numbers are handed over starting from 1.
    draw(pages[k], std::span<const VoucherLine>(voucher.lineas.data() + from, to - from), k + 1,
         count);
  }
  return pdf::pdf_file(pages);
}

// ---- fiscal layout ----

void fiscal_head(Page& page, const PrintedVoucher& v, const PrintedIssuer& issuer,
                 std::int64_t punto) {
  const bool nota = v.tipo == "NCA" || v.tipo == "NCB";
  // Fills the page width from y 748 to the top edge at 842. It must come first, since the texts
  // and the letter box are painted over it.
  page.rect(pdf::kGreen, 0, 748, 595, 94);
  page.fill(pdf::kWhite);
  page.text(Font::bold, 10, 36, 816, issuer.razon_social);
  // At size 8, 40 characters take about 166 points by the 0.52 estimate, so the text ends near x
  // 202, before the letter box at 262.
  page.text(Font::regular, 8, 36, 800, pdf::first_line(issuer.domicilio, 40));
  page.text(Font::regular, 8, 36, 774, pdf::first_line(issuer.localidad, 40));
  page.text(Font::bold, 8, 36, 760, or_else(issuer.condicion_iva, "RESPONSABLE INSCRIPTO"));
  page.text_right(Font::bold, 13, 560, 816, nota ? "NOTA DE CREDITO" : "FACTURA");
  page.text_right(Font::bold, 12, 560, 798, fiscal_number_text(v.numero, punto));
  page.text_right(Font::regular, 9, 560, 782, "Original");
  page.text_right(Font::regular, 9, 560, 768, "Fecha: " + domain::display_date(v.fecha));
  // Covers part of the green band and hangs 12 points below it, so it has to be drawn after the
  // band. The white fill it leaves behind is why green is set again before the letter.
  page.rect(pdf::kWhite, 262, 736, 70, 78);
  page.outline(pdf::kGreen, 1.4, 262, 736, 70, 78);
  // A stored letter wins; otherwise the type decides, and any type other than A or NCA gives B.
  const std::string letra =
      !v.letra.empty() ? v.letra : (v.tipo == "A" || v.tipo == "NCA" ? "A" : "B");
  const VoucherKind* kind = find_kind(v.tipo);
  // The kind's own code comes first. Without one, the choice follows the letter just worked out,
  // 001 for A and 006 for any other.
  const std::string code = kind && !kind->codigo.empty() ? std::string(kind->codigo)
                           : letra == "A"                ? "001"
                                                         : "006";
  page.fill(pdf::kGreen);
  page.text(Font::bold, 24, 286, 782, letra);
  page.text(Font::regular, 8, 277, 754, "COD. " + code);
}

// Returns the y of the next free row on the left. The right column has fixed heights and does not
// count in that y, which customer_block makes up for.
double issuer_details(Page& page, const PrintedIssuer& issuer) {
  page.fill(pdf::kText);
  double y = 712;
  for (auto [label, value] :
       {std::pair<std::string_view, std::string>{"Cuit", domain::cuit_display(issuer.cuit)},
        {"Ingr.Brutos", issuer.ingresos_brutos},
        {"Inicio actividades", domain::display_date(issuer.inicio_actividades)}}) {
    // An empty value takes no row, so the rows after it move up: without "Ingr.Brutos" the
    // starting date is drawn at 700 instead of 688.
    if (value.empty()) continue;
    page.text(Font::regular, 8, 36, y, std::string(label) + ": " + value);
    y -= 12;
  }
  if (!issuer.establecimiento.empty())
    page.text(Font::regular, 8, 300, 712, "Establecimiento: " + issuer.establecimiento);
  if (!issuer.sede_timbrado.empty())
    page.text(Font::regular, 8, 300, 700, "Sede: " + issuer.sede_timbrado);
  return y;
}

double customer_block(Page& page, const PrintedVoucher& v, double y, std::int64_t punto) {
  // The limit of 688 keeps the panel below the right column even when rows on the left are
  // missing. All three rows give y 676, then 668, and a panel top of 686, just under the last row
  // at 688; with fewer rows the top is 698, just under "Sede" at 700.
  y = std::min(y, 688.0) - 8;
  page.rect(pdf::kPale, 28, y - 78, 540, 96);
  page.fill(pdf::kText);
  y -= 16;
  page.text(Font::bold, 11, 40, y, pdf::first_line(or_else(v.razon_social, "Cliente"), 46));
  y -= 14;
  page.text(Font::regular, 9, 40, y,
            "Domicilio: " + pdf::first_line(or_else(v.domicilio, "s/d"), 62));
  y -= 13;
  page.text(Font::regular, 9, 40, y,
            "Localidad: " + pdf::first_line(or_else(v.localidad, "s/d"), 40));
  y -= 13;
  page.text(Font::regular, 9, 40, y, "Teléfono: " + or_else(v.telefono, "s/d"));
  // A condition without a known label is printed as stored.
  const std::string_view label = condition_label(v.condicion);
  page.text(Font::regular, 9, 320, y, "IVA: " + (label.empty() ? v.condicion : std::string(label)));
  y -= 13;
  page.text(Font::regular, 9, 40, y, "CUIT: " + or_else(domain::cuit_display(v.cuit), "s/d"));
  page.text(Font::regular, 9, 320, y, "Cond.Vta: " + or_else(v.condicion_venta, "CONTADO"));
  // Zero means there is no associated invoice. The extra row lowers the returned y by 13, which
  // moves the table and totals down with it.
  if (v.asociado_numero != 0) {
    y -= 13;
    const std::string letra = !v.letra.empty() ? v.letra : (v.tipo == "NCA" ? "A" : "B");
    page.text(
        Font::regular, 9, 40, y,
        "Comprobante asociado: Factura " + letra + " " +
            fiscal_number_text(v.asociado_numero, v.asociado_punto > 0 ? v.asociado_punto : punto));
  }
  return y;
}

double fiscal_lines(Page& page, std::span<const VoucherLine> lines, double y) {
  y -= 28;
  page.rect(pdf::kGreen, 28, y - 6, 540, 22);
  page.fill(pdf::kWhite);
  page.text(Font::bold, 8, 40, y, "DESCRIPCIÓN");
  page.text_right(Font::bold, 8, 360, y, "CANTIDAD");
  page.text_right(Font::bold, 8, 450, y, "PRECIO");
  page.text_right(Font::bold, 8, 548, y, "IMPORTE");
  y -= 20;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const VoucherLine& line = lines[i];
    // The index restarts on each page, so the first row of a page has no stripe. The stripe goes
    // under the text, and the text colour is set after it because rect leaves its own colour in
    // force.
    if (i % 2 == 1) page.rect(pdf::kZebra, 28, y - 4, 540, 16);
    page.fill(pdf::kText);
    page.text(Font::regular, 9, 40, y, pdf::first_line(line.detalle, 36));
    page.text_right(Font::regular, 9, 360, y, quantity_display(line.cantidad));
    // The unit price is worked back from the net amount of the line and rounded to the cent: a net
    // of 10000 cents for 3 units prints 33.33. A quantity of zero shows the whole net amount,
    // which avoids dividing by zero.
    const std::int64_t unit = line.cantidad == 0
                                  ? line.neto
                                  : std::llround(static_cast<double>(line.neto) / line.cantidad);
    page.text_right(Font::regular, 9, 450, y, plain(unit));
    page.text_right(Font::regular, 9, 548, y, plain(line.neto));
    y -= 16;
  }
  return y;
}

double fiscal_totals(Page& page, const PrintedVoucher& v, double y) {
  y -= 10;
  std::vector<VatEntry> rows = v.ivas;
  // Besides giving a row to print, this keeps `rows` from being empty, so the size() - 1 below
  // cannot wrap around.
  if (rows.empty()) rows.push_back({2100, "21%", v.iva});
  // The panel grows by 14 points for each VAT row after the first, the same step the rows use. Two
  // rates make it 92 high instead of 78, and "TOTAL" stays 14 points above its lower edge.
  const double g = 14.0 * static_cast<double>(rows.size() - 1);
  page.rect(pdf::kPale, 320, y - 62 - g, 248, 78 + g);
  page.fill(pdf::kText);
  y -= 16;
  page.text(Font::regular, 9, 332, y, "SUBTOTAL");
  page.text_right(Font::regular, 9, 548, y, plain(v.neto));
  for (const VatEntry& row : rows) {
    y -= 14;
    std::string label = row.etiqueta;
    while (!label.empty() && label.back() == ' ') label.pop_back();
    page.text(Font::regular, 9, 332, y, "IVA " + label);
    page.text_right(Font::regular, 9, 548, y, plain(row.monto));
  }
  y -= 18;
  page.text(Font::bold, 12, 332, y, "TOTAL");
  page.text_right(Font::bold, 12, 548, y, plain(v.total));
  y -= 28;
  // Starts at the left margin, but 14 points below the panel, so long wording can run under it.
  page.text(Font::bold, 8, 36, y, domain::amount_in_words(v.total));
  // For information only: the amounts above are printed as stored and nothing is subtracted here.
  if (v.descuento > 0) {
    y -= 14;
    page.text(Font::regular, 8, 36, y, "Descuento incluido " + plain(v.descuento));
  }
  return y;
}

// Uses fixed heights and ignores where the totals ended, so the blocks above must stay clear of
// the QR code's top at 102.
void fiscal_foot(Page& page, const PrintedVoucher& v, const PrintedIssuer& issuer) {
  page.rect(pdf::kGreen, 36, 46, 220, 1.2);
  page.fill(pdf::kText);
  // An empty CAE means the voucher is not authorised yet: it gets a notice in place of the number
  // and no QR code.
  if (!v.cae.empty()) {
    page.text(Font::regular, 9, 36, 72, "CAE: " + v.cae);
    page.text(Font::regular, 8, 36, 58,
              "Vencimiento CAE: " + domain::display_date(v.cae_vencimiento));
    // Right of the CAE texts and clear of the page number, so nothing else moves.
    pdf::draw_qr(page, pdf::qr_address(v, issuer), 270, 30, 72);
  } else {
    page.text(Font::regular, 9, 36, 72, "CAE: pendiente de autorización de ARCA");
    page.text(Font::regular, 8, 36, 58, "Sin CAE este documento no es un comprobante de ARCA.");
  }
}

void page_number(Page& page, double size, std::size_t number, std::size_t count, bool from_300) {
  // A document of one page carries no number.
  if (count <= 1) return;
  page.fill(pdf::kText);
  const std::string text = "Página " + std::to_string(number) + " de " + std::to_string(count);
  if (from_300)
    page.text_right_from(Font::regular, size, 559, 300, 36, text);
  else
    page.text_right(Font::regular, size, 560, 36, text);
}

std::string fiscal_pdf(const PrintedVoucher& v, const PrintedIssuer& issuer) {
  // The number recorded on the voucher goes before the issuer's, so a later change of the issuer's
  // point of sale does not alter vouchers that have their own.
  const std::int64_t punto = v.punto_venta > 0 ? v.punto_venta : issuer.punto_venta;
  return paged(v, [&](Page& page, std::span<const VoucherLine> lines, std::size_t number,
                      std::size_t count) {
    fiscal_head(page, v, issuer, punto);
    // Each block starts from the y returned by the one before, so the order of these calls is also
    // the order on the page.
    double y = issuer_details(page, issuer);
    y = customer_block(page, v, y, punto);
    y = fiscal_lines(page, lines, y);
    fiscal_totals(page, v, y);
    fiscal_foot(page, v, issuer);
    page_number(page, 8, number, count, false);
  });
}

// ---- simple layout ----

void simple_right(Page& page, Font font, double size, double y, std::string_view text) {
  // The right edge 559 is that of the table, 36 + 523. Long texts start at 300 at the furthest
  // left, which protects the left column.
  page.text_right_from(font, size, 559, 300, y, text);
}

std::string simple_pdf(const PrintedVoucher& v, const PrintedIssuer& issuer,
                       const std::optional<PrintedDelivery>& entrega) {
  // X alone is titled "Remito"; any other type that reaches this layout is a "Presupuesto".
  const bool remito = v.tipo == "X";
  return paged(v, [&](Page& page, std::span<const VoucherLine> lines, std::size_t number,
                      std::size_t count) {
    page.rect(pdf::kGreen, 0, 748, 595, 94);
    page.fill(pdf::kWhite);
    page.text(Font::regular, 11, 36, 808, "Quelvo");
    page.text(Font::bold, 12, 36, 784, pdf::first_line(or_else(issuer.razon_social, "Quelvo"), 42));
    if (!issuer.cuit.empty())
      page.text(Font::regular, 11, 36, 762, "CUIT " + domain::cuit_display(issuer.cuit));
    simple_right(page, Font::bold, 16, 800, remito ? "Remito" : "Presupuesto");
    simple_right(page, Font::regular, 12, 778, short_number_text(v.numero));

    page.fill(pdf::kText);
    double y = 724;
    // Without an address the customer block moves up by 18 points and leaves no gap.
    if (!issuer.domicilio.empty()) {
      page.text(Font::regular, 11, 36, y, issuer.domicilio);
      y -= 18;
    }
    page.text(Font::bold, 12, 36, y, "Cliente");
    y -= 18;
    page.text(Font::regular, 12, 36, y, v.razon_social);
    y -= 16;
    // The y does not change when the cuit is missing, because the date on the right shares this
    // row.
    if (!v.cuit.empty())
      page.text(Font::regular, 11, 36, y, "CUIT / CUIL " + domain::cuit_display(v.cuit));
    simple_right(page, Font::regular, 11, y, domain::display_date(v.fecha));
    if (entrega) {
      y -= 16;
      page.text(Font::regular, 11, 36, y,
                "Entrega del " + domain::display_date(entrega->fecha) + " · " +
                    pdf::first_line(entrega->descripcion, 48));
    }
    y -= 28;
    page.rect(pdf::kSand, 36, y - 6, 523, 22);
    page.fill(pdf::kText);
    page.text(Font::bold, 10, 44, y, "Detalle");
    page.text(Font::bold, 10, 330, y, "Cant.");
    page.text(Font::bold, 10, 390, y, "Precio");
    page.text(Font::bold, 10, 490, y, "Importe");
    y -= 22;
    for (const VoucherLine& line : lines) {
      // Descriptions are wrapped here, not cut to one line as in the fiscal layout, so a line's
      // height varies: one of three lines takes 14 + 14 + 18 = 46 points.
      const std::vector<std::string> detail = pdf::wrapped(line.detalle, 42);
      page.text(Font::regular, 11, 44, y, detail.front());
      page.text(Font::regular, 11, 330, y, quantity_display(line.cantidad));
      page.text(Font::regular, 11, 390, y, domain::format_money(line.precio_centavos));
      // With a discount, each line shows quantity times price, since the discount has its own row
      // under the table. 1.5 units at 1000 cents give 1500. Without one, the stored total of the
      // line is used.
      const std::int64_t amount =
          v.descuento > 0 ? std::llround(line.cantidad * static_cast<double>(line.precio_centavos))
                          : line.total;
      simple_right(page, Font::regular, 11, y, domain::format_money(amount));
      for (std::size_t i = 1; i < detail.size(); ++i) {
        y -= 14;
        page.text(Font::regular, 11, 44, y, detail[i]);
      }
      y -= 18;
    }
    y -= 8;
    page.rect(pdf::kText, 36, y, 523, 1);
    y -= 22;
    page.fill(pdf::kText);
    // The subtotal and discount rows appear only for a positive discount and push the total down
    // by 36 points.
    if (v.descuento > 0) {
      page.text(Font::regular, 11, 360, y, "Subtotal");
      simple_right(page, Font::regular, 11, y,
                   domain::format_money(v.has_subtotal ? v.subtotal : v.total));
      y -= 18;
      page.text(Font::regular, 11, 360, y, "Descuento");
      simple_right(page, Font::regular, 11, y, domain::format_money(v.descuento));
      y -= 18;
    }
    page.text(Font::bold, 13, 360, y, "Total");
    simple_right(page, Font::bold, 13, y, domain::format_money(v.total));
    // This notice and the one below sit at fixed heights, whatever the length of the table.
    page.text(Font::bold, 9, 36, 48, "Este documento no es válido como factura.");
    page.text(Font::regular, 8, 36, 34,
              remito ? "Remito. No es una factura ni un comprobante de ARCA."
                     : "Presupuesto. No es una factura ni un comprobante de ARCA.");
    page_number(page, 9, number, count, true);
  });
}

}  // namespace

std::string voucher_pdf(const boost::json::object& comprobante, const boost::json::object& issuer,
                        const std::optional<PrintedDelivery>& entrega) {
  const PrintedVoucher voucher = pdf::printed_voucher(comprobante);
  // The fiscal layout needs complete issuer data, so gaps are filled from the built-in issuer. The
  // simple one shows just what was given, and it alone prints the delivery.
  if (is_fiscal(voucher.tipo)) return fiscal_pdf(voucher, pdf::fiscal_issuer(issuer));
  return simple_pdf(voucher, pdf::plain_issuer(issuer), entrega);
}

std::string voucher_file_name(const boost::json::object& comprobante) {
  const PrintedVoucher v = pdf::printed_voucher(comprobante);
  // No issuer is passed in here, so an empty object stands in for it and yields the built-in point
  // of sale.
  const std::int64_t punto = v.punto_venta > 0 ? v.punto_venta : pdf::fiscal_issuer({}).punto_venta;
  const std::string fiscal = fiscal_number_text(v.numero, punto) + ".pdf";
  if (v.tipo == "A") return "Factura-A-" + fiscal;
  if (v.tipo == "B") return "Factura-B-" + fiscal;
  if (v.tipo == "NCA") return "Nota-de-credito-A-" + fiscal;
  if (v.tipo == "NCB") return "Nota-de-credito-B-" + fiscal;
  char number[16];
  // Pads to six digits: 7 becomes 000007, and 1234567 keeps its seven.
  std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(v.numero));
  return (v.tipo == "X" ? "Remito-" : "Presupuesto-") + std::string(number) + ".pdf";
}

}  // namespace quelvo::invoicing
