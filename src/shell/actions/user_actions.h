#pragma once
// The store actions on users and access: login, the first administrator, sign-out, the
// administrator's changes to users and codes, and the base password.
#include <string>
#include <string_view>
#include <vector>

#include "access/user_changes.h"
#include "shell/store/app_store.h"

namespace quelvo::shell {

ActionResult login(AppStore& store, std::string_view nombre, std::string_view codigo);
ActionResult crear_administrador(AppStore& store, std::string_view nombre,
                                 std::string_view codigo, std::string_view confirma);
void logout(AppStore& store);
ActionResult guardar_usuario(AppStore& store, const access::UserData& data);
ActionResult cambiar_codigo_usuario(AppStore& store, std::string_view id, std::string_view codigo,
                                    std::string_view confirma);
ActionResult cambiar_usuario(AppStore& store, std::string_view id,
                             const access::UserChange& change);

struct LegacyCodes {
  std::string repartidor;
  std::string tesoreria;
  std::string administrador;
};
ActionResult cambiar_codigos(AppStore& store, std::string_view pin_admin,
                             const LegacyCodes& codigos);
ActionResult verificar_clave_base(AppStore& store, std::string_view clave);

// The normalised users list of the stored document.
std::vector<access::User> usuarios(const AppStore& store);

}  // namespace quelvo::shell
