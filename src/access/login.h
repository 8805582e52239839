#pragma once
// The login decision: who the typed name and code let in, or why not, and the failed-attempts
// object as it stands afterwards. Nothing is read or written here; the store keeps both.
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "access/signed_in_user.h"
#include "access/users.h"

namespace quelvo::access {

inline constexpr std::string_view kTooManyAttempts =
    "Demasiados intentos. Espere un minuto y vuelva a probar.";
inline constexpr std::string_view kNoMatch = "El usuario o la contraseña no coinciden.";

struct LoginResult {
  std::optional<SignedInUser> user;  // set when the person is signed in
  std::string error;                 // the message to show otherwise
  boost::json::object attempts;      // the failed attempts to keep, changed or not

  bool ok() const { return user.has_value(); }
};

// `users` is the normalised list; `attempts` the stored failed attempts; `now_ms` milliseconds
// since the epoch.
LoginResult login(std::string_view typed_name, std::string_view typed_code,
                  std::span<const User> users, boost::json::object attempts, std::int64_t now_ms);

}  // namespace quelvo::access
