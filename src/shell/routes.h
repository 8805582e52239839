#pragma once
// Routes are URL paths (/cobros/cuenta, /clientes/<id>); the query after "?" carries a screen's
// extra keys and never decides the screen.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::shell {

struct Route {
  std::string path;                          // percent-decoded, always starting with "/"
  std::map<std::string, std::string> query;  // percent-decoded keys and values
  std::string query_value(std::string_view key) const;
};

Route parse_route(std::string_view text);
std::string percent_decode(std::string_view text);

struct MenuEntry {
  std::string_view group;
  std::string_view route;
  std::string_view title;
  std::string_view text;
};

// The modules in menu order; the groups show in the order they first appear.
const std::vector<MenuEntry>& menu_entries();
std::vector<std::string_view> menu_groups();

// The entry the menu marks for a route: /facturacion owns its vouchers, otherwise the longest
// route that equals the path or is followed in it by "/".
const MenuEntry* active_entry(std::string_view path);

// The title a route's screen carries in the menu (for screens that do not exist yet).
std::string_view route_title(std::string_view path);

}  // namespace quelvo::shell
