#pragma once
// Who may perform each store action. Every action asks here before doing anything and, when
// refused, answers the message and changes nothing.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "access/signed_in_user.h"

namespace quelvo::access {

enum class Allowed {
  any_permission,                   // has one of the permissions
  any_permission_or_administrator,  // has one of them, or is the administrator
  administrator,                    // the role `administrador`
  developer,                        // the role `desarrollador`
  voucher,                          // has `facturas` and may issue the voucher type
};

struct ActionCheck {
  std::string_view action;
  Allowed allowed;
  std::array<std::string_view, 3> permissions;  // unused slots are empty
  std::string_view message;                     // the answer when refused
};

inline constexpr std::string_view kNotYourAction = "Esta acción no corresponde a su usuario.";
inline constexpr std::string_view kVoucherOnlyOnComputer =
    "En el celular solo se hace un presupuesto o un remito. La factura se emite en la computadora.";

// Every checked action, in the order they are listed.
std::span<const ActionCheck> action_checks();

// The refusal message when the user may not perform the action, or nothing when they may or when
// the action checks no permission. `voucher_type` matters only to `guardarComprobante`, whose type
// outside what the user may issue answers kVoucherOnlyOnComputer. Nobody signed in has no
// permission and is not the administrator.
std::optional<std::string> refusal_for(std::string_view action, const SignedInUser& user,
                                       std::string_view voucher_type = {});

}  // namespace quelvo::access
