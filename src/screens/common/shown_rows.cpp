/*
 * Remembers in the window's values how many rows each list shows. The button carries the list's
 * name as its value, the handler reads that name back from "_valor" and raises the count, and the
 * next render asks for it.
 */
#include "screens/common/shown_rows.h"

#include <string>

#include "domain/number_format.h"
#include "ui/controls.h"

namespace quelvo::screens {

namespace {

// The prefix keeps a list's count apart from a working value of the same name: "clientes" is kept
// under "_filas.clientes".
std::string key_of(std::string_view list) { return "_filas." + std::string(list); }

}  // namespace

std::size_t shown_rows(const shell::ScreenContext& context, std::string_view list) {
  const boost::json::value* shown = context.window.values.if_contains(key_of(list));
  // Only an unsigned number is accepted; a missing value or one of another kind reads as the first
  // 50.
  return shown && shown->is_uint64() ? static_cast<std::size_t>(shown->as_uint64()) : kFirstRows;
}

void reset_rows(shell::ScreenContext& context, std::string_view list) {
  context.window.values.erase(key_of(list));
}

ui::Html more_rows(std::string_view list, std::size_t shown, std::size_t total) {
  if (total <= shown) return {};
  const auto count = [](std::size_t n) {
    return domain::format_number(static_cast<double>(n), 0, 0);
  };
  return ui::element(
      "div", {{"class", "mas"}},
      {ui::element("small", {}, {ui::text("Se muestran " + count(shown) + " de " + count(total) + ".")}),
       ui::event_button("Mostrar más", "lista.mas", list, "boton secundario")});
}

bool handle_more_rows(std::string_view event, shell::EventContext& context) {
  if (event != "lista.mas") return false;
  const std::string list = context.field("_valor");
  // The cast stores the kind that shown_rows looks for. Successive presses give 100, 150, 200.
  context.window.values[key_of(list)] =
      static_cast<std::uint64_t>(shown_rows(context, list) + kFirstRows);
  return true;
}

}  // namespace quelvo::screens
