/*
 * Checks a visit note, turns it into a stored entry and puts that entry at the head of the list.
 * The check and the entry both take the name through visit_name, so the length that is checked is
 * that of the name as stored.
 */
#include "domain/orders/visits.h"

#include "domain/text_cut.h"

namespace quelvo::domain {

std::string_view visit_name(std::string_view cliente_nombre) {
  return trimmed_and_cut(cliente_nombre, kVisitNameLimit);
}

std::string_view check_visit(std::string_view cliente_id, std::string_view cliente_nombre,
                             std::string_view tipo) {
  // Blanks around the name do not help it reach two characters, and a given id skips the name
  // check altogether.
  if (cliente_id.empty() && text_length(visit_name(cliente_nombre)) < 2)
    return "Elija un cliente o escriba el nombre.";
  if (tipo != "visita" && tipo != "llamado" && tipo != "nota")
    return "Elija visita, llamado o nota.";
  return "";
}

boost::json::object visit_entry(const VisitNote& note) {
  return {{"id", note.id},
          {"fecha", note.fecha},
          {"tipo", note.tipo},
          {"cliente_id", note.cliente_id},
          {"cliente_nombre", visit_name(note.cliente_nombre)},
          {"notas", trimmed_and_cut(note.notas, kVisitNotesLimit)},
          {"proximo", cut_text(note.proximo, kNextContactLimit)},
          {"vendedor_id", note.vendedor_id},
          {"vendedor_nombre", note.vendedor_nombre},
          {"creado", note.creado}};
}

boost::json::array visits_with(boost::json::object entry, store::Value lista) {
  boost::json::array visits;
  // The new entry takes one of the places: with 400 stored entries, 399 are copied and the last is
  // left out.
  visits.reserve(std::min(lista.size() + 1, kVisitsLimit));
  visits.emplace_back(std::move(entry));
  for (std::size_t i = 0; i < lista.size() && visits.size() < kVisitsLimit; ++i)
    visits.push_back(lista.at(i).to_json());
  return visits;
}

}  // namespace quelvo::domain
