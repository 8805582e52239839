/*
 * Answers questions about an order's state by searching small tables. The set tests read an empty
 * state as `pendiente`, but order_state_label searches the text as given, so an empty state shows
 * "Pendiente" and not "Aceptado".
 */
#include "domain/orders/order_states.h"

#include <algorithm>
#include <utility>

#include "domain/record_keys.h"

namespace quelvo::domain {
namespace {

// A new state needs a label here and a place in the header's sets; in none of them, all three set
// tests answer false for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLabels = {{
    {"enviada", "Pendiente de aceptación"},
    {"pendiente", "Aceptado"},
    {"preparado", "Preparado en depósito"},
    {"controlado", "Controlado para salir"},
    {"entregada", "Entregado"},
    {"parcial", "Entrega parcial"},
    {"no_entregada", "No entregado"},
    {"cancelada", "Cancelado"},
}};

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& states, std::string_view estado) {
  return std::find(states.begin(), states.end(), order_state(estado)) != states.end();
}

}  // namespace

// The result is a literal or the caller's own text, so it must not outlive the argument.
std::string_view order_state(std::string_view estado) {
  return estado.empty() ? "pendiente" : estado;
}

std::string_view order_state(const store::Row& preventa) {
  return order_state(preventa[key::estado].str());
}

std::string_view order_state_label(std::string_view estado) {
  for (const auto& [state, label] : kLabels)
    if (state == estado) return label;
  return "Pendiente";
}

bool is_open_order_state(std::string_view estado) { return is_one_of(kOpenOrderStates, estado); }

bool is_order_state_to_prepare(std::string_view estado) {
  return is_one_of(kOrderStatesToPrepare, estado);
}

bool is_final_order_state(std::string_view estado) { return is_one_of(kFinalOrderStates, estado); }

}  // namespace quelvo::domain
