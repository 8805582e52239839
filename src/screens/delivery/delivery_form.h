#pragma once
// The working values of the delivery form, as kept in the window's session while the person stays
// on the screen. Everything typed is kept as typed; amounts are read only when figures are made.
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

struct DeliveryForm {
  std::string fecha;
  std::string busqueda;    // customer search text
  std::string cliente_id;  // the chosen customer
  bool creando = false;    // the new-customer form is open
  std::string nombre, telefono, domicilio, referencia, observacion, modalidad;
  std::string descripcion;
  std::string monto;  // amount before the discount, as typed
  std::string descuento_tipo, descuento_valor;
  std::string resultado;
  std::string motivo;
  std::string estado;   // the payment state chosen
  std::string cobrado;  // the part collected, as typed
  std::string paso;     // datos, falta or confirmar
  std::string error;
};

DeliveryForm read_form(const boost::json::object& values);

// The defaults of a new form (today, a complete delivery, cash on delivery, the first step), set
// the first time the screen is shown.
void start_form_once(boost::json::object& values, std::string_view today);

// Keeps the fields the page sent with an event; fields not on the page keep their values.
void take_typed_fields(boost::json::object& values, const shell::Form& form);

// Moves to a step and shows a message, or clears it when empty.
void go_to_step(boost::json::object& values, std::string_view paso, std::string_view error = {});

// Whether the part collected is to take the focus in this view; asked once per view.
bool take_collected_focus(boost::json::object& values);

}  // namespace quelvo::screens
