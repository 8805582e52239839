#include "domain/orders/quantities.h"

#include "domain/decimal.h"

namespace quelvo::domain {

double round_quantity(double quantity) { return round_half_up(quantity * 1000) / 1000; }

}  // namespace quelvo::domain
