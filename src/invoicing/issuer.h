#pragma once
// The distributor's own fiscal data, built into the program: they pre-fill the fiscal screen while
// nothing is saved, give the point of sale wherever a voucher lacks one, and head printed invoices.
#include <cstdint>
#include <string_view>

namespace quelvo::invoicing {

struct BuiltInIssuer {
  std::string_view razon_social;
  std::string_view domicilio;
  std::string_view localidad;
  std::string_view condicion_iva;
  std::string_view cuit;
  std::string_view ingresos_brutos;
  std::string_view sede_timbrado;
  std::string_view establecimiento;
  std::string_view inicio_actividades;
  std::int64_t punto_venta;
};

const BuiltInIssuer& built_in_issuer();

}  // namespace quelvo::invoicing
