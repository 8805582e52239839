#pragma once
// The sales VAT book ARCA's "Libro IVA Digital" imports: one fixed-width record per Factura A/B or
// credit note (266 characters) and one per voucher and VAT rate (62 characters), Windows-1252,
// lines ended by CR LF. A voucher's total is built from the same parts the records carry.
#include <cstdint>
#include <string>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::invoicing {

struct VatBook {
  std::string comprobantes;  // LIBRO_IVA_DIGITAL_VENTAS_CBTE
  std::string alicuotas;     // LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS
};

VatBook vat_book(const domain::RowSource& vouchers, std::string_view from, std::string_view to,
                 std::int64_t fallback_point);

// "202603" from the period's first day (today's month when the period is open).
std::string book_month(std::string_view from, std::string_view today);

// The ZIP with the two files named for the month.
std::string vat_book_zip(const VatBook& book, std::string_view month);

// UTF-8 text in Windows-1252; characters it lacks become "?".
std::string windows_1252(std::string_view utf8);

}  // namespace quelvo::invoicing
