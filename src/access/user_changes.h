#pragma once
// The changes an administrator makes to the users list: adding a user, creating the first
// administrator, renewing a code, changing or removing a user. Each answers the refusal of the
// first rule that fails, or the new list (and the removal to record) for users_document().
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "access/user_checks.h"
#include "access/users.h"

namespace quelvo::access {

struct UserListChange {
  std::string error;              // the refusal; when set the list is left as it was
  std::vector<User> users;        // the new list
  std::vector<Removal> removals;  // the user removed, if any, stamped with the moment

  bool ok() const { return error.empty(); }
};

// What `cambiarUsuario` may change; a field left empty keeps the user's current value.
struct UserChange {
  std::optional<std::string> rol = {};
  std::optional<std::vector<std::string>> areas = {};  // as chosen; only the known ids count
  std::optional<bool> activo = {};
  bool eliminar = false;
};

// A new active user with the trimmed name, the role, the areas (for `mixto` only), the digest of
// the code and the stamp `now`, appended once the user data check passes.
UserListChange add_user(std::span<const User> users, const UserData& data, std::string id,
                        std::string_view now);

// The first administrator, refused while an active one exists.
UserListChange create_first_administrator(std::span<const User> users, UserData data,
                                          std::string id, std::string_view now);

// A new code for the user, the developer account's included.
UserListChange change_code(std::span<const User> users, std::string_view id, std::string_view code,
                           std::string_view confirmation, std::string_view now);

// A change of role, areas or state, or a removal. The developer account is never changed here, the
// signed-in user cannot remove themselves, and at least one active administrator always remains.
UserListChange change_user(std::span<const User> users, std::string_view id,
                           const UserChange& change, std::string_view signed_in_id,
                           std::string_view now);

}  // namespace quelvo::access
