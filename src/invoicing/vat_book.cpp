/*
 * Writes the period's fiscal vouchers as two texts of fixed-width records. vat_book filters the
 * rows, converts and sorts them, then append_voucher adds one record per voucher to the first text
 * and one per rate to the second. Both kinds of record repeat type, point of sale and number,
 * which ties them together. Each field must keep its exact width, since a reader finds the next
 * one by position.
 */
#include "invoicing/vat_book.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "domain/cuit.h"
#include "domain/days.h"
#include "domain/row_values.h"
#include "invoicing/arca_messages.h"
#include "invoicing/pdf/printed_voucher.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/zip_file.h"

namespace quelvo::invoicing {
namespace {

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kFecha{"fecha"};

// The sign is dropped and only the last `width` digits are kept: with width 5, -42 gives "00042"
// and 123456 gives "23456".
std::string zeros(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return digits.size() >= width ? digits.substr(digits.size() - width)
                                : std::string(width - digits.size(), '0') + digits;
}

// Cuts as well as pads, and counts bytes, so the text must already have one byte per character.
std::string blanks(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string amount(std::int64_t cents) { return zeros(cents, 15); }

// Rates are hundredths of a percent: 1050 is 10.5%.
std::string alic_code(std::int64_t miles) {
  switch (miles) {
    case 0:
      return "0003";
    case 1050:
      return "0004";
    case 2100:
      return "0005";
    case 2700:
      return "0006";
    // 5% and 2.5% are not in the rate table of voucher_kinds.cpp, yet a stored voucher carrying
    // them gets a code of its own.
    case 500:
      return "0008";
    case 250:
      return "0009";
    default:
      return "0005";
  }
}

struct RatePart {
  std::int64_t miles, neto, iva;
};

// The voucher's net and VAT per rate, in order of first appearance.
std::vector<RatePart> rate_parts(const pdf::PrintedVoucher& voucher) {
  std::vector<RatePart> parts;
  const auto add = [&](std::int64_t miles, std::int64_t neto, std::int64_t iva) {
    for (RatePart& part : parts)
      if (part.miles == miles) {
        part.neto += neto;
        part.iva += iva;
        return;
      }
    parts.push_back({miles, neto, iva});
  };
  for (const VoucherLine& line : voucher.lineas) add(line.miles, line.neto, line.iva);
  // Without lines the voucher's own net and VAT form the single part, at its first listed rate or
  // at 21% when it lists none.
  if (voucher.lineas.empty())
    add(voucher.ivas.empty() ? 2100 : voucher.ivas.front().miles, voucher.neto, voucher.iva);
  return parts;
}

void append_voucher(VatBook& book, const pdf::PrintedVoucher& voucher, std::int64_t point) {
  // The dereference relies on vat_book passing on only fiscal types, which find_kind knows.
  const VoucherKind& kind = *find_kind(voucher.tipo);
  const std::string tipo = std::string(kind.codigo);
  const std::string punto = zeros(point, 5);
  const std::string numero = zeros(voucher.numero, 20);
  const ReceiverDocument receiver = receiver_document(voucher.cuit);
  const std::vector<RatePart> parts = rate_parts(voucher);
  std::int64_t total = 0;
  for (const RatePart& part : parts) total += part.neto + part.iva;
  std::string date;
  // "2026-03-05" becomes "20260305", exactly the eight characters of the field.
  for (char c : voucher.fecha)
    if (c != '-') date += c;
  const std::string doc_code = receiver.tipo == 80 ? "80" : receiver.tipo == 96 ? "96" : "99";
  // These fields take 8 + 3 + 5 + 20 + 20 + 2 + 20 + 30 + 15 = 123 characters. The name is
  // converted before padding, so that 30 bytes are 30 characters. std::stoll throws on text that
  // doesn't start with a number.
  std::string record = blanks(date, 8) + tipo + punto + numero + numero + doc_code +
                       zeros(std::stoll(receiver.numero), 20) +
                       blanks(windows_1252(voucher.razon_social), 30) + amount(total);
  for (int i = 0; i < 7; ++i) record += amount(0);  // not taxed, exempt and the perceptions
  record += "PES";
  record += "0001000000";
  // The count has a single digit, so it is capped at 9 to keep the record's width.
  record += std::to_string(std::min<std::size_t>(parts.size(), 9));
  record += ' ';
  record += amount(0);
  record += "00000000";
  book.comprobantes += record + "\r\n";
  // 3 + 5 + 20 + 15 + 4 + 15 characters make the 62 of a rate record.
  for (const RatePart& part : parts)
    book.alicuotas += tipo + punto + numero + amount(part.neto) + alic_code(part.miles) +
                      amount(part.iva) + "\r\n";
}

}  // namespace

std::string windows_1252(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    char32_t code = lead;
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the text is taken as one byte, which avoids reading past
    // the end.
    if (at + length > utf8.size()) length = 1;
    if (length > 1) {
      // For "ñ", bytes C3 B1, the mask 1F leaves 03; shifted by six bits and joined with 31 it
      // gives F1.
      code = lead & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    }
    at += length;
    // The euro is the one character mapped into 80 to 9F; others outside ASCII and A0 to FF become
    // "?".
    if (code == U'€')
      out += '\x80';
    else if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
      out += static_cast<char>(code);
    else
      out += '?';
  }
  return out;
}

VatBook vat_book(const domain::RowSource& vouchers, std::string_view from, std::string_view to,
                 std::int64_t fallback_point) {
  VatBook book;
  std::vector<pdf::PrintedVoucher> kept;
  vouchers.for_each([&](const store::Row& row) {
    // Type and day are checked on the stored row, so only vouchers that belong in the book are
    // converted.
    if (!is_fiscal(row[kTipo].str()) || !domain::in_period(row[kFecha].str(), from, to)) return;
    kept.push_back(pdf::printed_voucher(row.to_object()));
  });
  // Vouchers alike in day, type and number keep the order of the source.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    if (a.fecha != b.fecha) return a.fecha < b.fecha;
    if (a.tipo != b.tipo) return cbte_tipo_code(a.tipo) < cbte_tipo_code(b.tipo);
    return a.numero < b.numero;
  });
  for (const pdf::PrintedVoucher& voucher : kept)
    append_voucher(book, voucher, voucher.punto_venta > 0 ? voucher.punto_venta : fallback_point);
  return book;
}

std::string book_month(std::string_view from, std::string_view today) {
  const std::string_view day = domain::is_day_text(from) ? from : today;
  // Cuts by position, so the day must read like "2026-03-01"; text under five characters makes
  // substr throw.
  return std::string(day.substr(0, 4)) + std::string(day.substr(5, 2));
}

std::string vat_book_zip(const VatBook& book, std::string_view month) {
  const std::string suffix = std::string(month) + ".txt";
  return zip_archive({{"LIBRO_IVA_DIGITAL_VENTAS_CBTE_" + suffix, book.comprobantes},
                      {"LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS_" + suffix, book.alicuotas}});
}

}  // namespace quelvo::invoicing
