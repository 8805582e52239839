/*
 * Decides whether a signed-in user may run a named action, and with which message it is refused. A
 * constant table gives each listed action its rule, permission names and message; refusal_for
 * finds the row, applies its rule to the user's role and areas, and for vouchers also looks at the
 * voucher type. Nothing here changes after start-up, so the answer depends only on the arguments.
 */
#include "access/action_checks.h"

#include <algorithm>

#include "access/roles.h"

namespace quelvo::access {
namespace {

using enum Allowed;

constexpr std::string_view kNotYours = kNotYourAction;

// The permissions in a row are alternatives: for "aceptarPreventa", holding "cobros" alone is
// enough. Rows with {} are decided by role, so adding a permission name there changes nothing
// unless the rule changes too.
constexpr ActionCheck kChecks[] = {
    {"guardarEntrega", any_permission, {"entregas"}, kNotYours},
    {"guardarCobro", any_permission, {"cobros"}, kNotYours},
    {"guardarCompra", any_permission, {"compras"}, kNotYours},
    {"pagarCompra", any_permission, {"compras"}, kNotYours},
    {"guardarMovimiento", any_permission, {"movimientos"}, kNotYours},
    {"guardarComprobante", voucher, {"facturas"}, kNotYours},
    {"borrarComprobante", any_permission, {"facturas"}, kNotYours},
    {"guardarPreventa", any_permission, {"entregas"}, kNotYours},
    {"aceptarPreventa", any_permission, {"entregas", "cobros", "facturas"}, kNotYours},
    {"cancelarPreventa", any_permission, {"entregas", "cobros"}, kNotYours},
    {"marcarPreparacion", any_permission, {"entregas", "cobros"}, kNotYours},
    {"guardarGestion", any_permission, {"clientes", "entregas"}, kNotYours},
    {"guardarUbicacion", any_permission, {"clientes", "entregas"}, kNotYours},
    {"guardarCatalogo", any_permission, {"clientes", "compras"}, kNotYours},
    {"corregirCliente", any_permission_or_administrator, {"clientes"}, kNotYours},
    {"corregirEntrega", administrator, {}, kNotYours},
    {"corregirPago", administrator, {}, kNotYours},
    {"corregirMovimientoBase", administrator, {}, kNotYours},
    {"corregirCompraBase", administrator, {}, kNotYours},
    {"eliminarDeBase", administrator, {}, kNotYours},
    {"verificarClaveBase", administrator, {}, kNotYours},
    {"guardarInfoEmpresa",
     administrator,
     {},
     "Solo el administrador puede cambiar esta información."},
    {"guardarConfiguracion",
     administrator,
     {},
     "Solo el administrador puede cambiar los porcentajes."},
    {"cambiarCodigos", administrator, {}, "Solo el administrador puede cambiar los códigos."},
    {"guardarNumeracion", administrator, {}, "Solo el administrador puede cambiar los números."},
    {"guardarDatosFiscales", administrator, {}, "Solo el administrador puede cambiar esto."},
    {"guardarUsuario", administrator, {}, "Solo el administrador puede crear usuarios."},
    {"cambiarCodigoUsuario", administrator, {}, "Solo el administrador puede cambiar un código."},
    {"cambiarUsuario", administrator, {}, "Solo el administrador puede modificar usuarios."},
    {"publicarActualizacion",
     developer,
     {},
     "Solo la cuenta de desarrollador avisa una actualización."},
    {"conectarNube", developer, {}, "Solo la cuenta de desarrollador cambia el servidor."},
};

// Names match exactly, capitals included. The pointer refers to the constant table, so it stays
// valid and must not be freed; null means the action has no row.
const ActionCheck* find_check(std::string_view action) {
  for (const ActionCheck& check : kChecks)
    if (check.action == action) return &check;
  return nullptr;
}

bool has_any(const ActionCheck& check, const SignedInUser& user) {
  return std::any_of(
      check.permissions.begin(), check.permissions.end(), [&](std::string_view permission) {
        // Empty names are passed over before has_permission is asked, so they can never grant
        // anything.
        return !permission.empty() && has_permission(user.rol, permission, user.areas);
      });
}

bool allows(const ActionCheck& check, const SignedInUser& user) {
  switch (check.allowed) {
    case any_permission:
    // Only the first half of the voucher rule: the type of voucher is not known here and is
    // checked in refusal_for.
    case voucher:
      return has_any(check, user);
    case any_permission_or_administrator:
      return has_any(check, user) || is_administrator(user.rol);
    case administrator:
      return is_administrator(user.rol);
    case developer:
      return user.rol == "desarrollador";
  }
  // A rule without a case above is refused.
  return false;
}

}  // namespace

std::span<const ActionCheck> action_checks() { return kChecks; }

// An empty result means no refusal, which covers both an allowed action and one without a row, so
// a newly restricted action needs its row in kChecks.
std::optional<std::string> refusal_for(std::string_view action, const SignedInUser& user,
                                       std::string_view voucher_type) {
  const ActionCheck* check = find_check(action);
  if (check == nullptr) return std::nullopt;
  if (!allows(*check, user)) return std::string(check->message);
  // Runs after the permission check, so a user without "facturas" gets the row's own message,
  // while one who has it but may not issue this voucher_type gets kVoucherOnlyOnComputer.
  if (check->allowed == voucher && !may_issue_voucher(user.rol, user.areas, voucher_type))
    return std::string(kVoucherOnlyOnComputer);
  return std::nullopt;
}

}  // namespace quelvo::access
