#pragma once
// What invoicing needs from this computer besides the data: the host's relay to ARCA and the key
// file that seals the secrets. Each store is given them once by whoever starts it (the
// application, or a test); they are kept beside the store rather than in it, since nothing else
// of the store uses them.
#include <filesystem>

#include "invoicing/arca_relay.h"
#include "invoicing/secret_box.h"
#include "shell/store/app_store.h"

namespace quelvo::shell {

struct InvoicingAccess {
  invoicing::ArcaRelay relay;              // none: ARCA cannot be reached
  std::filesystem::path secrets_key_file;  // beside the data, in the configuration folder
};

void attach_invoicing(const AppStore& store, InvoicingAccess access);
void detach_invoicing(const AppStore& store);

// Empty when none was given.
invoicing::ArcaRelay arca_relay(const AppStore& store);
// Nothing when the store was given no key file.
invoicing::SecretBox* secret_box(const AppStore& store);

}  // namespace quelvo::shell
