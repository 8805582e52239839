#pragma once
// What the voucher screens share: the list block with "Mostrar más", the voucher preview, the
// one-shot PDF download, and the texts of numbers and prices.
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "invoicing/voucher_amounts.h"
#include "shell/screen.h"

namespace quelvo::screens {

// Vouchers of the given kinds, most recently changed first, showing `shown` rows and a
// "Mostrar más" button (event `more_event`) when there are more.
ui::Html voucher_list_block(shell::ScreenContext& context,
                            std::initializer_list<std::string_view> kinds, std::string_view empty,
                            std::size_t shown, std::string_view more_event);
inline constexpr std::size_t kVoucherRows = 50;

struct PreviewDelivery {
  std::string fecha, descripcion;
};
struct VoucherPreview {
  std::string_view tipo;
  std::string numero_texto;
  std::string fecha, nombre, cuit;
  std::optional<PreviewDelivery> entrega;
  const invoicing::VoucherAmounts* amounts = nullptr;
  std::string cae;
};
ui::Html voucher_preview(const VoucherPreview& preview);

// 125050 cents give "1250,50" and 125000 give "1250"; empty unless above 0.
std::string price_typing(std::int64_t cents);

// The list of a kind: /facturacion for the fiscal kinds, /facturas for the others.
std::string list_of_kind(std::string_view tipo);

// A hidden frame that downloads the voucher's PDF once, right after it was saved.
ui::Html pdf_download_frame(std::string_view voucher_id);
// The address that answers the voucher's PDF as a download.
std::string pdf_address(std::string_view voucher_id);

}  // namespace quelvo::screens
