#pragma once
// Changing the hosted backend of every device at once.
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `conectarNube` (developer account only). Announces the new server (address and publishable
// key) on the old one through the shared document `servidor`, then switches this device and sends
// it every record and document. Call it under the application's lock like any action: it
// releases the lock while it waits for each of its two sync runs, so it takes a while.
ActionResult conectar_nube(AppStore& store, std::string_view address, std::string_view key);

}  // namespace quelvo::shell
