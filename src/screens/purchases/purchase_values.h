#pragma once
// What the purchase form works out from what was typed: the amount, the VAT inside it, the
// account merchandise is paid from, and what "Revisar compra" asks before the confirmation face.
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/money/vat.h"

namespace quelvo::screens {

// The VAT choice (`sin`, `21`, `105`, `27`) as a rate in hundredths of a percent: 0 without VAT,
// 1050 for 10,5 %, 2700 for 27 %, and 21 % for anything else.
std::int64_t vat_rate(std::string_view choice);

// The split of the typed amount (0 when it does not read) at the chosen rate.
domain::PurchaseVat typed_purchase_vat(std::optional<std::int64_t> amount, std::string_view choice);

// The refusal, or empty text: a detail, then an amount above 0, then an account for merchandise.
std::string review_purchase(std::string_view detalle, std::optional<std::int64_t> amount,
                            int merchandise_account);

// The arguments of `guardarCompra`.
struct PurchaseForm {
  std::string fecha, detalle, iva, proveedor_id, proveedor_nombre;
  std::optional<std::int64_t> monto;
  bool queda_por_pagar = false;
  int cuenta = 0;
};
boost::json::object purchase_arguments(const PurchaseForm& form);

}  // namespace quelvo::screens
