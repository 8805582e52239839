#pragma once
// What the typed amounts of the delivery form come to, made again on every change.
#include <cstdint>
#include <optional>
#include <string_view>

#include "screens/delivery/delivery_form.h"

namespace quelvo::screens {

struct DeliveryFigures {
  std::optional<std::int64_t> amount;  // the amount as read; nothing when unreadable or empty
  std::string_view discount_error;     // the discount check's message; empty when it passes
  std::int64_t subtotal = 0;
  std::int64_t discount = 0;
  std::int64_t total = 0;                 // there is no total while the amount is unreadable
  std::optional<std::int64_t> collected;  // the part collected as read
  std::int64_t collected_by_state = 0;    // what the chosen payment state collects
};

DeliveryFigures figures_of(const DeliveryForm& form);

}  // namespace quelvo::screens
