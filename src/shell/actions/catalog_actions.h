#pragma once
// The catalog (sellers, products, suppliers) and the company's contact information: two shared
// documents the office keeps by hand.
#include <boost/json/object.hpp>
#include <string>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Replaces the lists given (`vendedores`, `precios`, `proveedores`); the others stay.
ActionResult guardar_catalogo(AppStore& store, const boost::json::object& lists);

struct CompanyInfo {
  std::string telefono;
  std::string zona;
  std::string horario;
  std::string nota;
};
ActionResult guardar_info_empresa(AppStore& store, const CompanyInfo& info);

// The three lists of the stored catalog, each an empty array when missing.
boost::json::object catalogo(const AppStore& store);

}  // namespace quelvo::shell
