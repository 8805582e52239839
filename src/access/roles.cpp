/*
 * Answers permission questions from constant tables linked by id text: roles to grants, areas to
 * grants, and routes to the permission they need. has_permission is the central question: it reads
 * the role's grants, or the areas' grants for `mixto`, and may_issue_voucher builds on it.
 * route_permission only names the permission a screen needs; testing it is left to the caller. The
 * tables are static, so the spans and string views handed out stay valid for the whole run.
 */
#include "access/roles.h"

#include <algorithm>
#include <boost/json/array.hpp>

namespace quelvo::access {
namespace {

using Names = std::span<const std::string_view>;

// Also serves as the grant of `desarrollador`, so a permission added here reaches that role at
// once, while the other roles need their own lists changed.
constexpr std::string_view kPermissions[] = {
    "entregas",    "clientes", "cobros", "compras",  "cuentas",
    "movimientos", "reporte",  "config", "facturas", "actualizacion",
};

// Order matters beyond display: kOfferedRoles takes the first five entries by index, so inserting
// or moving one among them changes what is offered.
constexpr Role kRoles[] = {
    {"administrador", "Administrador", "Cuenta matriz. Ve todo, crea las cuentas y las elimina."},
    {"ventas", "Ventas", "Pedidos y clientes en la computadora."},
    {"compras", "Compras", "Compras y proveedores."},
    {"mixto", "Mixto", "Entra solo a las áreas que se marquen."},
    {"desarrollador", "Desarrollador",
     "Prueba el programa, avisa las actualizaciones y cambia el servidor para todos."},
    {"financiera", "Financiera", "Compras, cuentas, cobros y reportes. No cambia los porcentajes."},
    {"recursos_humanos", "Recursos humanos",
     "Clientes y entregas. No entra al dinero ni a la configuración."},
    {"repartidor", "Repartidor", "Entra en el celular. Entregas, compras, cobros y remitos."},
    {"vendedor", "Vendedor",
     "Por ahora el celular no abre esta cuenta. El celular es solo del repartidor."},
    {"tesoreria", "Financiera",
     "Cuenta anterior. En la computadora ve compras, cuentas y reportes."},
    {"general", "Usuario general", "Cuenta anterior. No cambia la configuración."},
};

// The last entry is written out instead of copied because its description differs, so its id and
// label have to be kept equal to the kRoles entry by hand.
constexpr Role kOfferedRoles[] = {
    kRoles[0],
    kRoles[1],
    kRoles[2],
    kRoles[3],
    kRoles[4],
    {"repartidor", "Repartidor",
     "Entra solo en el celular. Entregas, cobros, compras y presupuestos."},
};

constexpr std::string_view kDeliveryGrants[] = {"entregas", "clientes", "cobros", "compras",
                                                "facturas"};
// Shared by the roles `ventas` and `vendedor` and by the sales area, so an edit here changes all
// three.
constexpr std::string_view kSalesGrants[] = {"entregas", "clientes"};
constexpr std::string_view kTreasuryGrants[] = {"compras", "cuentas", "movimientos", "reporte"};
constexpr std::string_view kFinanceGrants[] = {"compras", "cuentas", "movimientos", "reporte",
                                               "cobros"};
constexpr std::string_view kStaffGrants[] = {"clientes", "entregas"};
constexpr std::string_view kGeneralGrants[] = {"entregas", "clientes",    "cobros",  "compras",
                                               "cuentas",  "movimientos", "reporte", "facturas"};
// Every permission except `actualizacion`, which only `desarrollador` has.
constexpr std::string_view kAdministratorGrants[] = {"entregas", "clientes", "cobros",
                                                     "compras",  "cuentas",  "movimientos",
                                                     "reporte",  "config",   "facturas"};
// Serves both the role `compras` and the area with the same id.
constexpr std::string_view kPurchasingGrants[] = {"compras"};

// Joined to kRoles by id text alone; a role listed there without an entry here has no permissions
// of its own.
struct RoleGrant {
  std::string_view role;
  Names permissions;
};

// `mixto` is absent on purpose: its permissions come from its areas.
constexpr RoleGrant kGrants[] = {
    {"repartidor", kDeliveryGrants},         {"vendedor", kSalesGrants},
    {"tesoreria", kTreasuryGrants},          {"financiera", kFinanceGrants},
    {"recursos_humanos", kStaffGrants},      {"general", kGeneralGrants},
    {"administrador", kAdministratorGrants}, {"ventas", kSalesGrants},
    {"compras", kPurchasingGrants},          {"desarrollador", kPermissions},
};

// Together with the other two areas this gives a `mixto` account the same eight permissions as
// `general`, so no choice of areas reaches `config` or `actualizacion`.
constexpr std::string_view kOfficeAreaGrants[] = {"cobros", "cuentas", "movimientos", "reporte",
                                                  "facturas"};

constexpr Area kAreas[] = {
    {"ventas", "Ventas", "Pedidos y clientes.", kSalesGrants},
    {"compras", "Compras", "Compras y proveedores.", kPurchasingGrants},
    {"administracion", "Administración", "Cobros, cuentas, reportes y facturas.",
     kOfficeAreaGrants},
};

constexpr std::string_view kVoucherTypes[] = {"P", "A", "B", "NCA", "NCB", "X"};
constexpr std::string_view kDeliveryVoucherTypes[] = {"P", "X"};

enum class Match { exact, prefix };

// An exact path and a prefix path ending in a slash work as a pair: /clientes and /clientes/7
// match, /clientesx does not. /venta is a prefix without the slash, so it also covers /ventas.
struct RouteRule {
  std::string_view path;
  Match match;
  std::string_view permission;  // empty: opens for everyone
};

// First matching rule wins, which is why /facturas/datos asks for `config` and not `facturas`.
constexpr RouteRule kRouteRules[] = {
    {"", Match::exact, ""},
    {"/", Match::exact, ""},
    {"/archivo", Match::exact, ""},
    {"/venta", Match::prefix, "entregas"},
    {"/pedidos", Match::exact, "entregas"},
    {"/preventas", Match::exact, "entregas"},
    {"/trazabilidad", Match::exact, "entregas"},
    {"/despachos", Match::exact, "entregas"},
    {"/rutas", Match::exact, "entregas"},
    {"/hoy", Match::exact, "entregas"},
    {"/entrega/nueva", Match::exact, "entregas"},
    {"/clientes", Match::exact, "clientes"},
    {"/clientes/", Match::prefix, "clientes"},
    {"/vendedores", Match::exact, "clientes"},
    {"/precios", Match::exact, "clientes"},
    {"/portal", Match::exact, "clientes"},
    {"/cobros", Match::exact, "cobros"},
    {"/cobros/", Match::prefix, "cobros"},
    {"/proveedores", Match::exact, "compras"},
    {"/compras", Match::exact, "compras"},
    {"/compras/", Match::prefix, "compras"},
    {"/cuentas", Match::exact, "cuentas"},
    {"/tesoreria", Match::exact, "cuentas"},
    {"/reporte", Match::exact, "reporte"},
    {"/impuestos", Match::exact, "reporte"},
    {"/config", Match::exact, "config"},
    {"/config/", Match::prefix, "config"},
    {"/facturas/datos", Match::exact, "config"},
    {"/facturacion", Match::exact, "facturas"},
    {"/facturacion/", Match::prefix, "facturas"},
    {"/facturas", Match::exact, "facturas"},
    {"/facturas/", Match::prefix, "facturas"},
};

bool contains(Names names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

const Area* find_area(std::string_view id) {
  for (const Area& area : kAreas)
    if (area.id == id) return &area;
  return nullptr;
}

const Role* find_role(std::span<const Role> list, std::string_view id) {
  for (const Role& role : list)
    if (role.id == id) return &role;
  return nullptr;
}

// Dropping unknown ids and repeats here keeps both normalise_areas overloads alike: compras, x,
// compras, ventas becomes compras, ventas.
void add_area(std::vector<std::string>& kept, std::string_view id) {
  if (find_area(id) == nullptr) return;
  if (std::find(kept.begin(), kept.end(), id) != kept.end()) return;
  kept.emplace_back(id);
}

bool matches(const RouteRule& rule, std::string_view route) {
  return rule.match == Match::exact ? route == rule.path : route.starts_with(rule.path);
}

// Unknown ids are skipped, so the list need not be normalised first, and an empty list grants
// nothing.
bool areas_grant(std::span<const std::string> stored, std::string_view permission) {
  return std::any_of(stored.begin(), stored.end(), [&](const std::string& id) {
    const Area* area = find_area(id);
    return area != nullptr && contains(area->permissions, permission);
  });
}

}  // namespace

std::span<const Role> roles() { return kRoles; }

std::span<const Role> offered_roles() { return kOfferedRoles; }

std::vector<Role> role_choices(std::string_view current_role) {
  std::vector<Role> choices;
  const Role* current = find_role(kRoles, current_role);
  // `tesoreria` gives seven choices with itself first; `ventas` or an unknown role gives the plain
  // six.
  if (current != nullptr && find_role(kOfferedRoles, current_role) == nullptr)
    choices.push_back(*current);
  choices.insert(choices.end(), std::begin(kOfferedRoles), std::end(kOfferedRoles));
  return choices;
}

std::span<const std::string_view> permissions() { return kPermissions; }

std::span<const std::string_view> role_permissions(std::string_view role) {
  for (const RoleGrant& grant : kGrants)
    if (grant.role == role) return grant.permissions;
  return {};
}

std::span<const Area> areas() { return kAreas; }

bool is_known_role(std::string_view role) { return find_role(kRoles, role) != nullptr; }

std::string_view role_label(std::string_view role) {
  const Role* found = find_role(kRoles, role);
  return found != nullptr ? found->label : std::string_view{};
}

std::vector<std::string> normalise_areas(const boost::json::value& stored) {
  std::vector<std::string> kept;
  if (const boost::json::array* list = stored.if_array())
    for (const boost::json::value& element : *list)
      if (const boost::json::string* id = element.if_string()) add_area(kept, *id);
  return kept;
}

std::vector<std::string> normalise_areas(std::span<const std::string> stored) {
  std::vector<std::string> kept;
  for (const std::string& id : stored) add_area(kept, id);
  return kept;
}

bool has_permission(std::string_view role, std::string_view permission,
                    std::span<const std::string> areas) {
  // Areas count for `mixto` alone; for other roles the argument is ignored, so leftover areas
  // grant nothing.
  if (role == "mixto") return areas_grant(areas, permission);
  return contains(role_permissions(role), permission);
}

// Compares the role and not its permissions: `desarrollador` has every permission and is still not
// an administrator.
bool is_administrator(std::string_view role) { return role == "administrador"; }

bool enters_on_phone(std::string_view role) { return role == "repartidor" || role == "vendedor"; }

bool may_issue_voucher(std::string_view role, std::span<const std::string> areas,
                       std::string_view voucher_type) {
  // The permission is tested first, so `ventas` is refused for every type. `repartidor` has
  // `facturas` but passes with P and not with A; other holders pass with each of the six, and an
  // unlisted type such as a lowercase a fails for everyone.
  if (!has_permission(role, "facturas", areas)) return false;
  if (role == "repartidor") return contains(kDeliveryVoucherTypes, voucher_type);
  return contains(kVoucherTypes, voucher_type);
}

std::optional<std::string_view> route_permission(std::string_view route) {
  for (const RouteRule& rule : kRouteRules) {
    // /facturas/datos stops at its own exact rule and gives `config`; /facturas/9 goes on to the
    // later prefix rule and gives `facturas`.
    if (!matches(rule, route)) continue;
    if (rule.permission.empty()) return std::nullopt;
    return rule.permission;
  }
  // A route that no rule covers answers like an open one, so a screen that needs a permission must
  // have a rule in the table.
  return std::nullopt;
}

}  // namespace quelvo::access
