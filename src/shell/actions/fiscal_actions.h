#pragma once
// The administrator saves the issuer's fiscal data with ARCA's certificate and key.
#include <string_view>

#include "invoicing/fiscal_data.h"
#include "shell/store/app_store.h"

namespace quelvo::shell {

ActionResult guardar_datos_fiscales(AppStore& store, std::string_view pin,
                                    const invoicing::FiscalInput& input);

}  // namespace quelvo::shell
