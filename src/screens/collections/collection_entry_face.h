#pragma once
// The entry face of /cobros: the customer (found by name or already chosen), the date, the amount
// and a remark, and below them the latest collections.
#include <cstdint>
#include <optional>

#include "shell/screen.h"

namespace quelvo::screens {

// The selected customer when the working id names one that exists.
const store::Row* selected_customer(shell::ScreenContext& context);

// The typed amount in cents; nothing when it is not an amount.
std::optional<std::int64_t> typed_amount(shell::ScreenContext& context);

ui::Html collection_entry_face(shell::ScreenContext& context);

}  // namespace quelvo::screens
