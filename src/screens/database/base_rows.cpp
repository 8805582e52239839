/*
 * Builds the lists that the database screen draws, one function per list, each filled from the
 * store's tables on every call. A list carries at most the number of rows the window has asked
 * for, while its total counts all matching rows, so the screen can tell whether more remain. The
 * window's counter is read through base_rows_shown, under the key the list itself carries. The
 * rows keep their record and kind along with the display text, which lets the screen edit or
 * delete them later.
 */
#include "screens/database/base_rows.h"

#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "screens/corrections/newest_first.h"
#include "screens/record_fields.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

// Leaves the line as it is when the part is empty, so a missing detail or phone adds no stray
// separator.
std::string with_part(std::string line, std::string_view part) {
  if (!part.empty()) line += " · " + std::string(part);
  return line;
}

std::string amount_of(const store::Row& row) {
  return domain::format_money(domain::cents_of(row[key::monto]));
}

// Falls back to the default settings while the store has no configuration row, so account names
// can still be resolved.
boost::json::object settings_of(shell::ScreenContext& context) {
  const store::Row* row = context.store.config();
  return row ? row->to_object() : domain::default_settings();
}

// A collection whose customer is not in the table still gets a row, titled "Cliente".
std::string customer_name(shell::ScreenContext& context, const store::Row& record) {
  const store::Row* cliente = context.store.tables()["clientes"].get(record[key::cliente_id].str());
  return cliente ? std::string((*cliente)[key::nombre].str()) : "Cliente";
}

}  // namespace

// The counter holds the extra steps asked for: absent or not an integer gives 50 rows, and 2 gives
// 50 * (1 + 2) = 150.
std::size_t base_rows_shown(const shell::WindowSession& window, std::string_view list_key) {
  const boost::json::value* more = window.values.if_contains("mas_" + std::string(list_key));
  return kBaseRowsStep * (1 + (more && more->is_int64() ? more->get_int64() : 0));
}

BaseList base_customers(shell::ScreenContext& context) {
  BaseList list{.key = "clientes"};
  const std::size_t shown = base_rows_shown(context.window, list.key);
  context.store.customers_by_name().for_each([&](const store::Row& cliente) {
    // The total rises before the row is dropped, so it covers the rows past the limit too: 120
    // customers with 50 shown end as 50 rows and a total of 120.
    if (list.total++ >= shown) return;
    std::string small(domain::payment_mode_label(cliente[key::modalidad].str()));
    small =
        with_part(with_part(small, cliente[field_key::telefono].str()), cliente[key::cuit].str());
    list.rows.push_back(
        {BaseKind::cliente, cliente, std::string(cliente[key::nombre].str()), {}, small});
  });
  return list;
}

BaseList base_collections(shell::ScreenContext& context) {
  BaseList list{.key = "cobros"};
  const std::size_t shown = base_rows_shown(context.window, list.key);
  store::TableHandle cobros = context.store.tables()["cobros"];
  // The total comes from the table's count, which lets the walk below stop early.
  list.total = cobros.count();
  for_each_newest_first(cobros, [&](const store::Row& cobro) {
    list.rows.push_back(
        {BaseKind::cobro, cobro, customer_name(context, cobro), amount_of(cobro),
         with_part("Cobro de cliente · " + domain::display_date(cobro[key::fecha].str()),
                   cobro[key::detalle].str())});
    // Returning false ends the walk once the list is full.
    return list.rows.size() < shown;
  });
  return list;
}

BaseList base_payment_movements(shell::ScreenContext& context) {
  BaseList list{.key = "pagos"};
  const std::size_t shown = base_rows_shown(context.window, list.key);
  const boost::json::object settings = settings_of(context);
  for_each_newest_first(context.store.tables()["movimientos"], [&](const store::Row& movimiento) {
    // Payments share the table with other movements, so the total has to be counted here and the
    // walk runs to the end, even after the rows are full.
    if (movimiento[field_key::tipo].str() != "pago") return true;
    if (list.total++ < shown)
      list.rows.push_back(
          {BaseKind::pago, movimiento,
           domain::account_name(settings,
                                int(domain::number_of(movimiento[key::cuenta]).value_or(0))),
           amount_of(movimiento),
           with_part("Pago de cuenta · " + domain::display_date(movimiento[key::fecha].str()),
                     movimiento[key::detalle].str())});
    return true;
  });
  return list;
}

BaseList base_account_rows(shell::ScreenContext& context, int cuenta) {
  // The account number is part of the key, so each account has its own "Mostrar más" counter.
  BaseList list{.key = "cuenta" + std::to_string(cuenta)};
  const std::size_t shown = base_rows_shown(context.window, list.key);
  // A row without a readable account counts as 0, which matches none of the accounts 1 to 4.
  const auto charged = [&](const store::Row& row) {
    return domain::number_of(row[key::cuenta]).value_or(0) == cuenta;
  };
  context.store.tables()["compras"].for_each([&](const store::Row& compra) {
    // The account is tested first, so rows of other accounts do not raise the total.
    if (!charged(compra) || list.total++ >= shown) return;
    list.rows.push_back({BaseKind::compra,
                         compra,
                         "Compra · " + domain::display_date(compra[key::fecha].str()),
                         amount_of(compra),
                         {},
                         std::string(compra[key::detalle].str())});
  });
  // Both walks share one total and one limit. With 45 purchases, 30 movements and 50 shown, the
  // list holds all 45 purchases, the first 5 movements and a total of 75.
  context.store.tables()["movimientos"].for_each([&](const store::Row& movimiento) {
    if (!charged(movimiento) || list.total++ >= shown) return;
    const bool payment = movimiento[field_key::tipo].str() == "pago";
    // A payment listed here has the kind `movimiento`, unlike the same record in the payments
    // list, which has the kind `pago`.
    list.rows.push_back({BaseKind::movimiento,
                         movimiento,
                         std::string(payment ? "Pago" : "Retiro") + " · " +
                             domain::display_date(movimiento[key::fecha].str()),
                         amount_of(movimiento),
                         {},
                         std::string(movimiento[key::detalle].str())});
  });
  return list;
}

}  // namespace quelvo::screens
