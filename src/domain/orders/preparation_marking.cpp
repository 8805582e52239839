/*
 * Joins the warehouse's marks to the stored lines of an order and decides whether the result may
 * be saved. A missing order, or one in another state, returns at once without lines. Otherwise
 * each line is copied, marked and checked, and the new state is set only if no error was left.
 */
#include "domain/orders/preparation_marking.h"

#include <boost/json/object.hpp>

#include "domain/orders/order_states.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text_cut.h"

namespace quelvo::domain {
namespace {

boost::json::object marked_line(store::Value line, const boost::json::value* mark) {
  boost::json::value stored = line.to_json();
  boost::json::object marked =
      stored.is_object() ? std::move(stored.get_object()) : boost::json::object();
  // A missing mark, or one that is not an object, reads as not prepared and with no note.
  const boost::json::object* given = mark != nullptr ? mark->if_object() : nullptr;
  const boost::json::value* faltante = given != nullptr ? given->if_contains("faltante") : nullptr;
  // Both fields are written on every path, which replaces earlier marks on the line and lets
  // is_settled read them without checking.
  marked["preparado"] = is_true(given != nullptr ? given->if_contains("preparado") : nullptr);
  marked["faltante"] = faltante != nullptr && faltante->is_string()
                           ? trimmed_and_cut(faltante->get_string(), kMissingNoteLimit)
                           : std::string_view();
  return marked;
}

bool is_settled(const boost::json::object& line) {
  return line.at("preparado").get_bool() || !line.at("faltante").get_string().empty();
}

}  // namespace

PreparationMarking mark_preparation(const store::Row* preventa, const boost::json::array& marcas,
                                    bool controlado) {
  PreparationMarking marking;
  if (preventa == nullptr) {
    marking.error = "No se encontró el pedido.";
    return marking;
  }
  if (!is_order_state_to_prepare(order_state(*preventa))) {
    marking.error = "Ese pedido no está para armar.";
    return marking;
  }
  const store::Value lineas = (*preventa)[key::lineas];
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    boost::json::object line = marked_line(lineas.at(i), i < marcas.size() ? &marcas[i] : nullptr);
    // The loop goes on after a refusal, so lineas still holds every line with its marks. An order
    // without lines meets no refusal here.
    if (!is_settled(line)) marking.error = "Marque cada producto o anote el faltante.";
    marking.lineas.emplace_back(std::move(line));
  }
  if (marking.error.empty()) marking.estado = controlado ? "controlado" : "preparado";
  return marking;
}

}  // namespace quelvo::domain
