#pragma once
// Voucher numbers: the next one of a kind and the two ways a number is written.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::invoicing {

// The larger of the normalised numbering's value for the kind (0 for P) and the largest stored
// `numero` of that kind, plus 1.
std::int64_t next_number(std::string_view tipo, const domain::RowSource& comprobantes,
                         const boost::json::object& numbering);

// "0003-00000010": the point of sale (1 when 0 or not a number) and the number, zero-filled.
std::string fiscal_number_text(std::int64_t numero, std::int64_t punto_venta);
// "Nro. 000007".
std::string short_number_text(std::int64_t numero);
// The number as a stored voucher is shown: short for P and X, fiscal with the voucher's point of
// sale (else `fallback_point`) for the others.
std::string voucher_number_text(const store::Row& comprobante, std::int64_t fallback_point);

}  // namespace quelvo::invoicing
