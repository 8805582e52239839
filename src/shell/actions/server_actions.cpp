/*
 * Moves this device, and through an announcement the others, to another server. The order is what
 * makes it work: the new settings are first synced as a document through the old server, then
 * stored locally, and then everything is marked for resending and synced to the new one. Each step
 * returns on failure, so later steps can count on the earlier ones.
 */
#include "shell/actions/server_actions.h"

#include "sync/server_settings.h"
#include "sync/sync_engine.h"

namespace quelvo::shell {
namespace {

// An `error` that is missing, empty or not a string gives way to the caller's own message.
std::string run_error(const SyncResult& result, std::string_view fallback) {
  const auto* error = result.if_contains("error");
  if (error && error->is_string() && !error->get_string().empty())
    return std::string(error->get_string());
  return std::string(fallback);
}

// Strict on purpose of the callers: a result without a boolean `ok` counts as a failed run.
bool run_ok(const SyncResult& result) {
  const auto* ok = result.if_contains("ok");
  return ok && ok->is_bool() && ok->get_bool();
}

}  // namespace

ActionResult conectar_nube(AppStore& store, std::string_view address, std::string_view key) {
  if (store.user().rol != "desarrollador")
    return ActionResult::failure("Solo la cuenta de desarrollador cambia el servidor.");
  auto server = sync::acceptable_server(address, key);
  if (!server)
    return ActionResult::failure(
        "Revise la dirección y la clave. La dirección comienza con https://.");

  std::string stamp = store.now_stamp();
  ActionResult written = store.write([&] {
    auto meta = store.tables()["meta"];
    meta.put({{"key", "servidor"},
              {"url", server->url},
              {"anonKey", server->anon_key},
              {"updated_at", stamp},
              {"sync_state", "update"}});
    // Both rows share one stamp and one transaction, so neither exists without the other.
    meta.put({{"key", "servidor_local"}, {"updated_at", stamp}});
  });
  if (!written.ok) return written;

  // The announcement goes to the old server, where the other devices find it.
  SyncResult announced = store.wait_for(store.sincronizar());
  // Returning here leaves the preferences untouched, so this device goes on using the old server.
  if (!run_ok(announced))
    return ActionResult::failure(
        run_error(announced, "No se pudo avisar el cambio. El servidor sigue como estaba."));

  try {
    sync::store_settings(store.preferences(), server->url, server->anon_key);
  } catch (const std::exception& error) {
    return ActionResult::failure(error.what());
  }
  // The client is dropped only after the new settings are stored, so the next one is not built
  // from the old ones. Marking everything comes before the second run, which would otherwise have
  // only the pending changes to send.
  store.reset_client();
  store.set_nube(true);
  ActionResult marked =
      store.write([&] { sync::resend_everything(store.tables(), store.now_stamp()); });
  if (!marked.ok) return marked;

  SyncResult moved = store.wait_for(store.sincronizar());
  if (!run_ok(moved))
    return ActionResult::failure(run_error(
        moved,
        "El aviso salió. El servidor nuevo no respondió. Los datos siguen en este aparato."));
  return ActionResult::success();
}

}  // namespace quelvo::shell
