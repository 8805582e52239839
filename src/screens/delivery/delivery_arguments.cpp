/*
 * Turns the form and its figures into the JSON object that confirm hands to guardar_entrega. The
 * amounts come from DeliveryFigures, not from the typed texts, and the customer goes either as an
 * id or as a nested object.
 */
#include "screens/delivery/delivery_arguments.h"

namespace quelvo::screens {
namespace {

boost::json::value new_customer(const DeliveryForm& form) {
  // Null tells that no customer is to be created; clienteId carries the choice in that case.
  if (!form.creando) return nullptr;
  return boost::json::object{{"nombre", form.nombre},         {"telefono", form.telefono},
                             {"modalidad", form.modalidad},   {"domicilio", form.domicilio},
                             {"referencia", form.referencia}, {"observacion", form.observacion}};
}

}  // namespace

boost::json::object delivery_arguments(const DeliveryForm& form, const DeliveryFigures& figures,
                                       std::string_view preventa_id) {
  // The id is blanked while a new customer is being entered, so the arguments never name both.
  return {{"clienteId", form.creando ? std::string() : form.cliente_id},
          {"clienteNuevo", new_customer(form)},
          {"descripcion", form.descripcion},
          {"fecha", form.fecha},
          {"montoTotal", figures.total},
          {"subtotal", figures.subtotal},
          {"descuento", figures.discount},
          {"descuentoTipo", form.descuento_tipo},
          {"preventaId", preventa_id},
          {"estado", form.estado},
          {"resultado", form.resultado},
          {"motivo", form.motivo},
          {"montoCobrado", figures.collected_by_state}};
}

}  // namespace quelvo::screens
