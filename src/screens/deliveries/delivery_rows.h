#pragma once
// What the three delivery lists share: which deliveries, whose customer, and the payment pill.
#include <string>
#include <string_view>
#include <vector>

#include "shell/store/app_store.h"
#include "ui/html.h"

namespace quelvo::screens {

// The deliveries of one day, in the order the store holds them.
std::vector<store::Row> deliveries_of_day(shell::AppStore& store, std::string_view day);

// The delivery's customer, or null when it is not known here.
const store::Row* customer_of(shell::AppStore& store, const store::Row& entrega);

// The customer's name; "Cliente" when the customer is not known here.
std::string customer_name(shell::AppStore& store, const store::Row& entrega);

// The payment state as a coloured pill: green when paid, amber when a part is missing, red when
// nothing was paid.
ui::Html payment_pill(std::string_view estado);

// A neutral pill, for amounts.
ui::Html neutral_pill(std::string_view content);

// A list of cards, or the sentence that says there is nothing to list.
ui::Html list_or_note(const std::vector<ui::Html>& items, std::string_view empty_note);

}  // namespace quelvo::screens
