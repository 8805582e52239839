#pragma once
// The states of a pre-sale order. An order without a state counts as `pendiente` in every rule.
#include <array>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// They reserve stock.
inline constexpr std::array<std::string_view, 4> kOpenOrderStates = {"enviada", "pendiente",
                                                                     "preparado", "controlado"};
// They enter the preparation list and the warehouse marking.
inline constexpr std::array<std::string_view, 3> kOrderStatesToPrepare = {"pendiente", "preparado",
                                                                          "controlado"};
// No action leaves them but a new delivery of a partial or failed one; the sync lets them win.
inline constexpr std::array<std::string_view, 4> kFinalOrderStates = {"entregada", "parcial",
                                                                      "no_entregada", "cancelada"};

// The order's state, `pendiente` when it has none.
std::string_view order_state(const store::Row& preventa);
std::string_view order_state(std::string_view estado);

// The label shown for a state: "Pendiente de aceptación", "Aceptado", … ; "Pendiente" for a
// missing or unknown state.
std::string_view order_state_label(std::string_view estado);

bool is_open_order_state(std::string_view estado);
bool is_order_state_to_prepare(std::string_view estado);
bool is_final_order_state(std::string_view estado);

}  // namespace quelvo::domain
