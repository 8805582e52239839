/*
 * Keeps one row count per list in the window's values, under a key made from the list's name. A
 * screen reads the count with shown_rows and passes it to more_rows, whose button sends the name
 * back as _valor for the handler to raise the count.
 */
#include "shell/frame/longer_list.h"

#include <algorithm>

#include "ui/row_button.h"

namespace quelvo::shell {

using namespace ui;

namespace {

constexpr std::string_view kMore = "lista.mas";

std::string count_key(std::string_view list) { return "_filas." + std::string(list); }

// 1234567 as "1.234.567".
std::string with_points(std::size_t number) {
  // Points go in from the right, so the positions still to be visited do not shift: 1234567
  // becomes 1234.567, then 1.234.567.
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
  return digits;
}

}  // namespace

std::size_t shown_rows(const ScreenContext& context, std::string_view list) {
  const boost::json::value* kept = context.window.values.if_contains(count_key(list));
  if (kept == nullptr || !kept->is_uint64()) return kRowsAtATime;
  // A stored count can only widen the list, never shrink it below the first 50 rows.
  return std::max<std::size_t>(kRowsAtATime, kept->get_uint64());
}

void reset_rows(WindowSession& window, std::string_view list) {
  window.values.erase(count_key(list));
}

Html more_rows(std::string_view list, std::size_t shown, std::size_t total) {
  if (shown >= total) return {};
  const std::string line = "Se muestran " + with_points(shown) + " de " + with_points(total) + ".";
  return element("div", {{"class", "mas-filas"}},
                 {element("p", {{"class", "nota"}}, {text(line)}),
                  row_button({text("Mostrar más")}, kMore, list, "boton secundario")});
}

bool handle_longer_list_event(std::string_view event, EventContext& context) {
  if (event != kMore) return false;
  const std::string list = context.field("_valor");
  if (list.empty()) return true;
  // Each press adds 50 to the count in force: 50, 100, 150. The sum is stored as an unsigned
  // 64-bit number because shown_rows ignores a value of another kind.
  const std::uint64_t more = shown_rows(context, list) + kRowsAtATime;
  context.window.values[count_key(list)] = more;
  return true;
}

}  // namespace quelvo::shell
