#pragma once
// The working values of the new-voucher form, read from and written to the window's session,
// and the voucher lines they make.
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "invoicing/voucher_amounts.h"
#include "shell/screen.h"

namespace quelvo::screens {

struct FormLine {
  std::string key, detalle, cantidad = "1", precio, alicuota;
};

struct VoucherForm {
  std::string tipo;
  std::string fecha, cliente_id, entrega_id, nombre, cuit, condicion;
  std::string busqueda;
  std::vector<FormLine> lineas;
  std::string descuento_tipo, descuento_valor;
  bool revisando = false;
  bool llenado = false;  // filled once from the customer or the invoice
  std::string error;
};

VoucherForm read_voucher_form(const boost::json::object& values);
void write_voucher_form(VoucherForm form, boost::json::object& values);
// A new line: rate 21 % for the fiscal kinds, 0 % otherwise.
FormLine new_line(std::string_view tipo);
// Takes what the page sent: the typed fields of the form and of every line.
void absorb(VoucherForm& form, const shell::Form& sent);

struct ReadLines {
  std::string error;
  std::vector<invoicing::VoucherLine> lineas;
};
// The form lines as voucher lines: quantities and prices read, the rate of the chosen id.
ReadLines voucher_lines(const VoucherForm& form);

}  // namespace quelvo::screens
