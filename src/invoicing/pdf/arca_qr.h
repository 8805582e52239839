#pragma once
// The QR code ARCA asks on every authorised invoice: its address carries the voucher's data as
// Base64 of a JSON text.
#include <string>

#include "invoicing/pdf/pdf_page.h"
#include "invoicing/pdf/printed_voucher.h"

namespace quelvo::invoicing::pdf {

// {"ver":1,"fecha":…,"cuit":…,…,"tipoCodAut":"E","codAut":…} with numbers as JSON numbers.
std::string qr_json(const PrintedVoucher& voucher, const PrintedIssuer& issuer);
// https://www.afip.gob.ar/fe/qr/?p= and the Base64 of that JSON.
std::string qr_address(const PrintedVoucher& voucher, const PrintedIssuer& issuer);
// The code drawn as filled black squares with its lower left corner at (x, y), `size` wide.
void draw_qr(Page& page, std::string_view text, double x, double y, double size);

}  // namespace quelvo::invoicing::pdf
