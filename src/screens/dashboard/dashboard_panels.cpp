/*
 * Draws the dashboard's sections as HTML from a `DashboardFigures` that is already filled in;
 * nothing here reads the store. Small helpers give tiles, tasks, panels and ranking rows one
 * markup each, and the public functions combine them with the figures. Amounts arrive as cents and
 * become text only at this point. Navigation is by route blocks; the exception is the pay button
 * on each unpaid purchase, which raises an event that `DashboardScreen::handle` answers.
 */
#include "screens/dashboard/dashboard_panels.h"

#include <cstdio>

#include "domain/days.h"
#include "domain/decimal.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/number_format.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/office_parts.h"
#include "screens/dashboard/daily_chart.h"
#include "screens/purchases/supplier_account_screen.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

// Only exactly 1 takes the singular: 0 gives "0 entregas", 1 gives "1 entrega".
std::string count_of(std::int64_t count, std::string_view one, std::string_view many) {
  return count == 1 ? "1 " + std::string(one) : std::to_string(count) + " " + std::string(many);
}

// The whole tile is one link to `route`, with the caption above the figure and the small text
// below it.
Html tile(std::string_view caption, std::string_view figure, std::string_view small,
          std::string_view route) {
  return route_block(route, "cifra",
                     {element("span", {{"class", "cifra-titulo"}}, {text(caption)}),
                      element("strong", {}, {text(figure)}), element("small", {}, {text(small)})});
}

// Same idea as a tile, but it leads with what can be done; `emphasised` names what the user finds
// on following the link.
Html task(std::string_view title, std::string_view small, std::string_view emphasised,
          std::string_view route) {
  return route_block(route, "tarea",
                     {element("span", {{"class", "tarea-titulo"}}, {text(title)}),
                      element("small", {}, {text(small)}), element("em", {}, {text(emphasised)})});
}

// Takes `parts` by value because the heading is inserted in front of them; callers pass the body
// alone.
Html panel(std::string_view heading, std::vector<Html> parts, std::string_view css = "tarjeta") {
  parts.insert(parts.begin(), element("h2", {}, {text(heading)}));
  return element("section", {{"class", std::string(css)}}, std::move(parts));
}

Html ranking_row(std::string_view name, std::string_view small, Html right) {
  return list_line(name, small, std::move(right));
}

// An empty ranking becomes a note instead of an empty list, so each caller words why there is
// nothing yet.
Html ranking_list(std::vector<Html> rows, std::string_view empty_note) {
  if (rows.empty()) return note(empty_note, "vacio");
  return element("ul", {{"class", "lista"}}, std::move(rows));
}

// The id is percent-encoded so that a character such as a slash or a space cannot change the route
// it is placed in. Rows keep the order of `figures.clientes`; nothing is ranked here.
Html top_customers(const DashboardFigures& figures) {
  std::vector<Html> rows;
  for (const domain::CustomerTotal& customer : figures.clientes)
    rows.push_back(
        element("li", {},
                {route_block(
                    "/clientes/" + domain::percent_encode(customer.cliente_id), "fila-boton",
                    {element("span", {{"class", "fila-texto"}},
                             {element("span", {}, {text(customer.nombre)}),
                              element("small", {},
                                      {text(count_of(customer.cantidad, "entrega", "entregas"))})}),
                     money(customer.total)})}));
  return panel("Top clientes",
               {ranking_list(std::move(rows), "Este mes todavía no tiene entregas.")});
}

// The class `negativo` depends on the margin being below 0, that is, on a sale under its cost; a
// margin of exactly 0 is not marked.
Html thinnest_margins(const DashboardFigures& figures) {
  std::vector<Html> rows;
  for (const domain::ProductMargin& margin : figures.margenes)
    rows.push_back(ranking_row(margin.nombre,
                               "Venta " + domain::format_money(margin.venta) + " · Compra " +
                                   domain::format_money(margin.costo),
                               element("strong", {{"class", "negativo", margin.margen < 0}},
                                       {text(domain::format_percent(margin.margen))})));
  return panel("Márgenes más bajos",
               {note("Compara la venta con la compra del mismo nombre."),
                ranking_list(std::move(rows),
                             "Aparecen cuando una compra y una entrega usan el mismo nombre.")});
}

