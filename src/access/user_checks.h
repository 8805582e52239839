#pragma once
// The checks on what is typed to create a user or set a code. Each answers the message of the
// first rule that fails, or nothing when everything is in order.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "access/users.h"

namespace quelvo::access {

// What is typed to create a user.
struct UserData {
  std::string nombre;
  std::string rol;
  std::string codigo;
  std::string confirma;
  std::vector<std::string> areas;  // as chosen; only the known ids count
};

inline constexpr std::size_t kUserLimit = 40;

// 4 to 8 digits and nothing else.
bool is_access_code(std::string_view text);

// The code is 4 to 8 digits and the confirmation is the same text.
std::optional<std::string> check_code(std::string_view code, std::string_view confirmation);

// The checks of a new user against the users already in the list, active or not: the name, the
// role and its areas, the one developer account, the code, a repeated name (by comparison form) and
// the limit of 40 users.
std::optional<std::string> check_user_data(const UserData& data, std::span<const User> users);

// The first administrator is created only while there is no active one.
std::optional<std::string> check_first_administrator(std::span<const User> users);

// The typed code, trimmed, is 4 to 8 digits and opens an active administrator.
bool administrator_code_matches(std::string_view typed, std::span<const User> users);

}  // namespace quelvo::access
