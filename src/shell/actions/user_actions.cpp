/*
 * Handles signing in and out, the list of users and the older codes kept per role. The users live
 * in one document of `meta`: each change takes the current list, lets the `access` functions
 * return a new list or an error, and `apply` writes the document and starts the sync only when
 * there is no error. Signing in changes the store's session and the attempts kept in the
 * preferences, not the users document.
 */
#include "shell/actions/user_actions.h"

#include <boost/json/serialize.hpp>

#include "access/access_digest.h"
#include "access/login.h"
#include "access/login_attempts.h"
#include "access/roles.h"
#include "access/user_checks.h"
#include "access/users.h"
#include "domain/ids.h"
#include "domain/text.h"
#include "quelvo/build_settings.h"
#include "store/opening/opening_defaults.h"

namespace quelvo::shell {
namespace {

constexpr const char* kAttemptsKey = "quelvo_intentos";

// Writes the users document whole, with the new list and any removal merged into `bajas`.
ActionResult write_users(AppStore& store, const access::UserListChange& change) {
  // The put replaces the whole document, so the removals already in `bajas` must be read back and
  // passed on, or this write would lose them. Without any, a null value is passed instead.
  boost::json::object stored = store.document_object("usuarios");
  const boost::json::value* bajas = stored.if_contains("bajas");
  boost::json::object document = access::users_document(
      change.users, bajas ? *bajas : boost::json::value(), change.removals, store.now_stamp());
  document["key"] = "usuarios";
  ActionResult written = store.write([&] { store.tables()["meta"].put(document); });
  if (written.ok) store.sincronizar();
  return written;
}

// The gate between the rules and the storage: a change with an error is answered here and never
// reaches `write_users`.
ActionResult apply(AppStore& store, const access::UserListChange& change) {
  if (!change.ok()) return ActionResult::failure(change.error);
  return write_users(store, change);
}

}  // namespace

std::vector<access::User> usuarios(const AppStore& store) {
  return access::users_of(store.document_object("usuarios"));
}

ActionResult login(AppStore& store, std::string_view nombre, std::string_view codigo) {
  boost::json::object attempts =
      access::read_attempts(store.preferences().get(kAttemptsKey).value_or(""));
  access::LoginResult result =
      access::login(nombre, codigo, usuarios(store), std::move(attempts), store.now_ms());
  // Saved before the result is looked at, so a failed try is counted as well. If the attempts
  // cannot be saved, nobody is signed in, even with the right code.
  try {
    store.preferences().set(kAttemptsKey, boost::json::serialize(result.attempts));
  } catch (const std::exception& error) {
    return ActionResult::failure(error.what());
  }
  if (!result.ok()) return ActionResult::failure(result.error);
  store.sign_in(*result.user);
  return ActionResult::success();
}

// Does not ask `store.refusal`, unlike the other user changes; whether a first administrator may
// still be created is decided by `create_first_administrator` from the current list.
ActionResult crear_administrador(AppStore& store, std::string_view nombre,
                                 std::string_view codigo, std::string_view confirma) {
  access::UserData data{std::string(nombre), "administrador", std::string(codigo),
                        std::string(confirma), {}};
  access::UserListChange change = access::create_first_administrator(
      usuarios(store), data, domain::new_id(), store.now_stamp());
  ActionResult written = apply(store, change);
  if (!written.ok) return written;
  // Read only after `apply` succeeded, since a refused change need not hold any user. It relies on
  // the new user being the last one in the list.
  const access::User& created = change.users.back();
  store.sign_in({created.rol, created.id, created.nombre, {}});
  return written;
}

void logout(AppStore& store) { store.sign_out(); }

ActionResult guardar_usuario(AppStore& store, const access::UserData& data) {
  if (auto refused = store.refusal("guardarUsuario")) return ActionResult::failure(*refused);
  // The id and the stamp are made here and handed in, so `add_user` needs neither the clock nor
  // the store.
  return apply(store, access::add_user(usuarios(store), data, domain::new_id(), store.now_stamp()));
}

ActionResult cambiar_codigo_usuario(AppStore& store, std::string_view id, std::string_view codigo,
                                    std::string_view confirma) {
  if (auto refused = store.refusal("cambiarCodigoUsuario")) return ActionResult::failure(*refused);
  return apply(store,
               access::change_code(usuarios(store), id, codigo, confirma, store.now_stamp()));
}

ActionResult cambiar_usuario(AppStore& store, std::string_view id,
                             const access::UserChange& change) {
  if (auto refused = store.refusal("cambiarUsuario")) return ActionResult::failure(*refused);
  // The signed-in user follows the new document by itself (role, areas, or leave).
  return apply(store, access::change_user(usuarios(store), id, change, store.user().usuario_id,
                                          store.now_stamp()));
}

// Changes only the role codes that were typed. All of them are checked before the single write, so
// one malformed code means that none is changed.
ActionResult cambiar_codigos(AppStore& store, std::string_view pin_admin,
                             const LegacyCodes& codigos) {
  if (auto refused = store.refusal("cambiarCodigos")) return ActionResult::failure(*refused);
  if (!access::administrator_code_matches(pin_admin, usuarios(store)))
    return ActionResult::failure("El código de administrador no es correcto.");
  store::BuiltInDigests built_in = store::built_in_digests();
  boost::json::object pins = store.document_object("pins");
  // With no document stored yet, the built-in digests are the starting point. If only `tesoreria`
  // is typed, the document still gets all three roles, and the other two keep the codes they had.
  if (pins.empty())
    pins = {{"repartidor", built_in.repartidor},
            {"tesoreria", built_in.tesoreria},
            {"administrador", built_in.administrador}};
  bool any = false;
  for (auto [role, typed] : {std::pair{"repartidor", &codigos.repartidor},
                             std::pair{"tesoreria", &codigos.tesoreria},
                             std::pair{"administrador", &codigos.administrador}}) {
    std::string_view code = domain::trim(*typed);
    // Tested after trimming, so a field holding only spaces counts as empty and keeps its current
    // code.
    if (code.empty()) continue;
    if (!access::is_access_code(code))
      return ActionResult::failure("Cada código tiene entre 4 y 8 números.");
    // The document receives the digest of the code, not the code itself.
    pins[role] = access::access_digest(code);
    any = true;
  }
  if (!any)
    return ActionResult::failure(
        "Ingrese al menos un código nuevo. Si lo deja vacío, se conserva el actual.");
  pins["key"] = "pins";
  ActionResult written = store.write([&] { store.tables()["meta"].put(pins); });
  if (written.ok) store.sincronizar();
  return written;
}

// Compares digests, as the build holds only the digest of the password. It answers yes or no and
// changes nothing in the store, so a caller has to act on the answer itself.
ActionResult verificar_clave_base(AppStore& store, std::string_view clave) {
  if (auto refused = store.refusal("verificarClaveBase")) return ActionResult::failure(*refused);
  if (access::access_digest(clave) != build::kBasePasswordDigest)
    return ActionResult::failure("La contraseña no es correcta.");
  return ActionResult::success();
}

}  // namespace quelvo::shell
