# Values fixed at build time. The digests are SHA-256 of a prefix and a code, as the phones compute
# them; the defaults are digests of codes nobody was told, so no built-in code opens anything.
# Each installation may set its own with -D.
set(QUELVO_APP_ID "ar.quelvo.escritorio" CACHE STRING "Application identifier naming the per-user folders")
set(QUELVO_VERSION "1.2.32" CACHE STRING "Version answered to the interface")
set(QUELVO_PIN_REPARTIDOR "dd972f06ffd772e0ecfb0eef6ceadd2bd91587cf5048b52e0d833c390c5427bd" CACHE STRING "Built-in legacy digest of the repartidor role")
set(QUELVO_PIN_TESORERIA "f5bd34b6c727ddbb64d25ecc00110ff93c9e268c4e35ba1a89de55cfff4eb584" CACHE STRING "Built-in legacy digest of the tesoreria role")
set(QUELVO_PIN_ADMINISTRADOR "8f84f74d63b0c4f0a24f11bdf2f33b8e7ac452e0d43cc6e0741fe3a2f5019018" CACHE STRING "Built-in legacy digest of the administrador role")
# The hosted backend every new device starts with; empty builds work with local data only.
set(QUELVO_FACTORY_SERVER_URL "" CACHE STRING "Factory server address (https)")
set(QUELVO_FACTORY_SERVER_KEY "" CACHE STRING "Factory server publishable key")
# Expected access digest of the password that opens the direct corrections of stored records.
set(QUELVO_BASE_PASSWORD_DIGEST "" CACHE STRING "Digest of the base password")
# The distributor's own fiscal data: they pre-fill the fiscal screen and head printed invoices.
set(QUELVO_ISSUER_RAZON_SOCIAL "DISTRIBUIDORA DEL SUR S.R.L." CACHE STRING "Issuer legal name")
set(QUELVO_ISSUER_DOMICILIO "Av. San Martín 1234" CACHE STRING "Issuer address")
set(QUELVO_ISSUER_LOCALIDAD "(8000) Bahía Blanca - Buenos Aires" CACHE STRING "Issuer town")
set(QUELVO_ISSUER_CONDICION_IVA "RESPONSABLE INSCRIPTO" CACHE STRING "Issuer VAT condition as printed")
set(QUELVO_ISSUER_CUIT "30712345671" CACHE STRING "Issuer taxpayer number")
set(QUELVO_ISSUER_INGRESOS_BRUTOS "30712345671" CACHE STRING "Issuer gross-income registration")
set(QUELVO_ISSUER_SEDE_TIMBRADO "Bahía Blanca" CACHE STRING "Issuer stamping office")
set(QUELVO_ISSUER_ESTABLECIMIENTO "01" CACHE STRING "Issuer establishment")
set(QUELVO_ISSUER_INICIO_ACTIVIDADES "2015-03-01" CACHE STRING "Issuer start of activities")
set(QUELVO_ISSUER_PUNTO_VENTA "3" CACHE STRING "Issuer point of sale")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/quelvo/build_settings.h @ONLY)
