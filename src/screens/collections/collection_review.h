#pragma once
// What "Revisar cobro" asks before the confirmation face; the store checks the rest when saving.
#include <cstdint>
#include <optional>
#include <string>

namespace quelvo::screens {

// The refusal, or empty text when the collection may be reviewed: first a customer that exists,
// then an amount above 0.
std::string review_collection(bool customer_found, std::optional<std::int64_t> amount);

}  // namespace quelvo::screens
