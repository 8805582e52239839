/*
 * Checks the pure functions behind navigation: parse_route splits and decodes an address,
 * active_entry picks the menu entry to mark for the decoded path, and search_modules filters the
 * menu by typed text. No store or window is needed.
 */
#include "shell/routes.h"

#include <gtest/gtest.h>

#include "shell/frame/desktop_frame.h"

namespace quelvo::shell {
namespace {

TEST(RoutesTest, TheMenuMarksTheLongestMatchingEntry) {
  struct Case {
    const char* path;
    const char* marked;  // empty: none
  };
  for (const Case& c : {Case{"/", "Dashboard"}, Case{"/clientes/4b1c%20x", "Clientes"},
                        Case{"/compras/cuenta", "Cuenta con proveedores"},
                        Case{"/compras", "Compras"}, Case{"/facturas/nueva/B", "Facturación"},
                        Case{"/facturas/nueva/P", "Presupuestos"},
                        Case{"/facturacion/algo", "Facturación"}, Case{"/cobros/cuenta", "Cuenta de cobro"},
                        Case{"/informacion", ""}, Case{"/hoyx", ""}}) {
    // "/compras/cuenta" lies under "/compras" too, yet the longer entry wins. Matching stops at
    // whole segments: "/hoyx" does not count as "/hoy". A null entry means no mark and is compared
    // as "".
    const MenuEntry* entry = active_entry(parse_route(c.path).path);
    EXPECT_EQ(entry ? std::string(entry->title) : "", c.marked) << c.path;
  }
}

TEST(RoutesTest, RoutesArePercentDecodedAndTheQueryNeverDecidesTheScreen) {
  // Decoding applies to path and query alike: "%C3%A9" becomes "é", and "a%2Fb" becomes "a/b"
  // without adding a path segment.
  Route route = parse_route("/clientes/Jos%C3%A9%201?origen=config&preventa=a%2Fb");
  EXPECT_EQ(route.path, "/clientes/José 1");
  EXPECT_EQ(route.query_value("origen"), "config");
  EXPECT_EQ(route.query_value("preventa"), "a/b");
  EXPECT_EQ(route.query_value("otra"), "");
  EXPECT_EQ(parse_route("").path, "/");
  EXPECT_EQ(parse_route("cobros").path, "/cobros");
}

TEST(RoutesTest, TheModuleSearchMatchesTitleTextAndGroupInComparisonForm) {
  auto titles = [](std::string_view typed) {
    std::vector<std::string> out;
    for (const MenuEntry* entry : search_modules(typed)) out.emplace_back(entry->title);
    return out;
  };
  EXPECT_EQ(titles("tesoreria"), std::vector<std::string>{"Tesorería"});
  EXPECT_EQ(titles("  LOGÍSTICA "),
            (std::vector<std::string>{"Despachos", "Hoja de ruta", "Registrar entrega", "Entregas"}));
  // Empty text filters nothing and gives the whole menu.
  EXPECT_EQ(titles("").size(), menu_entries().size());
  EXPECT_TRUE(titles("zzz").empty());
}

}  // namespace
}  // namespace quelvo::shell
