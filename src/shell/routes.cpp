/*
 * Turns address text into a Route and relates its path to the menu. parse_route splits the text
 * before decoding it, so an encoded separator stays part of the data. One static table holds the
 * modules; the groups, the active entry and the titles are all derived from it, and callers keep
 * pointers into it, so it must not change after it is built.
 */
#include "shell/routes.h"

#include <algorithm>

namespace quelvo::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits on "&" and then on the first "=", and decodes only afterwards, so %26 inside a value does
// not end it. For "a=1&b&=3&a=2" the result is a="1" and b="": a pair without a key is dropped,
// and emplace keeps the first of two equal keys.
std::map<std::string, std::string> parse_query(std::string_view query) {
  std::map<std::string, std::string> out;
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    std::size_t equals = pair.find('=');
    std::string key = percent_decode(pair.substr(0, equals));
    std::string value =
        equals == std::string_view::npos ? "" : percent_decode(pair.substr(equals + 1));
    if (!key.empty()) out.emplace(std::move(key), std::move(value));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return out;
}

// The rest of the path must be exactly one of the four types: /facturas/nueva/A belongs to
// invoicing, while /facturas/nueva/ stays with /facturas.
bool is_voucher_of_invoicing(std::string_view path) {
  constexpr std::string_view kNew = "/facturas/nueva/";
  if (!path.starts_with(kNew)) return false;
  std::string_view type = path.substr(kNew.size());
  return type == "A" || type == "B" || type == "NCA" || type == "NCB";
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text. "%41" becomes "A", while a cut or malformed sequence
    // such as "%4" or "%zz" is copied as it stands. A "+" is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Route::query_value(std::string_view key) const {
  auto found = query.find(std::string(key));
  return found == query.end() ? std::string() : found->second;
}

Route parse_route(std::string_view text) {
  std::size_t question = text.find('?');
  std::string_view path = text.substr(0, question);
  Route route;
  route.path = percent_decode(path);
  // Guarantees the leading slash that the path comparisons rely on: empty text gives "/", and
  // "clientes?x=1" gives "/clientes".
  if (route.path.empty() || route.path.front() != '/') route.path = "/" + route.path;
  if (question != std::string_view::npos) route.query = parse_query(text.substr(question + 1));
  return route;
}

const std::vector<MenuEntry>& menu_entries() {
  // Built on the first call and kept for the life of the program, which keeps pointers to entries
  // valid. The order of rows also sets the order of groups and of search matches.
  static const std::vector<MenuEntry> entries = {
      {"Operación", "/", "Dashboard", "Vista general de la empresa"},
      {"Operación", "/pedidos", "Pedidos", "Pedidos registrados"},
      {"Ventas", "/preventas", "Tomar pedido",
       "El mismo pedido que carga el vendedor en el celular"},
      {"Ventas", "/venta/pedidos", "Pedidos cargados",
       "Pedidos tomados en el celular o en la computadora"},
      {"Ventas", "/venta/deudas", "Deudas de clientes", "Lo que falta cobrar"},
      {"Ventas", "/venta/comisiones", "Comisiones", "Porcentaje sobre lo cobrado"},
      {"Ventas", "/venta/visitas", "Visitas", "Visitas, llamados y notas"},
      {"Operación", "/facturas", "Presupuestos", "Presupuestos en PDF"},
      {"Operación", "/facturacion", "Facturación", "Factura A o Factura B"},
      {"Operación", "/cobros", "Cobranzas", "Pagos de deudas"},
      {"Operación", "/trazabilidad", "Trazabilidad", "Recorrido administrativo de cada entrega"},
      {"Logística", "/despachos", "Despachos", "Lo que sale en el día"},
      {"Logística", "/rutas", "Hoja de ruta", "Armado de depósito y recorrido del día"},
      {"Logística", "/entrega/nueva", "Registrar entrega",
       "El mismo registro del repartidor: resultado y cobro"},
      {"Logística", "/hoy", "Entregas", "Registrar y consultar entregas"},
      {"Comercial", "/clientes", "Clientes", "Clientes y saldos"},
      {"Comercial", "/vendedores", "Vendedores", "Personas que toman los pedidos"},
      {"Comercial", "/precios", "Lista de productos",
       "Productos, precios y cantidad en existencia"},
      {"Comercial", "/portal", "Portal de clientes", "Consulta de un cliente"},
      {"Compras", "/proveedores", "Proveedores", "Quienes venden la mercadería"},
      {"Compras", "/compras", "Compras", "Compras de mercadería"},
      {"Compras", "/compras/cuenta", "Cuenta con proveedores", "Lo que queda por pagar"},
      {"Administración", "/reporte", "Finanzas", "Cobrado, comprado y utilidad"},
      {"Administración", "/cuentas", "Contabilidad", "Las cuatro cuentas"},
      {"Administración", "/tesoreria", "Tesorería", "Pagos y retiros"},
      {"Administración", "/cobros/cuenta", "Cuenta de cobro", "Lo que los clientes deben"},
      {"Administración", "/impuestos", "Impuestos", "IVA de facturas y notas del período"},
      {"Configuración", "/config/usuarios", "Usuarios",
       "Cuentas, contraseñas y áreas de cada persona"},
      {"Configuración", "/config", "Configuración", "Empresa, cuentas, archivo y correcciones"},
  };
  return entries;
}

std::vector<std::string_view> menu_groups() {
  std::vector<std::string_view> groups;
  // Rows of one group may be scattered: Operación returns after Ventas in the table but keeps its
  // single place at the front.
  for (const MenuEntry& entry : menu_entries())
    if (std::find(groups.begin(), groups.end(), entry.group) == groups.end())
      groups.push_back(entry.group);
  return groups;
}

const MenuEntry* active_entry(std::string_view path) {
  const std::vector<MenuEntry>& entries = menu_entries();
  auto by_route = [&](std::string_view route) -> const MenuEntry* {
    for (const MenuEntry& entry : entries)
      if (entry.route == route) return &entry;
    return nullptr;
  };
  // Comes before the general search, which would give /facturas/nueva/A to /facturas.
  if (path == "/facturacion" || path.starts_with("/facturacion/") || is_voucher_of_invoicing(path))
    return by_route("/facturacion");
  if (path == "/") return by_route("/");
  const MenuEntry* best = nullptr;
  for (const MenuEntry& entry : entries) {
    // The dashboard is matched only by the exact path above; without this skip, a path such as
    // "//x" would mark it.
    if (entry.route == "/") continue;
    // Requiring "/" after the prefix keeps "/hoyx" from matching "/hoy". The index is in range
    // because a path that starts with the route without equalling it is longer.
    bool matches =
        path == entry.route || (path.starts_with(entry.route) && path[entry.route.size()] == '/');
    // The longest match wins: /compras/cuenta/5 fits both /compras and /compras/cuenta, and the
    // second is marked. With no match the result is null.
    if (matches && (best == nullptr || entry.route.size() > best->route.size())) best = &entry;
  }
  return best;
}

std::string_view route_title(std::string_view path) {
  // These two paths have no menu entry, so without their own titles they would fall through to
  // "Dashboard".
  if (path == "/informacion") return "Información";
  if (path == "/archivo") return "Datos";
  const MenuEntry* entry = active_entry(path);
  return entry ? entry->title : "Dashboard";
}

}  // namespace quelvo::shell