Html top_products(const DashboardFigures& figures) {
  std::vector<Html> rows;
  for (const domain::ProductTotal& product : figures.productos)
    rows.push_back(ranking_row(product.nombre, count_of(product.cantidad, "entrega", "entregas"),
                               money(product.total)));
  return panel("Productos más vendidos",
               {ranking_list(std::move(rows), "Este mes todavía no tiene productos.")});
}

// "panel.pagar" has to match the event name in `DashboardScreen::handle`, which passes the
// submitted `_valor` on to the payment.
Html payable_row(const store::Row& compra) {
  return list_line(compra[key::detalle].str(), domain::display_date(compra[key::fecha].str()),
                   element("span", {{"class", "fila-acciones"}},
                           {money(domain::cents_of(compra[key::monto])),
                            pay_purchase_button(compra, "panel.pagar")}));
}

// CSS reads numbers with a decimal point, whatever the language of the page.
std::string css_percent(double share) {
  char out[32];
  std::snprintf(out, sizeof out, "%.3f%%", share);
  return out;
}

// Whole percents for reading, while the bar uses `css_percent` with three decimals. Rounded
// figures need not add up to 100: three equal accounts read 33% each.
std::string share_text(double share) {
  return domain::format_number(domain::round_half_up(share), 0, 0) + "%";
}

}  // namespace

// Overdrawn accounts count as 0 both in the sum and in their own share, so no width is negative.
// Balances of 300, -100, 100 and 0 give a sum of 400 and shares of 75, 0, 25 and 0.
std::array<double, 4> account_shares(const domain::AccountBalances& balances) {
  double sum = 0;
  for (std::int64_t balance : balances)
    sum += static_cast<double>(std::max<std::int64_t>(balance, 0));
  std::array<double, 4> shares{};
  // Returns the zeros before the division below, which would otherwise be 0 / 0 and give NaN
  // widths.
  if (sum == 0) return shares;
  for (std::size_t i = 0; i < shares.size(); ++i)
    shares[i] = static_cast<double>(std::max<std::int64_t>(balances[i], 0)) / sum * 100;
  return shares;
}

// The first tile pairs two figures of today, the delivery count and the money collected; the
// others show an amount with a fixed explanation. `cobrado_mes` and `compras_mes` cover the month
// so far, while `pendiente` is all that is owed now.
Html figure_tiles(const DashboardFigures& f) {
  return element("div", {{"class", "cifras"}},
                 {tile("Entregas de hoy", std::to_string(f.entregas_hoy),
                       domain::format_money(f.cobrado_hoy) + " cobrados", "/hoy"),
                  tile("Cobrado del mes", domain::format_money(f.cobrado_mes),
                       "Entregas y cobranzas", "/reporte"),
                  tile("Cobro pendiente", domain::format_money(f.pendiente),
                       "Lo que los clientes todavía deben", "/cobros/cuenta"),
                  tile("Compras del mes", domain::format_money(f.compras_mes),
                       "Salen de Mercadería", "/compras")});
}

// Three of the tasks carry live figures: the debt, the unpaid purchases and today's deliveries.
// The debt is the same `pendiente` as in the tiles, so the two cannot disagree within a render.
Html task_buttons(const DashboardFigures& f) {
  // `size()` is unsigned and `count_of` takes a signed count, hence the cast.
  const auto unpaid = static_cast<std::int64_t>(f.por_pagar.compras.size());
  return element(
      "div", {{"class", "tareas"}},
      {task("Tomar un pedido", "Igual que el vendedor en el celular", "Elegir cliente y productos",
            "/preventas"),
       task("Registrar una entrega", "Igual que el repartidor en el celular", "Resultado y cobro",
            "/entrega/nueva"),
       task("Cobrar", domain::format_money(f.pendiente) + " en cuentas de clientes", "Ver saldos",
            "/cobros/cuenta"),
       task("Pagar mercadería", count_of(unpaid, "compra sin pagar", "compras sin pagar"),
            "Ver proveedores", "/compras/cuenta"),
       task("Armar el día", count_of(f.entregas_hoy, "entrega hoy", "entregas hoy"), "Hoja de ruta",
            "/rutas"),
       task("Facturar", "Factura A o B en PDF", "Abrir facturación", "/facturacion")});
}

