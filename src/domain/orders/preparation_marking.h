#pragma once
// Marking an order in the warehouse: each line prepared, or its missing goods noted.
#include <boost/json/array.hpp>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

inline constexpr std::size_t kMissingNoteLimit = 80;

struct PreparationMarking {
  std::string_view error;     // empty when the marking may be saved
  boost::json::array lineas;  // the order's lines with `preparado` and `faltante` set
  std::string_view estado;    // `controlado` when checked, else `preparado`
};

// `preventa` is the stored order (null when not found: "No se encontró el pedido."); it must be in
// a state to prepare ("Ese pedido no está para armar."). Each line takes the mark at its position:
// prepared only when `preparado` is true, and `faltante` trimmed and cut to 80 characters; a line
// neither prepared nor noted refuses it ("Marque cada producto o anote el faltante."). A checked
// order may be marked back as only prepared.
PreparationMarking mark_preparation(const store::Row* preventa, const boost::json::array& marcas,
                                    bool controlado);

}  // namespace quelvo::domain
