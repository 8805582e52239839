#pragma once
// The records changed last, for the "Últimos …" lists under the entry forms.
#include <cstddef>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::screens {

// The `count` rows with the latest `updated_at`, newest first, whatever their `fecha`.
std::vector<store::Row> latest_changed(domain::RowSource rows, std::size_t count);

}  // namespace quelvo::screens
