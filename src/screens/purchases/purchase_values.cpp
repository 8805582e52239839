/*
 * Turns the typed purchase into a rate, a VAT split, a refusal and the arguments for saving.
 * typed_purchase_vat is shared by the screen and by purchase_arguments, so the VAT shown and the
 * VAT saved come from one calculation.
 */
#include "screens/purchases/purchase_values.h"

#include "domain/text.h"

namespace quelvo::screens {

std::int64_t vat_rate(std::string_view choice) {
  if (choice == "sin" || choice == "0") return 0;
  if (choice == "105") return 1050;
  if (choice == "27") return 2700;
  return 2100;
}

domain::PurchaseVat typed_purchase_vat(std::optional<std::int64_t> amount,
                                       std::string_view choice) {
  const std::int64_t rate = vat_rate(choice);
  // A rate of 0 doubles as the sign of no VAT: "sin" passes false and 0, while "105" passes true
  // and 1050.
  return domain::purchase_vat_split(static_cast<double>(amount.value_or(0)), rate != 0, rate);
}

// Reports the first problem only. The amount is tested for presence before its value is read.
std::string review_purchase(std::string_view detalle, std::optional<std::int64_t> amount,
                            int merchandise_account) {
  if (domain::trim(detalle).empty()) return "Falta el detalle de la compra.";
  if (!amount || *amount <= 0) return "El monto tiene que ser mayor a cero.";
  if (merchandise_account == 0) return "No está definida la cuenta de mercadería.";
  return {};
}

// Splits the VAT again from the form's amount and choice, so callers cannot pass a split that
// disagrees with them. `pagada` is the opposite of queda_por_pagar.
boost::json::object purchase_arguments(const PurchaseForm& form) {
  const domain::PurchaseVat vat = typed_purchase_vat(form.monto, form.iva);
  return {{"fecha", form.fecha},
          {"detalle", form.detalle},
          {"monto", form.monto.value_or(0)},
          {"cuenta", form.cuenta},
          {"pagada", !form.queda_por_pagar},
          {"conIva", vat.con_iva},
          {"miles", vat.miles},
          {"neto", vat.neto},
          {"iva", vat.iva},
          {"proveedorId", form.proveedor_id},
          {"proveedorNombre", form.proveedor_nombre}};
}

}  // namespace quelvo::screens
