#pragma once
// Roles, the permissions they grant and the areas of a mixed account. Permissions decide which menu
// entries a user sees, which screens open and which store actions go through.
#include <boost/json/value.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::access {

struct Role {
  std::string_view id;           // as stored in a user's `rol`
  std::string_view label;        // "Administrador"; two roles share "Financiera"
  std::string_view description;  // the explanation under the choice
};

struct Area {
  std::string_view id;  // as stored in a user's `areas`
  std::string_view label;
  std::string_view description;
  std::span<const std::string_view> permissions;
};

// The eleven roles, in the order they are listed.
std::span<const Role> roles();
// The six roles offered when a user is created or given a new role; `repartidor` carries its own
// description here.
std::span<const Role> offered_roles();
// The choices of a user's role selector: the user's own role first when it is an older role outside
// the offered six, then the six.
std::vector<Role> role_choices(std::string_view current_role);
// The ten permissions.
std::span<const std::string_view> permissions();
// The permissions a role grants by itself: none for `mixto` (its areas grant them) and none for a
// role outside the eleven.
std::span<const std::string_view> role_permissions(std::string_view role);
// The three areas of a `mixto` account, in order.
std::span<const Area> areas();

bool is_known_role(std::string_view role);
// The label shown in lists; empty for a role outside the eleven.
std::string_view role_label(std::string_view role);

// Only the three known area ids, each once, in the order they first appear. Anything that is not
// an array, and every element that is not one of the ids, counts as nothing.
std::vector<std::string> normalise_areas(const boost::json::value& stored);
std::vector<std::string> normalise_areas(std::span<const std::string> stored);

// A `mixto` user has the permissions of its known areas; everybody else those of the role.
bool has_permission(std::string_view role, std::string_view permission,
                    std::span<const std::string> areas);
bool is_administrator(std::string_view role);
// `repartidor` and `vendedor` work on the phone edition; the office program does not let them in.
bool enters_on_phone(std::string_view role);
// Needs `facturas` and one of the six voucher types; a `repartidor` issues only budgets (P) and
// delivery notes (X).
bool may_issue_voucher(std::string_view role, std::span<const std::string> areas,
                       std::string_view voucher_type);

// The permission a screen needs, or nothing when it opens for everyone signed in. The route is the
// path of the location without its query.
std::optional<std::string_view> route_permission(std::string_view route);

}  // namespace quelvo::access
