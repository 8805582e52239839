/*
 * Decides whether what was typed for a new user, a code or the first administrator can be
 * accepted, and answers with the message of the refusal when it cannot. check_user_data runs the
 * private checks one after another and hands back the first refusal, so their order decides which
 * message appears. The functions keep no state and change nothing; the caller passes the current
 * users each time.
 */
#include "access/user_checks.h"

#include <algorithm>

#include "access/access_digest.h"
#include "access/names.h"
#include "access/roles.h"
#include "domain/comparison.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::access {
namespace {

// Both limits also stand as figures in the message of check_code, so a change here needs the same
// change there.
constexpr std::size_t kShortestCode = 4;
constexpr std::size_t kLongestCode = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool any_user(std::span<const User> users, auto&& predicate) {
  return std::any_of(users.begin(), users.end(), predicate);
}

bool has_developer(std::span<const User> users) {
  return any_user(users, [](const User& user) { return user.rol == "desarrollador"; });
}

bool name_taken(std::span<const User> users, std::string_view name) {
  // The form of the typed name is worked out once and then compared with that of the stored names
  // until one matches.
  const std::string form = domain::comparison_form(name);
  return any_user(users,
                  [&](const User& user) { return domain::comparison_form(user.nombre) == form; });
}

std::optional<std::string> check_name(std::string_view name) {
  const std::size_t length = domain::text_length(name);
  if (length < kShortestName) return "Falta el nombre de la persona.";
  if (length > kNameLimit) return "El nombre es demasiado largo.";
  return std::nullopt;
}

std::optional<std::string> check_role(const UserData& data, std::span<const User> users) {
  if (!is_known_role(data.rol)) return "Seleccione el tipo de usuario.";
  if (data.rol == "mixto" && normalise_areas(data.areas).empty()) return "Marque al menos un área.";
  if (data.rol == "desarrollador" && has_developer(users))
    return "Ya hay una cuenta de desarrollador.";
  return std::nullopt;
}

std::optional<std::string> check_room(std::string_view name, std::span<const User> users) {
  if (name_taken(users, name)) return "Ya hay una persona con ese nombre.";
  // With 39 users one more is accepted, with 40 it is refused; the message repeats kUserLimit as
  // plain text.
  if (users.size() >= kUserLimit) return "Ya hay 40 personas. Dé de baja una para agregar otra.";
  return std::nullopt;
}

}  // namespace

bool is_access_code(std::string_view text) {
  return text.size() >= kShortestCode && text.size() <= kLongestCode &&
         std::all_of(text.begin(), text.end(), is_digit);
}

std::optional<std::string> check_code(std::string_view code, std::string_view confirmation) {
  if (!is_access_code(code)) return "El código tiene entre 4 y 8 números.";
  if (confirmation != code) return "Los dos códigos no coinciden.";
  return std::nullopt;
}

std::optional<std::string> check_user_data(const UserData& data, std::span<const User> users) {
  // A view into data.nombre, so it lasts only as long as data; trimming first keeps outer blanks
  // from counting towards the length.
  const std::string_view name = domain::trim(data.nombre);
  if (auto refusal = check_name(name)) return refusal;
  if (auto refusal = check_role(data, users)) return refusal;
  if (auto refusal = check_code(data.codigo, data.confirma)) return refusal;
  return check_room(name, users);
}

std::optional<std::string> check_first_administrator(std::span<const User> users) {
  if (has_active_administrator(users)) return "Ya hay un administrador. Entre con esa cuenta.";
  return std::nullopt;
}

bool administrator_code_matches(std::string_view typed, std::span<const User> users) {
  const std::string_view code = domain::trim(typed);
  if (!is_access_code(code)) return false;
  // Worked out once before the search, and only for text already in the form of a code.
  const std::string digest = access_digest(code);
  return any_user(users, [&](const User& user) {
    return user.activo && is_administrator(user.rol) && user.hash == digest;
  });
}

}  // namespace quelvo::access
