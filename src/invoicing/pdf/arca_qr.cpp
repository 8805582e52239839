/*
 * Builds the fiscal QR of a printed voucher and draws it on a page. qr_json writes the voucher's
 * data as JSON, qr_address puts that in Base64 behind the public address, and draw_qr turns any
 * text into filled rectangles.
 */
#include "invoicing/pdf/arca_qr.h"

#include <openssl/evp.h>
#include <qrencode.h>

#include <memory>

#include "domain/cuit.h"
#include "domain/money.h"
#include "invoicing/arca_messages.h"
#include "invoicing/openssl_parts.h"

namespace quelvo::invoicing::pdf {
namespace {

// Digits as a JSON number; 0 when there are none.
std::string json_digits(std::string_view text) {
  std::string digits = domain::digits_only(text);
  // JSON numbers may not start with zeros: "00012" becomes 12, and "000" becomes 0.
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

std::string qr_json(const PrintedVoucher& voucher, const PrintedIssuer& issuer) {
  const ReceiverDocument receiver = receiver_document(voucher.cuit);
  // A voucher without its own point of sale takes the issuer's.
  const std::int64_t punto = voucher.punto_venta > 0 ? voucher.punto_venta : issuer.punto_venta;
  // fecha goes between the quotes unescaped, so it must hold no quote or backslash.
  return R"({"ver":1,"fecha":")" + voucher.fecha + R"(","cuit":)" + json_digits(issuer.cuit) +
         R"(,"ptoVta":)" + std::to_string(punto) + R"(,"tipoCmp":)" +
         std::to_string(cbte_tipo_code(voucher.tipo)) + R"(,"nroCmp":)" +
         std::to_string(voucher.numero) + R"(,"importe":)" +
         domain::decimal_money_text(voucher.total) + R"(,"moneda":"PES","ctz":1,"tipoDocRec":)" +
         std::to_string(receiver.tipo) + R"(,"nroDocRec":)" + json_digits(receiver.numero) +
         R"(,"tipoCodAut":"E","codAut":)" + json_digits(voucher.cae) + "}";
}

std::string qr_address(const PrintedVoucher& voucher, const PrintedIssuer& issuer) {
  return "https://www.afip.gob.ar/fe/qr/?p=" + openssl::base64(qr_json(voucher, issuer));
}

void draw_qr(Page& page, std::string_view text, double x, double y, double size) {
  const std::string owned(text);
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(owned.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
  // When the text cannot be encoded, the page stays untouched.
  if (!code) return;
  const int width = code->width;
  // The modules fill the whole size, so the blank margin around the symbol is left to the caller.
  const double module = size / width;
  page.fill({0, 0, 0});
  for (int row = 0; row < width; ++row) {
    // One rectangle per run of dark modules in a row keeps the page small.
    for (int column = 0; column < width;) {
      // The lowest bit of each byte tells whether the module is dark.
      if (!(code->data[row * width + column] & 1)) {
        ++column;
        continue;
      }
      int end = column;
      while (end < width && (code->data[row * width + end] & 1)) ++end;
      // Row 0 is the symbol's top and gets the largest y: with 25 rows it lies 24 modules above y,
      // and row 24 at y itself.
      page.area(x + column * module, y + (width - 1 - row) * module, (end - column) * module,
                module);
      column = end;
    }
  }
}

}  // namespace quelvo::invoicing::pdf
