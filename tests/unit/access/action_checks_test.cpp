/*
 * Checks which users may run an action and the exact message the others receive. A small helper
 * turns the optional refusal into text, empty when the action is allowed, so each table can state
 * both outcomes in one column. Some actions depend on the user's permissions and share a general
 * refusal, some are reserved to one role and have their own message, and vouchers are also judged
 * by type. Actions without a gate pass even when nobody is signed in.
 */
#include "access/action_checks.h"

#include <gtest/gtest.h>

namespace quelvo::access {
namespace {

constexpr const char* kAllowed = "";
constexpr const char* kNotYours = "Esta acción no corresponde a su usuario.";
constexpr const char* kPhoneVoucher =
    "En el celular solo se hace un presupuesto o un remito. La factura se emite en la computadora.";

// Id and name are fixed because these cases vary only the role and its areas.
SignedInUser as(std::string rol, std::vector<std::string> areas = {}) {
  return {std::move(rol), "u1", "Ana", std::move(areas)};
}

// No refusal becomes the empty string, so comparing with kAllowed means the action went through.
std::string answer(std::string_view action, const SignedInUser& user,
                   std::string_view voucher_type = {}) {
  return refusal_for(action, user, voucher_type).value_or(kAllowed);
}

// The same role can get both answers through its areas: "mixto" may delete a voucher with
// "administracion" but not with "ventas". The last row has no role at all and is refused like any
// user lacking the permission.
TEST(AccessActionChecks, PermissionsOfTheSignedInUserDecide) {
  const struct {
    const char* action;
    SignedInUser user;
    const char* answer;
  } cases[] = {
      {"guardarEntrega", as("ventas"), kAllowed},
      {"guardarEntrega", as("compras"), kNotYours},
      {"guardarCobro", as("financiera"), kAllowed},
      {"guardarCompra", as("financiera"), kAllowed},
      {"pagarCompra", as("ventas"), kNotYours},
      {"guardarMovimiento", as("tesoreria"), kAllowed},
      {"guardarMovimiento", as("repartidor"), kNotYours},
      {"borrarComprobante", as("mixto", {"administracion"}), kAllowed},
      {"borrarComprobante", as("mixto", {"ventas"}), kNotYours},
      {"guardarPreventa", as("recursos_humanos"), kAllowed},
      {"aceptarPreventa", as("mixto", {"administracion"}), kAllowed},
      {"aceptarPreventa", as("compras"), kNotYours},
      {"cancelarPreventa", as("financiera"), kAllowed},
      {"marcarPreparacion", as("tesoreria"), kNotYours},
      {"guardarGestion", as("vendedor"), kAllowed},
      {"guardarUbicacion", as("compras"), kNotYours},
      {"guardarCatalogo", as("compras"), kAllowed},
      {"guardarCatalogo", as("mixto", {"administracion"}), kNotYours},
      {"corregirCliente", as("ventas"), kAllowed},
      {"corregirCliente", as("administrador"), kAllowed},
      {"corregirCliente", as("compras"), kNotYours},
      {"corregirEntrega", as("desarrollador"), kNotYours},
      {"eliminarDeBase", as("administrador"), kAllowed},
      {"verificarClaveBase", as("general"), kNotYours},
      {"guardarMovimiento", SignedInUser{}, kNotYours},
  };
  for (const auto& c : cases)
    EXPECT_EQ(answer(c.action, c.user), c.answer) << c.action << " / " << c.user.rol;
}

// These actions depend on the role itself. The developer holds the "config" permission in the role
// table and is still refused, with the same message as "financiera".
TEST(AccessActionChecks, ReservedActionsAnswerTheirOwnMessage) {
  const struct {
    const char* action;
    const char* refusal;
  } cases[] = {
      {"guardarInfoEmpresa", "Solo el administrador puede cambiar esta información."},
      {"guardarConfiguracion", "Solo el administrador puede cambiar los porcentajes."},
      {"cambiarCodigos", "Solo el administrador puede cambiar los códigos."},
      {"guardarNumeracion", "Solo el administrador puede cambiar los números."},
      {"guardarDatosFiscales", "Solo el administrador puede cambiar esto."},
      {"guardarUsuario", "Solo el administrador puede crear usuarios."},
      {"cambiarCodigoUsuario", "Solo el administrador puede cambiar un código."},
      {"cambiarUsuario", "Solo el administrador puede modificar usuarios."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answer(c.action, as("administrador")), kAllowed) << c.action;
    EXPECT_EQ(answer(c.action, as("financiera")), c.refusal) << c.action;
    EXPECT_EQ(answer(c.action, as("desarrollador")), c.refusal) << c.action;
  }
  // Here the reservation runs the other way: the developer passes and the administrator is
  // refused.
  for (const char* action : {"publicarActualizacion", "conectarNube"})
    EXPECT_EQ(answer(action, as("desarrollador")), kAllowed) << action;
  EXPECT_EQ(answer("publicarActualizacion", as("administrador")),
            "Solo la cuenta de desarrollador avisa una actualización.");
  EXPECT_EQ(answer("conectarNube", as("administrador")),
            "Solo la cuenta de desarrollador cambia el servidor.");
}

// Two checks apply. "ventas" cannot issue vouchers at all, so even a "P" gets the general refusal.
// "repartidor" can, but only some types, so an "A" gets the voucher message. Type "C" is refused
// with that same message even to the administrator.
TEST(AccessActionChecks, VoucherTypeAsksMoreThanThePermission) {
  EXPECT_EQ(answer("guardarComprobante", as("repartidor"), "X"), kAllowed);
  EXPECT_EQ(answer("guardarComprobante", as("repartidor"), "A"), kPhoneVoucher);
  EXPECT_EQ(answer("guardarComprobante", as("administrador"), "NCB"), kAllowed);
  EXPECT_EQ(answer("guardarComprobante", as("administrador"), "C"), kPhoneVoucher);
  EXPECT_EQ(answer("guardarComprobante", as("ventas"), "P"), kNotYours);
}

// The default user has no role, which is the state before signing in, when "login" and
// "crearAdministrador" still have to work.
TEST(AccessActionChecks, UngatedActionsPassForEveryone) {
  for (const char* action :
       {"publicarRecorrido", "abrirRespaldo", "fijarCarpeta", "restaurarCopia", "consultarDatos",
        "sincronizar", "login", "crearAdministrador", "logout"})
    EXPECT_FALSE(refusal_for(action, SignedInUser{})) << action;
}

// Recording collections and purchases does not bring the right to change the settings; only the
// presence of a refusal is checked here.
TEST(AccessActionChecks, FinancieraRecordsMoneyButNotPercentages) {
  const SignedInUser finance = as("financiera");
  EXPECT_FALSE(refusal_for("guardarCobro", finance));
  EXPECT_FALSE(refusal_for("guardarCompra", finance));
  EXPECT_TRUE(refusal_for("guardarConfiguracion", finance));
}

}  // namespace
}  // namespace quelvo::access
