#pragma once
// The administrator's deletions: a customer with everything that hangs from them, a collection with
// its split rows, a movement or a purchase. A delivery is never deleted by itself, only with its
// customer. Every record removed is queued so that the server and the other devices remove it too.
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `tipo` is `cliente`, `cobro`, `movimiento` or `compra`.
ActionResult eliminar_de_base(AppStore& store, std::string_view tipo, std::string_view id);

}  // namespace quelvo::shell
