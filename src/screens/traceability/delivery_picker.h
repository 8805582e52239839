#pragma once
// The searchable choice among every delivery: the latest first, found by the customer's name,
// a few at a time, so years of deliveries never reach the page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store/app_store.h"

namespace quelvo::screens {

struct DeliveryChoices {
  std::vector<store::Row> entregas;  // latest `fecha` first
  std::size_t total = 0;             // every delivery the search matches
};

// Up to `count` deliveries whose customer's name contains the search in comparison form (every
// delivery for an empty search), latest first.
DeliveryChoices delivery_choices(shell::AppStore& store, std::string_view search,
                                 std::size_t count);

// "10/03/2026 · Bar Sol · Pan": how a delivery reads in the choice.
std::string delivery_choice_label(shell::AppStore& store, const store::Row& entrega);

}  // namespace quelvo::screens
