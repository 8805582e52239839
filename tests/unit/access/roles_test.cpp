/*
 * Pins the tables of roles, areas and permissions and the rules that combine them. A role grants a
 * fixed set of permissions, except "mixto", whose permissions come from its areas. Routes map to
 * the permission they need, or to none, and voucher types add a further limit by role. The helpers
 * turn these answers into lists and strings, so a whole row of a table can be compared at once.
 */
#include "access/roles.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <vector>

namespace quelvo::access {
namespace {

using Areas = std::vector<std::string>;

// The ids are copied into strings, so the result stays valid when the list passed in is a
// temporary, as with role_choices().
std::vector<std::string> ids_of(std::span<const Role> list) {
  std::vector<std::string> ids;
  for (const Role& role : list) ids.emplace_back(role.id);
  return ids;
}

// Permissions come out in the order of permissions(), each followed by a space, so the expected
// strings depend on that order and end in a space.
std::string granted(std::string_view role, const Areas& areas = {}) {
  std::string out;
  for (std::string_view permission : permissions())
    if (has_permission(role, permission, areas)) out += std::string(permission) + " ";
  return out;
}

// "tesoreria" and "financiera" share a label, so a label cannot identify a role. Ids match
// exactly, capitals included, and an unknown id has an empty label.
TEST(RoleTable, ElevenRolesInOrderWithTheirLabels) {
  EXPECT_EQ(ids_of(roles()),
            (std::vector<std::string>{"administrador", "ventas", "compras", "mixto",
                                      "desarrollador", "financiera", "recursos_humanos",
                                      "repartidor", "vendedor", "tesoreria", "general"}));
  EXPECT_EQ(role_label("tesoreria"), "Financiera");
  EXPECT_EQ(role_label("financiera"), "Financiera");
  EXPECT_EQ(role_label("general"), "Usuario general");
  EXPECT_EQ(role_label("recursos_humanos"), "Recursos humanos");
  EXPECT_EQ(role_label("jefe"), "");
  EXPECT_EQ(roles()[0].description, "Cuenta matriz. Ve todo, crea las cuentas y las elimina.");
  EXPECT_TRUE(is_known_role("vendedor"));
  EXPECT_FALSE(is_known_role("Administrador"));
  EXPECT_FALSE(is_known_role(""));
}

// Only six of the eleven roles are offered. The others remain known and keep their permissions.
TEST(RoleTable, OfferedRolesGiveTheRepartidorItsOwnDescription) {
  EXPECT_EQ(ids_of(offered_roles()),
            (std::vector<std::string>{"administrador", "ventas", "compras", "mixto",
                                      "desarrollador", "repartidor"}));
  EXPECT_EQ(offered_roles()[5].description,
            "Entra solo en el celular. Entregas, cobros, compras y presupuestos.");
  EXPECT_EQ(offered_roles()[4].description,
            "Prueba el programa, avisa las actualizaciones y cambia el servidor para todos.");
}

// A known role that is not offered is put in front, giving seven choices and moving "repartidor"
// from index 5 to 6. A role already offered, or an unknown one such as "jefe", leaves the list as
// it is.
TEST(RoleTable, AnOlderRoleLeadsTheSelector) {
  const auto offered = ids_of(offered_roles());
  EXPECT_EQ(ids_of(role_choices("ventas")), offered);
  EXPECT_EQ(ids_of(role_choices("repartidor")), offered);
  EXPECT_EQ(ids_of(role_choices("jefe")), offered);
  const std::vector<Role> choices = role_choices("tesoreria");
  ASSERT_EQ(choices.size(), 7u);
  EXPECT_EQ(choices[0].id, "tesoreria");
  EXPECT_EQ(choices[0].label, "Financiera");
  EXPECT_EQ(choices[6].description,
            "Entra solo en el celular. Entregas, cobros, compras y presupuestos.");
}

// Without areas "mixto" grants nothing, the same as an unknown role. "general" differs from
// "administrador" only by lacking "config", and "tesoreria" from "financiera" by lacking "cobros".
TEST(RolePermission, EachRoleGrantsItsRow) {
  const struct {
    const char* role;
    const char* permissions;
  } cases[] = {
      {"repartidor", "entregas clientes cobros compras facturas "},
      {"vendedor", "entregas clientes "},
      {"tesoreria", "compras cuentas movimientos reporte "},
      {"financiera", "cobros compras cuentas movimientos reporte "},
      {"recursos_humanos", "entregas clientes "},
      {"general", "entregas clientes cobros compras cuentas movimientos reporte facturas "},
      {"administrador",
       "entregas clientes cobros compras cuentas movimientos reporte config facturas "},
      {"ventas", "entregas clientes "},
      {"compras", "compras "},
      {"mixto", ""},
      {"desarrollador",
       "entregas clientes cobros compras cuentas movimientos reporte config facturas "
       "actualizacion "},
      {"jefe", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(granted(c.role), c.permissions) << c.role;
}

// Every role is given all three areas, which shows that no area can bring this permission.
TEST(RolePermission, OnlyTheDeveloperAnnouncesUpdates) {
  for (const Role& role : roles())
    EXPECT_EQ(
        has_permission(role.id, "actualizacion", Areas{"ventas", "compras", "administracion"}),
        role.id == "desarrollador")
        << role.id;
  EXPECT_TRUE(is_administrator("administrador"));
  EXPECT_FALSE(is_administrator("desarrollador"));
}

// The two areas are merged in permission order, not in the order given: "ventas" adds "entregas
// clientes" ahead of what "administracion" grants. An unknown area adds nothing, and "ventas" as a
// role ignores areas.
TEST(RolePermission, AreasGrantOnlyToMixto) {
  EXPECT_EQ(granted("mixto", {"administracion", "ventas"}),
            "entregas clientes cobros cuentas movimientos reporte facturas ");
  EXPECT_EQ(granted("mixto", {"compras"}), "compras ");
  EXPECT_EQ(granted("mixto", {"gerencia"}), "");
  EXPECT_EQ(granted("mixto", {}), "");
  EXPECT_EQ(granted("ventas", {"administracion"}), "entregas clientes ");
}

// Ids must match exactly, so "Ventas" and " ventas" are dropped, as are entries that are not
// strings. Order follows the stored list, and anything but an array gives no areas.
TEST(AccessAreas, NormalisedToKnownIdsOncePerFirstAppearance) {
  const struct {
    const char* stored;
    Areas areas;
  } cases[] = {
      {R"(["administracion","ventas","administracion"])", {"administracion", "ventas"}},
      {R"(["gerencia"])", {}},
      {R"(["Ventas"," ventas",7,null,{"id":"compras"},"compras"])", {"compras"}},
      {R"("ventas")", {}},
      {R"({"0":"ventas"})", {}},
      {"null", {}},
      {"[]", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalise_areas(boost::json::parse(c.stored)), c.areas) << c.stored;
  EXPECT_EQ(normalise_areas(Areas{"compras", "x", "ventas", "compras"}),
            (Areas{"compras", "ventas"}));
}

// The position of each area is part of what is checked: orders first, purchases second,
// administration last.
TEST(AccessAreas, TableOfTheThreeAreas) {
  ASSERT_EQ(areas().size(), 3u);
  EXPECT_EQ(areas()[2].id, "administracion");
  EXPECT_EQ(areas()[2].label, "Administración");
  EXPECT_EQ(areas()[2].description, "Cobros, cuentas, reportes y facturas.");
  EXPECT_EQ(areas()[0].description, "Pedidos y clientes.");
  EXPECT_EQ(areas()[1].permissions.size(), 1u);
}

// Some routes match exactly and others cover what lies below them. "/pedidos/1" needs nothing
// although "/pedidos" does, while "/clientes/abc" needs the same as "/clientes"; the prefix must
// end at a slash, so "/clientesx" is not covered. "/facturas/datos" is an exact exception that
// needs "config", and one level deeper "facturas" applies again.
TEST(AccessRoutePermission, EachRouteNeedsItsRow) {
  const struct {
    const char* route;
    const char* permission;  // "" for none
  } cases[] = {
      {"", ""},
      {"/", ""},
      {"/archivo", ""},
      {"/informacion", ""},
      {"/venta", "entregas"},
      {"/ventas/vendedor", "entregas"},
      {"/pedidos", "entregas"},
      {"/pedidos/1", ""},
      {"/preventas", "entregas"},
      {"/trazabilidad", "entregas"},
      {"/despachos", "entregas"},
      {"/rutas", "entregas"},
      {"/hoy", "entregas"},
      {"/entrega/nueva", "entregas"},
      {"/clientes", "clientes"},
      {"/clientes/abc", "clientes"},
      {"/clientesx", ""},
      {"/vendedores", "clientes"},
      {"/precios", "clientes"},
      {"/portal", "clientes"},
      {"/cobros", "cobros"},
      {"/cobros/cuenta", "cobros"},
      {"/proveedores", "compras"},
      {"/compras", "compras"},
      {"/compras/nueva", "compras"},
      {"/cuentas", "cuentas"},
      {"/tesoreria", "cuentas"},
      {"/reporte", "reporte"},
      {"/impuestos", "reporte"},
      {"/config", "config"},
      {"/config/usuarios", "config"},
      {"/facturas/datos", "config"},
      {"/facturacion", "facturas"},
      {"/facturacion/resumen", "facturas"},
      {"/facturas", "facturas"},
      {"/facturas/nueva/P", "facturas"},
      {"/facturas/datos/x", "facturas"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(route_permission(c.route).value_or(""), c.permission) << c.route;
}

// Whether the route opens for the role, as the router decides.
bool opens(std::string_view route, std::string_view role, const Areas& areas = {}) {
  // A route that needs no permission opens for anyone, whatever the role.
  const auto needed = route_permission(route);
  return !needed || has_permission(role, *needed, areas);
}

// "administracion" and "ventas" together still lack "compras" and "config", so those screens stay
// closed. The unknown area "contaduria" opens nothing, and "/informacion" opens even without
// areas.
TEST(AccessRoutePermission, MixtoOpensOnlyTheScreensOfItsAreas) {
  const Areas office_and_sales = {"administracion", "ventas"};
  for (const char* route : {"/cobros", "/preventas", "/facturas"})
    EXPECT_TRUE(opens(route, "mixto", office_and_sales)) << route;
  for (const char* route : {"/config", "/compras", "/proveedores"})
    EXPECT_FALSE(opens(route, "mixto", office_and_sales)) << route;
  for (const char* route : {"/hoy", "/clientes", "/cobros"})
    EXPECT_FALSE(opens(route, "mixto", {"contaduria"})) << route;
  EXPECT_TRUE(opens("/informacion", "mixto", {}));
}

// "general" holds "facturas" but not "config", which is what "/facturas/datos" asks for.
TEST(AccessRoutePermission, GeneralIssuesVouchersButDoesNotSetTheirData) {
  EXPECT_FALSE(opens("/facturas/datos", "general"));
  EXPECT_TRUE(opens("/facturas/nueva/P", "general"));
  for (const Role& role : roles()) {
    EXPECT_TRUE(opens("/informacion", role.id)) << role.id;
    EXPECT_TRUE(opens("/archivo", role.id)) << role.id;
  }
}

// "mixto" gets the full set through "administracion", while "repartidor" is held to "P" and "X"
// although it has the "facturas" permission. Roles without that permission may issue nothing.
TEST(AccessVoucher, TypesEachRoleMayIssue) {
  const struct {
    const char* role;
    Areas areas;
    const char* allowed;
  } cases[] = {
      {"administrador", {}, "P A B NCA NCB X "},
      {"general", {}, "P A B NCA NCB X "},
      {"repartidor", {}, "P X "},
      {"mixto", {"administracion"}, "P A B NCA NCB X "},
      {"mixto", {"ventas"}, ""},
      {"financiera", {}, ""},
      {"ventas", {}, ""},
  };
  for (const auto& c : cases) {
    std::string allowed;
    // The expected strings follow the order of this list. Its last three entries are allowed to
    // none of the roles tried: "C", the empty type and the lower-case "p", since types match
    // exactly.
    for (const char* type : {"P", "A", "B", "NCA", "NCB", "X", "C", "", "p"})
      if (may_issue_voucher(c.role, c.areas, type)) allowed += std::string(type) + " ";
    EXPECT_EQ(allowed, c.allowed) << c.role;
  }
}

}  // namespace
}  // namespace quelvo::access
