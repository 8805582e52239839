/*
 * Turns values already worked out by the caller into small pieces of HTML, without reading the
 * store or the window. The pieces build on one another where they can: a titled list falls back on
 * a note when it has no items.
 */
#include "screens/common/office_parts.h"

#include "domain/money.h"
#include "domain/money/customer_debt.h"

namespace quelvo::screens {

using namespace ui;

Html customer_state_pill(const domain::CustomerState& state) {
  // Every code other than these two takes the last tone, so a state added later shows as
  // "atencion" until it gets its own case.
  const std::string_view tone = state.codigo == "al_dia"             ? "bien"
                                : state.codigo == "cuenta_corriente" ? "info"
                                                                     : "atencion";
  return element("span", {{"class", "pildora tono-" + std::string(tone)}}, {text(state.texto)});
}

Html route_block(std::string_view route, std::string_view css_class, std::vector<Html> parts) {
  return element(
      "button",
      {{"type", "button"}, {"class", std::string(css_class)}, {"data-ruta", std::string(route)}},
      std::move(parts));
}

Html money(std::int64_t cents, std::string_view tag, std::string_view css_class) {
  std::string css(css_class);
  // The space goes in only after a class the caller gave: "" becomes "negativo" and "total"
  // becomes "total negativo". Zero is not marked.
  if (cents < 0) css += css.empty() ? "negativo" : " negativo";
  return element(tag, {{"class", css, !css.empty()}}, {text(domain::format_money(cents))});
}

Html summary_row(std::string_view caption, std::string_view value) {
  return element("div", {{"class", "fila"}},
                 {element("dt", {}, {text(caption)}), element("dd", {}, {text(value)})});
}

Html save_button() {
  // Both captions are in the page from the start, so the change of wording needs no new render
  // from here.
  return element("button", {{"type", "submit"}, {"class", "boton principal"}},
                 {element("span", {{"class", "si-libre"}}, {text("Confirmar y guardar")}),
                  element("span", {{"class", "si-ocupado"}}, {text("Guardando…")})});
}

Html note(std::string_view content, std::string_view css_class) {
  return element("p", {{"class", std::string(css_class)}}, {text(content)});
}

Html titled_list(std::string_view heading, std::vector<Html> items, std::string_view empty_note) {
  // The emptiness test comes before the items are moved into the list, and an empty list produces
  // a paragraph and no <ul>.
  Html list = items.empty() ? note(empty_note, "vacio")
                            : element("ul", {{"class", "lista"}}, std::move(items));
  return element("section", {{"class", "recientes"}},
                 {element("h2", {}, {text(heading)}), std::move(list)});
}

Html list_line(std::string_view main, std::string_view small, Html right) {
  return element("li", {{"class", "fila"}},
                 {element("div", {{"class", "fila-texto"}},
                          {element("span", {}, {text(main)}),
                           small.empty() ? Html() : element("small", {}, {text(small)})}),
                  std::move(right)});
}

}  // namespace quelvo::screens
