#pragma once
// A stored voucher and its issuer read once into what the printed layouts draw.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "invoicing/voucher_amounts.h"

namespace quelvo::invoicing::pdf {

struct PrintedVoucher {
  std::string tipo, letra, fecha, razon_social, domicilio, localidad, telefono, cuit, condicion,
      condicion_venta, cae, cae_vencimiento;
  std::int64_t numero = 0, punto_venta = 0, asociado_numero = 0, asociado_punto = 0;
  std::vector<VoucherLine> lineas;
  std::int64_t neto = 0, iva = 0, total = 0, subtotal = 0, descuento = 0;
  bool has_subtotal = false;
  std::vector<VatEntry> ivas;
};
PrintedVoucher printed_voucher(const boost::json::object& comprobante);

struct PrintedIssuer {
  std::string razon_social, domicilio, localidad, condicion_iva, cuit, ingresos_brutos,
      sede_timbrado, establecimiento, inicio_actividades;
  std::int64_t punto_venta = 0;
};
// The built-in issuer with every non-empty field of the given one put over it.
PrintedIssuer fiscal_issuer(const boost::json::object& given);
// The given issuer as it is.
PrintedIssuer plain_issuer(const boost::json::object& given);

}  // namespace quelvo::invoicing::pdf
