#pragma once
// The account a movement is drawn from, and what "Revisar movimiento" asks before the
// confirmation face; the store checks the purpose rules when saving.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::screens {

// The refusal, or empty text: an account from 1 to 4, then a payment or a withdrawal, then an
// amount above 0.
std::string review_movement(int cuenta, std::string_view tipo, std::optional<std::int64_t> amount);

// "Pago" or "Retiro".
std::string_view movement_label(std::string_view tipo);

}  // namespace quelvo::screens
