#pragma once
// The rows of the database screen's three tabs, each with what it shows and what editing or
// deleting it calls. Lists that grow with the years show their first rows; "Mostrar más" adds more.
#include <optional>
#include <string>
#include <vector>

#include "shell/screen.h"

namespace quelvo::screens {

enum class BaseKind { cliente, cobro, pago, compra, movimiento };

struct BaseRow {
  BaseKind kind;
  store::Row record;  // shares the stored record
  std::string title;
  std::string amount = {};  // empty for a customer
  std::string small = {};
  std::string below = {};  // the detail under a purchase or movement of an account
};

struct BaseList {
  std::string key;  // names its "Mostrar más"
  std::vector<BaseRow> rows = {};
  std::size_t total = 0;  // rows in the whole list
};

inline constexpr std::size_t kBaseRowsStep = 50;

// How many rows the list shows now.
std::size_t base_rows_shown(const shell::WindowSession& window, std::string_view list_key);

BaseList base_customers(shell::ScreenContext& context);
BaseList base_collections(shell::ScreenContext& context);
BaseList base_payment_movements(shell::ScreenContext& context);
// The purchases, then the movements, charged to account 1 to 4, in the order the store holds them.
BaseList base_account_rows(shell::ScreenContext& context, int cuenta);

}  // namespace quelvo::screens
