#pragma once
// Where a new voucher's form takes its first values: the route's customer and delivery, the
// invoice a credit note discounts, a product of the catalog.
#include "screens/invoicing/voucher_form.h"

namespace quelvo::screens {

// Today, the route's customer and delivery, the kind's default condition and one new line.
VoucherForm started_form(shell::ScreenContext& context, std::string_view tipo);
// Once: from the invoice named by the route's `factura`, else from the chosen customer.
void fill_once(shell::ScreenContext& context, VoucherForm& form);
// Name, CUIT and condition of a chosen customer.
void take_customer(shell::ScreenContext& context, VoucherForm& form, std::string_view cliente_id);
// The first line's description and price from the chosen delivery.
void take_delivery(shell::ScreenContext& context, VoucherForm& form);
// The price typed for an amount with VAT included: without VAT for A and NCA.
std::string kind_price(std::string_view tipo, std::int64_t gross_cents);

}  // namespace quelvo::screens