Html money_in_accounts(const DashboardFigures& f) {
  // The total adds balances with their sign, unlike the shares: 300, -100, 100 and 0 show a total
  // of 300, though the bar divides 400.
  std::int64_t total = 0;
  for (std::int64_t balance : f.saldos) total += balance;
  const std::array<double, 4> shares = account_shares(f.saldos);
  std::vector<Html> segments, rows;
  // One index runs through shares, colours, names and balances, so each needs an entry per
  // account, in the same order, account 1 at 0. Adding an account means extending them together.
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const std::string colour(kAccountColours[i]);
    // The unrounded share sets the width, so the segments fill the bar; the colour is repeated on
    // the row's dot, which is what ties a row to its segment.
    segments.push_back(
        element("span", {{"style", "width:" + css_percent(shares[i]) + ";background:" + colour}}));
    rows.push_back(
        route_block("/cuentas", "fila-boton cuenta",
                    {element("span", {{"class", "punto"}, {"style", "background:" + colour}}),
                     element("span", {{"class", "cuenta-nombre"}}, {text(f.nombres[i])}),
                     money(f.saldos[i]), element("small", {}, {text(share_text(shares[i]))})}));
  }
  return panel("Dinero en cuentas",
               {money(total, "p", "monto-grande"), note("Mercadería, gastos, reparto y ganancia."),
                element("div", {{"class", "barra"}, {"aria-hidden", "true"}}, std::move(segments)),
                element("div", {{"class", "cuentas-filas"}}, std::move(rows))});
}

// Both charts are built in one pass over the same days, so a given day stands at the same position
// in each. Every bar gets the raw number for its height and separate text for the hover: the count
// as it is, the cents as money.
Html month_charts(const DashboardFigures& f) {
  std::vector<ChartBar> deliveries, collected;
  for (const domain::DayFigures& day : f.dias) {
    deliveries.push_back({day.fecha, day.entregas, std::to_string(day.entregas)});
    collected.push_back({day.fecha, day.cobrado, domain::format_money(day.cobrado)});
  }
  return element("div", {{"class", "graficos"}, {"id", "produccion"}},
                 {daily_chart("Entregas del mes", "#1e3a5f", deliveries),
                  daily_chart("Cobrado del mes", "#3d6a9a", collected)});
}

Html rankings(const DashboardFigures& f) {
  return element("div", {{"class", "rankings"}},
                 {top_customers(f), thinnest_margins(f), top_products(f)});
}

// The heading's total comes ready from `por_pagar` instead of being added up from the rows, so the
// two must be kept in step where that struct is filled. A paid purchase drops out at the next
// render, since the figures are worked out again then.
Html payables(const DashboardFigures& f) {
  std::vector<Html> rows;
  for (const store::Row& compra : f.por_pagar.compras) rows.push_back(payable_row(compra));
  return element(
      "section", {{"class", "tarjeta"}},
      {element("div", {{"class", "tarjeta-cabeza"}},
               {element("h2", {}, {text("Cuentas por pagar")}), money(f.por_pagar.total)}),
       note("Compras de mercadería que todavía no se pagaron. Al pagarlas, bajan de esa cuenta."),
       rows.empty() ? note("No hay compras pendientes de pago.", "vacio")
                    : element("ul", {{"class", "lista"}}, std::move(rows))});
}

}  // namespace quelvo::screens
