/*
 * Keeps the relay and the secrets box of each store in a process-wide map, keyed by the store's
 * address. One mutex guards every access to the map. Detach a store before it is destroyed, or its
 * entry outlives it.
 */
#include "shell/actions/invoicing_access.h"

#include <map>
#include <memory>
#include <mutex>

namespace quelvo::shell {
namespace {

struct Attached {
  invoicing::ArcaRelay relay;
  std::unique_ptr<invoicing::SecretBox> secrets;
};

std::mutex& guard() {
  static std::mutex mutex;
  return mutex;
}

std::map<const AppStore*, Attached>& attached() {
  static std::map<const AppStore*, Attached> stores;
  return stores;
}

}  // namespace

void attach_invoicing(const AppStore& store, InvoicingAccess access) {
  std::lock_guard lock(guard());
  // Attaching again replaces both the relay and the box.
  Attached& entry = attached()[&store];
  entry.relay = std::move(access.relay);
  entry.secrets = access.secrets_key_file.empty()
                      ? nullptr
                      : std::make_unique<invoicing::SecretBox>(access.secrets_key_file);
}

void detach_invoicing(const AppStore& store) {
  std::lock_guard lock(guard());
  attached().erase(&store);
}

// Returns a copy, usable after the lock is released.
invoicing::ArcaRelay arca_relay(const AppStore& store) {
  std::lock_guard lock(guard());
  const auto found = attached().find(&store);
  return found == attached().end() ? invoicing::ArcaRelay() : found->second.relay;
}

// The pointer is valid only until the store is detached or attached again.
invoicing::SecretBox* secret_box(const AppStore& store) {
  std::lock_guard lock(guard());
  const auto found = attached().find(&store);
  return found == attached().end() ? nullptr : found->second.secrets.get();
}

}  // namespace quelvo::shell
