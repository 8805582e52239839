#pragma once
// What a delivery must satisfy before it is recorded, here and when it is corrected.
#include <array>
#include <boost/json/object.hpp>
#include <string_view>

namespace quelvo::domain {

// What was paid at the door.
inline constexpr std::array<std::string_view, 3> kPaymentStates = {"pagado", "falta_diferencia",
                                                                   "no_abono"};
// What was delivered.
inline constexpr std::array<std::string_view, 4> kDeliveryResults = {"completa", "parcial",
                                                                     "devolucion", "no_realizada"};

// The description (trimmed here), the total, the payment state and the amount collected must agree;
// the first rule that fails answers: "Falta la descripción.", "El monto tiene que ser mayor a
// cero.", "Si está pagado, se cobra el total.", "Si no abonó, lo cobrado queda en cero.", "Lo
// cobrado tiene que ser mayor a cero y menor que el total.", "Seleccione si pagó, si falta una
// diferencia o si no abonó.". Empty when the delivery passes.
std::string_view check_delivery(std::string_view description, double total,
                                std::string_view payment_state, double collected);

// A collected amount must be split, so the percentages must add up; nothing collected needs no
// split and passes whatever they are.
std::string_view check_delivery_percentages(double collected, const boost::json::object& settings);

// The result as recorded: one of the four results, `completa` for anything else.
std::string_view delivery_result(std::string_view resultado);

// A delivery that was not made collects nothing ("Si no se entregó, lo cobrado queda en cero."),
// and any result but `completa` needs its reason ("Anote el motivo de la diferencia, la devolución
// o la entrega que no se hizo."). `result` as given by delivery_result.
std::string_view check_delivery_result(std::string_view result, double collected,
                                       std::string_view motivo);

}  // namespace quelvo::domain
