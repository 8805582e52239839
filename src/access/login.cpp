/*
 * Decides a sign-in in fixed steps: typing check, user lookup, lock check, code check, then the
 * role check for phone accounts. The attempts object is taken in, updated in place and handed back
 * in each result, so the caller can store it whatever the outcome. Refusals before the code check
 * leave the counts as they were.
 */
#include "access/login.h"

#include <algorithm>

#include "access/access_digest.h"
#include "access/login_attempts.h"
#include "access/names.h"
#include "access/roles.h"
#include "access/user_checks.h"
#include "domain/comparison.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::access {
namespace {

// An inactive user is never looked up, so a name given leave answers like a wrong code.
const User* active_user_named(std::span<const User> users, std::string_view name) {
  const std::string form = domain::comparison_form(name);
  const auto found = std::find_if(users.begin(), users.end(), [&](const User& user) {
    return user.activo && domain::comparison_form(user.nombre) == form;
  });
  // Points into the caller's list, so it is valid only as long as that list.
  return found != users.end() ? &*found : nullptr;
}

// No match or an empty stored hash fails before a digest is compared, so an account without a hash
// opens for no code.
bool code_opens(const User* user, std::string_view code) {
  return user != nullptr && !user->hash.empty() && access_digest(code) == user->hash;
}

std::optional<std::string> typing_error(std::string_view name, std::string_view code) {
  if (domain::text_length(name) < kShortestName) return "Escriba el usuario.";
  if (!is_access_code(code)) return "La contraseña tiene entre 4 y 8 números.";
  return std::nullopt;
}

LoginResult refused(std::string_view message, boost::json::object attempts) {
  return {std::nullopt, std::string(message), std::move(attempts)};
}

}  // namespace

LoginResult login(std::string_view typed_name, std::string_view typed_code,
                  std::span<const User> users, boost::json::object attempts, std::int64_t now_ms) {
  const std::string_view name = domain::trim(typed_name);
  const std::string_view code = domain::trim(typed_code);
  if (auto error = typing_error(name, code)) return refused(*error, std::move(attempts));

  const User* user = active_user_named(users, name);
  const std::string key = attempt_key(user, name);
  // Comes before the code check, so even the right code is refused during a lock, and the try adds
  // no failure.
  if (is_locked(attempts, key, now_ms)) return refused(kTooManyAttempts, std::move(attempts));
  if (!code_opens(user, code)) {
    const bool locked = record_failure(attempts, key, now_ms);
    return refused(locked ? kTooManyAttempts : kNoMatch, std::move(attempts));
  }
  // Runs before the phone check, so the right code on a phone account still wipes its failures.
  clear(attempts, key);
  if (enters_on_phone(user->rol))
    return refused("El repartidor entra en el celular. La administración se usa en la computadora.",
                   std::move(attempts));
  return {SignedInUser{user->rol, user->id, user->nombre, user->areas}, {}, std::move(attempts)};
}

}  // namespace quelvo::access
