/*
 * Spreads a customer's collections over their deliveries to show what is still open. debt_detail
 * sums the collections into one credit, takes the deliveries from owed_deliveries in date order
 * and uses the credit up along the way. What remains becomes an OpenDelivery, with a due day and
 * days overdue when credit_term gives a term.
 */
#include "domain/money/debt_detail.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "domain/days.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

struct Owed {
  store::Row entrega;
  std::int64_t pending = 0;
};

std::vector<Owed> owed_deliveries(std::string_view cliente_id, RowSource entregas) {
  std::vector<Owed> owed;
  entregas.for_each([&](const store::Row& entrega) {
    if (entrega[key::cliente_id].str() != cliente_id) return;
    if (entrega[key::resultado].str() == "no_realizada") return;
    const std::int64_t pending =
        cents_of(entrega[key::monto_total]) - cents_of(entrega[key::monto_cobrado]);
    // A delivery collected beyond its total counts as 0 pending, so its excess does not pay for
    // other deliveries.
    owed.push_back({entrega, std::max<std::int64_t>(pending, 0)});
  });
  // The order decides which deliveries the credit pays first. Days compare as text, and the stable
  // sort leaves deliveries of the same day in table order.
  std::stable_sort(owed.begin(), owed.end(), [](const Owed& a, const Owed& b) {
    return a.entrega[key::fecha].str() < b.entrega[key::fecha].str();
  });
  return owed;
}

std::int64_t collected_from(std::string_view cliente_id, RowSource cobros) {
  std::int64_t credit = 0;
  cobros.for_each([&](const store::Row& cobro) {
    if (cobro[key::cliente_id].str() == cliente_id) credit += cents_of(cobro[key::monto]);
  });
  return credit;
}

// The credit term in days, for customers on account that have a valid one.
std::optional<std::int64_t> credit_term(const store::Row& cliente) {
  if (cliente[key::modalidad].str() != "cuenta_corriente") return std::nullopt;
  const auto days = cliente[key::plazo_dias].integer();
  // A term of 0 is valid and differs from no term: the delivery then falls due on its own day.
  if (!days || *days < 0 || *days > kLongestCreditTerm) return std::nullopt;
  return days;
}

std::optional<std::chrono::sys_days> calendar_day(std::string_view day) {
  // The fixed offsets below rely on this check for the length and layout of the text.
  if (!is_day_text(day)) return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  std::from_chars(day.data(), day.data() + 4, y);
  std::from_chars(day.data() + 5, day.data() + 7, m);
  std::from_chars(day.data() + 8, day.data() + 10, d);
  return std::chrono::sys_days(std::chrono::year_month_day(
      std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)));
}

// Calendar days from the due day to `today`, when `today` is after it; 0 otherwise.
std::int64_t days_overdue(std::string_view due, std::string_view today) {
  const auto from = calendar_day(due);
  const auto to = calendar_day(today);
  // A day that cannot be read counts as not overdue, and so does the due day itself. Due on the
  // 10th, a delivery is 5 days late on the 15th of the same month.
  if (!from || !to || *to <= *from) return 0;
  return (*to - *from).count();
}

OpenDelivery open_delivery(const Owed& owed, std::int64_t applied, std::optional<std::int64_t> term,
                           std::string_view today) {
  const store::Row& entrega = owed.entrega;
  OpenDelivery open;
  open.id = record_id(entrega);
  open.fecha = entrega[key::fecha].str();
  open.descripcion = entrega[key::descripcion].str();
  open.original = cents_of(entrega[key::monto_total]);
  open.pagado = cents_of(entrega[key::monto_cobrado]) + applied;
  open.saldo = owed.pending - applied;
  if (term) open.vencimiento = shift_date(open.fecha, *term);
  // The due day stays empty without a term, and `atraso` then keeps its 0.
  if (!open.vencimiento.empty()) open.atraso = days_overdue(open.vencimiento, today);
  return open;
}

}  // namespace

std::vector<OpenDelivery> debt_detail(const store::Row& cliente, RowSource entregas,
                                      RowSource cobros, std::string_view today) {
  const std::string_view cliente_id = record_id(cliente);
  std::int64_t credit = collected_from(cliente_id, cobros);
  const auto term = credit_term(cliente);
  std::vector<OpenDelivery> open;
  for (const Owed& owed : owed_deliveries(cliente_id, entregas)) {
    // With a credit of 700 and deliveries pending 500 and 400, the first takes 500 and is left
    // out, the second takes the other 200 and is listed with a `saldo` of 200.
    const std::int64_t applied = std::min(credit, owed.pending);
    credit -= applied;
    if (owed.pending - applied != 0) open.push_back(open_delivery(owed, applied, term, today));
  }
  return open;
}

}  // namespace quelvo::domain
