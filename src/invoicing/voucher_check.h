#pragma once
// Whether a new voucher may be saved: the first problem, in a fixed order, or empty text.
#include <string_view>
#include <vector>

#include "invoicing/voucher_amounts.h"

namespace quelvo::invoicing {

struct VoucherDraft {
  std::string_view tipo;
  std::string_view fecha;
  std::string_view razon_social;  // trimmed
  std::string_view cuit;          // as typed
  std::string_view condicion;
  const std::vector<VoucherLine>& lineas;
};

std::string_view check_voucher(const VoucherDraft& draft);

}  // namespace quelvo::invoicing
