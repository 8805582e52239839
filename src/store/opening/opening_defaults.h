#pragma once
// What the program makes sure of every time it opens the data, before anything is shown: the
// settings row, the legacy role codes and the voucher numbering exist, and the fiscal receivers of
// earlier versions have become customers. Running it twice changes nothing more than running it
// once (apart from the customer rewrite described in legacy_receivers.h).
#include <string>

#include "store/table_store.h"

namespace quelvo::store {

struct BuiltInDigests {
  std::string repartidor;
  std::string tesoreria;
  std::string administrador;
};

// The digests fixed when the program was built.
BuiltInDigests built_in_digests();

// Each step commits on its own; a failing step throws and leaves the earlier ones in place.
void run_opening_defaults(TableStore& store, const BuiltInDigests& digests);

}  // namespace quelvo::store
