/*
 * Gathers the issuer values fixed at build time into one shared, read-only object.
 */
#include "invoicing/issuer.h"

#include "quelvo/build_settings.h"

namespace quelvo::invoicing {

const BuiltInIssuer& built_in_issuer() {
  // Built once, on the first call. Values are matched to fields by position, so their order must
  // follow the struct's: two swapped texts would still compile.
  static const BuiltInIssuer issuer{build::kIssuerRazonSocial,
                                    build::kIssuerDomicilio,
                                    build::kIssuerLocalidad,
                                    build::kIssuerCondicionIva,
                                    build::kIssuerCuit,
                                    build::kIssuerIngresosBrutos,
                                    build::kIssuerSedeTimbrado,
                                    build::kIssuerEstablecimiento,
                                    build::kIssuerInicioActividades,
                                    build::kIssuerPuntoVenta};
  return issuer;
}

}  // namespace quelvo::invoicing
