/*
 * Applies changes to a copy of the users list and returns it whole, or returns a refusal with an
 * empty list, so the caller has to check ok() before keeping the result. Adding goes through
 * check_user_data. Edits of one user go through edited(), which finds the user in the copy and
 * runs the given rules on it, while a removal builds a shortened list instead. New ids and the
 * moment of the change come from the caller.
 */
#include "access/user_changes.h"

#include <algorithm>

#include "access/access_digest.h"
#include "access/roles.h"
#include "domain/text.h"

namespace quelvo::access {
namespace {

constexpr std::string_view kNotFound = "No se encontró esa persona.";
constexpr std::string_view kLastAdministrator =
    "Tiene que quedar al menos un administrador activo.";

// The message must not be empty, since ok() takes an empty error for success.
UserListChange refusal(std::string_view message) { return {std::string(message), {}, {}}; }

UserListChange new_list(std::vector<User> users, std::vector<Removal> removals = {}) {
  return {{}, std::move(users), std::move(removals)};
}

// Leaving `mixto` drops the stored areas, so a later return to that role needs them chosen again.
std::vector<std::string> areas_for(std::string_view role, std::span<const std::string> areas) {
  if (role != "mixto") return {};
  return normalise_areas(areas);
}

// Leaves out the user being changed, so the answer holds for the list as it would be once they
// lose the role.
bool other_active_administrator(std::span<const User> users, std::string_view id) {
  return std::any_of(users.begin(), users.end(), [&](const User& user) {
    return user.id != id && user.activo && is_administrator(user.rol);
  });
}

// Counts an inactive developer too, unlike the administrator check, so that account still holds
// the single place.
bool other_developer(std::span<const User> users, std::string_view id) {
  return std::any_of(users.begin(), users.end(), [&](const User& user) {
    return user.id != id && user.rol == "desarrollador";
  });
}

UserListChange removal(std::span<const User> users, const User& user, std::string_view signed_in_id,
                       std::string_view now) {
  if (user.id == signed_in_id) return refusal("No puede eliminar la cuenta con la que entró.");
  if (is_administrator(user.rol) && !other_active_administrator(users, user.id))
    return refusal(kLastAdministrator);
  std::vector<User> kept;
  std::copy_if(users.begin(), users.end(), std::back_inserter(kept),
               [&](const User& other) { return other.id != user.id; });
  return new_list(std::move(kept), {Removal{user.id, std::string(now)}});
}

// The user as the change leaves it, or the refusal of the first rule it breaks.
std::optional<std::string> changed(std::span<const User> users, const UserChange& change,
                                   User& user) {
  // The rules are tested on old and new values merged, so a change that sends only areas is
  // checked against the user's current role.
  const std::string role = change.rol.value_or(user.rol);
  if (!is_known_role(role)) return "Seleccione el tipo de usuario.";
  if (role == "desarrollador" && other_developer(users, user.id))
    return "Ya hay una cuenta de desarrollador.";
  const std::vector<std::string> areas =
      change.areas ? normalise_areas(*change.areas) : normalise_areas(user.areas);
  if (role == "mixto" && areas.empty()) return "Marque al menos un área.";
  const bool activo = change.activo.value_or(user.activo);
  const bool stays_administrator = activo && is_administrator(role);
  // Turning the only active administrator into `ventas`, or making them inactive, is refused here;
  // with a second active one it passes.
  if (!stays_administrator && !other_active_administrator(users, user.id))
    return std::string(kLastAdministrator);
  // Written only once all the rules have passed, so a refusal leaves the user untouched.
  user.rol = role;
  user.activo = activo;
  user.areas = areas_for(role, areas);
  return std::nullopt;
}

// The list with the user of that id replaced by what `edit` makes of it.
template <typename Edit>
UserListChange edited(std::span<const User> users, std::string_view id, Edit&& edit) {
  // The edit works on this copy while the rules read the original list, so they see the state
  // before the change.
  std::vector<User> list(users.begin(), users.end());
  const auto user =
      std::find_if(list.begin(), list.end(), [&](const User& u) { return u.id == id; });
  if (user == list.end()) return refusal(kNotFound);
  if (std::optional<std::string> error = edit(*user)) return refusal(*error);
  return new_list(std::move(list));
}

}  // namespace

UserListChange add_user(std::span<const User> users, const UserData& data, std::string id,
                        std::string_view now) {
  if (std::optional<std::string> error = check_user_data(data, users)) return refusal(*error);
  std::vector<User> list(users.begin(), users.end());
  list.push_back(User{std::move(id), std::string(domain::trim(data.nombre)), data.rol, true,
                      areas_for(data.rol, data.areas), access_digest(data.codigo),
                      std::string(now)});
  return new_list(std::move(list));
}

UserListChange create_first_administrator(std::span<const User> users, UserData data,
                                          std::string id, std::string_view now) {
  if (std::optional<std::string> error = check_first_administrator(users)) return refusal(*error);
  // Replaces whatever role the caller sent, before add_user checks the data as for any new user.
  data.rol = "administrador";
  return add_user(users, data, std::move(id), now);
}

UserListChange change_code(std::span<const User> users, std::string_view id, std::string_view code,
                           std::string_view confirmation, std::string_view now) {
  // Comes before the lookup, so a bad code for an unknown id answers the code's message and not
  // kNotFound.
  if (std::optional<std::string> error = check_code(code, confirmation)) return refusal(*error);
  return edited(users, id, [&](User& user) -> std::optional<std::string> {
    user.hash = access_digest(code);
    user.updated_at = std::string(now);
    return std::nullopt;
  });
}

UserListChange change_user(std::span<const User> users, std::string_view id,
                           const UserChange& change, std::string_view signed_in_id,
                           std::string_view now) {
  const User* user = find_user(users, id);
  if (user == nullptr) return refusal(kNotFound);
  if (user->rol == "desarrollador")
    return refusal("La cuenta de desarrollador no se modifica desde aquí.");
  // A removal ignores the other fields of the change and skips the role and area rules.
  if (change.eliminar) return removal(users, *user, signed_in_id, now);
  return edited(users, id, [&](User& edited_user) {
    std::optional<std::string> error = changed(users, change, edited_user);
    // The stamp moves only when the change is accepted, even if the new values equal the old ones.
    if (!error) edited_user.updated_at = std::string(now);
    return error;
  });
}

}  // namespace quelvo::access
