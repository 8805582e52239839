#pragma once
// Visits, calls and notes about customers, kept newest first in the shared document `gestiones`.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

inline constexpr std::size_t kVisitsLimit = 400;
inline constexpr std::size_t kVisitNameLimit = 80;
inline constexpr std::size_t kVisitNotesLimit = 400;
inline constexpr std::size_t kNextContactLimit = 10;

// The customer's name as noted: trimmed and cut to 80 characters.
std::string_view visit_name(std::string_view cliente_nombre);

// Without a known customer the name needs 2 characters ("Elija un cliente o escriba el nombre.");
// the kind must be `visita`, `llamado` or `nota` ("Elija visita, llamado o nota.").
std::string_view check_visit(std::string_view cliente_id, std::string_view cliente_nombre,
                             std::string_view tipo);

struct VisitNote {
  std::string_view id;  // a new identifier
  std::string_view fecha;
  std::string_view tipo;
  std::string_view cliente_id;
  std::string_view cliente_nombre;
  std::string_view notas;
  std::string_view proximo;
  std::string_view vendedor_id;  // the signed-in user
  std::string_view vendedor_nombre;
  std::string_view creado;  // now
};

// The entry as stored: name and notes trimmed and cut, the next contact day cut to 10 characters.
boost::json::object visit_entry(const VisitNote& note);

// The list to store: the new entry first, then the stored entries (`lista` of the document), at
// most 400 in all, so the oldest drop off.
boost::json::array visits_with(boost::json::object entry, store::Value lista);

}  // namespace quelvo::domain
