/*
 * Rebuilds the signed-in user from stored text, letting the role decide whether there is one and
 * reducing the areas to known ids.
 */
#include "access/signed_in_user.h"

#include "access/roles.h"
#include "domain/json_text.h"

namespace quelvo::access {
namespace {

std::vector<std::string> stored_areas(std::string_view areas_json) {
  boost::system::error_code error;
  const boost::json::value parsed = domain::parse_outside_json(areas_json, error);
  if (error) return {};
  return normalise_areas(parsed);
}

}  // namespace

SignedInUser restored_signed_in_user(std::string_view rol, std::string_view usuario_id,
                                     std::string_view usuario_nombre, std::string_view areas_json) {
  // The stored id, name and areas are dropped too, so nothing of the former user remains in the
  // result.
  if (!is_known_role(rol)) return {};
  return {std::string(rol), std::string(usuario_id), std::string(usuario_nombre),
          stored_areas(areas_json)};
}

}  // namespace quelvo::access
