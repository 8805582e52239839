/*
 * Builds the starting area list for a role change by testing each area's permissions against those
 * the former role grants.
 */
#include "access/mixed_areas.h"

#include <algorithm>

#include "access/roles.h"

namespace quelvo::access {

std::vector<std::string> areas_on_becoming_mixed(std::string_view former_role) {
  std::span<const std::string_view> granted = role_permissions(former_role);
  auto grants = [&](std::string_view permission) {
    return std::find(granted.begin(), granted.end(), permission) != granted.end();
  };
  std::vector<std::string> covered;
  // `financiera` lacks entregas, clientes and facturas, so it yields only compras; `general`
  // yields all three areas.
  for (const Area& area : areas())
    if (std::all_of(area.permissions.begin(), area.permissions.end(), grants))
      covered.emplace_back(area.id);
  if (covered.empty()) covered.emplace_back("ventas");
  return covered;
}

}  // namespace quelvo::access
