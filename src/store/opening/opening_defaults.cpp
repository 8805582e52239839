/*
 * Seeds what the store must hold before use, then brings old receivers into the customers. Each
 * seeding step reads what is stored first and writes only where something is absent, or where
 * normalising the settings changes an account's name or purpose. The seeds go in before the
 * repairs, which work on the tables through the same store.
 */
#include "store/opening/opening_defaults.h"

#include "domain/numbering.h"
#include "domain/settings.h"
#include "quelvo/build_settings.h"
#include "store/opening/legacy_receivers.h"

namespace quelvo::store {
namespace {

// A field present on one side only counts as a difference, even if its value is null. Differences
// in other settings are ignored, so they alone never cause a write at opening.
bool names_or_purposes_differ(const boost::json::object& stored,
                              const boost::json::object& normalised) {
  for (int n = 1; n <= domain::kAccountCount; ++n) {
    for (const char* field : {"nombre_", "proposito_"}) {
      std::string key = field + std::to_string(n);
      const boost::json::value* before = stored.if_contains(key);
      const boost::json::value* after = normalised.if_contains(key);
      if ((before == nullptr) != (after == nullptr)) return true;
      if (before && *before != *after) return true;
    }
  }
  return false;
}

void ensure_settings_row(TableStore& store) {
  TableHandle config = store["config"];
  const Row* stored = config.get(1);
  if (stored == nullptr) {
    config.put(domain::default_settings());
    return;
  }
  boost::json::object current = stored->to_object();
  boost::json::object normalised = domain::normalise_settings(current);
  if (names_or_purposes_differ(current, normalised)) config.put(normalised);
}

// An existing document is left untouched whatever it contains, so codes or numbering already
// stored survive. The put receives no separate key, so the document has to carry its own.
void ensure_document(TableStore& store, const char* key, const boost::json::object& document) {
  TableHandle meta = store["meta"];
  if (meta.get(key) == nullptr) meta.put(document);
}

}  // namespace

BuiltInDigests built_in_digests() {
  return {build::kPinRepartidor, build::kPinTesoreria, build::kPinAdministrador};
}

void run_opening_defaults(TableStore& store, const BuiltInDigests& digests) {
  ensure_settings_row(store);
  ensure_document(store, "pins",
                  {{"key", "pins"},
                   {"repartidor", digests.repartidor},
                   {"tesoreria", digests.tesoreria},
                   {"administrador", digests.administrador}});
  ensure_document(store, "numeracion", domain::default_numbering());
  // Receivers must be gathered from the vouchers first, because the second repair turns the
  // receivers it finds into customers.
  store.transaction([&] { repair_receivers(store); });
  store.transaction([&] { repair_customers(store); });
}

}  // namespace quelvo::store
