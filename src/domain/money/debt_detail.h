#pragma once
// Which deliveries a customer still owes, once their collections are applied to the oldest first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

inline constexpr std::int64_t kLongestCreditTerm = 365;

struct OpenDelivery {
  std::string id;
  std::string fecha;
  std::string descripcion;
  std::int64_t original = 0;  // monto_total
  std::int64_t pagado = 0;    // collected at the door plus what collections paid of it
  std::int64_t saldo = 0;     // still owed, above 0
  std::string vencimiento;    // due day under a credit term, else empty
  std::int64_t atraso = 0;    // days past the due day on `today`
};

// The customer's deliveries (result not `no_realizada`), oldest first, with the sum of their
// collections applied in that order; those fully paid are left out. Customers on account with a
// credit term of 0 to 365 days get a due day and the days overdue.
std::vector<OpenDelivery> debt_detail(const store::Row& cliente, RowSource entregas,
                                      RowSource cobros, std::string_view today);

}  // namespace quelvo::domain
