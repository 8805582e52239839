#pragma once
// Who is signed in on this device, as the store holds it and the four persistent entries keep it
// across restarts (`quelvo_rol`, `quelvo_usuario_id`, `quelvo_usuario_nombre`, `quelvo_areas`).
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::access {

struct SignedInUser {
  std::string rol;  // empty: nobody is signed in
  std::string usuario_id;
  std::string usuario_nombre;
  std::vector<std::string> areas;  // normalised

  bool signed_in() const { return !rol.empty(); }
  bool operator==(const SignedInUser&) const = default;
};

// The signed-in user as read back from the persistent entries at start: a role outside the eleven
// means nobody, and areas that are not a readable JSON array count as none.
SignedInUser restored_signed_in_user(std::string_view rol, std::string_view usuario_id,
                                     std::string_view usuario_nombre, std::string_view areas_json);

}  // namespace quelvo::access
