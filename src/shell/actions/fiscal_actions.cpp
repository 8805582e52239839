/*
 * Saves the issuer's fiscal data as two documents, a sealed one with the secrets and a public
 * summary. The permission comes first, then the administrator's code, then validation against the
 * secrets already stored. Both documents go through one local write, and no sync is triggered from
 * here.
 */
#include "shell/actions/fiscal_actions.h"

#include <boost/json/serialize.hpp>
#include <chrono>

#include "access/user_checks.h"
#include "access/users.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/invoicing_documents.h"

namespace quelvo::shell {

ActionResult guardar_datos_fiscales(AppStore& store, std::string_view pin,
                                    const invoicing::FiscalInput& input) {
  if (auto refusal = store.refusal("guardarDatosFiscales")) return ActionResult::failure(*refusal);
  if (!access::administrator_code_matches(pin, access::users_of(store.document_object("usuarios"))))
    return refused("El código de administrador no es correcto.");
  // A single instant for both validation and summary, so they judge dates alike.
  const std::time_t now = std::chrono::system_clock::to_time_t(store.now());
  auto validated = invoicing::validate_fiscal_save(fiscal_secreto(store), input, now);
  if (const auto* problem = std::get_if<std::string>(&validated)) return refused(*problem);
  const invoicing::FiscalSecret& secret = std::get<invoicing::FiscalSecret>(validated);
  const boost::json::object summary = invoicing::public_summary(secret, now);
  // The check runs on the serialized summary, the whole text that would be stored, and before
  // anything is written.
  const bool shows_secret = invoicing::shows_secret(boost::json::serialize(summary));
  const std::optional<invoicing::ArcaTicket> ticket = arca_ticket(store);
  // The secret data are written even when the summary is then refused, as before.
  ActionResult written = store.write([&] {
    put_secret(store, "fiscal_secreto", invoicing::fiscal_secret_json(secret));
    if (shows_secret) return;
    store.tables()["meta"].put(summary);
    // A ticket whose `ambiente` differs from the one just saved is dropped; one for the same
    // `ambiente` is kept.
    if (ticket && ticket->ambiente != secret.ambiente) store.tables()["meta"].remove("arca_ticket");
  });
  if (!written.ok) return written;
  if (shows_secret) return refused("Esos archivos no pueden volver a mostrarse.");
  return ActionResult::success();
}

}  // namespace quelvo::shell
