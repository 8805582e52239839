/*
 * Reads and writes the invoicing documents kept beside the business data. Secrets pass through the
 * store's secret box in both directions, while the summary and the numbering are read directly.
 */
#include "shell/actions/invoicing_documents.h"

#include <cmath>
#include <stdexcept>

#include "domain/numbering.h"
#include "domain/row_values.h"
#include "invoicing/issuer.h"
#include "shell/actions/invoicing_access.h"
#include "store/sqlite_database.h"

namespace quelvo::shell {

boost::json::object fiscal_publico(const AppStore& store) {
  return store.document_object("fiscal_publico");
}

namespace {

// A sealed document opens only with the store's key; a plain one is read as it is.
boost::json::object opened(AppStore& store, std::string_view key) {
  const boost::json::object stored = store.document_object(key);
  invoicing::SecretBox* box = secret_box(store);
  if (box != nullptr) return box->opened_document(stored);
  // Without a box, a sealed document reads as empty, the same as one never saved.
  return stored.contains("cifrado") ? boost::json::object() : stored;
}

}  // namespace

invoicing::FiscalSecret fiscal_secreto(AppStore& store) {
  return invoicing::fiscal_secret_of(opened(store, "fiscal_secreto"));
}

std::optional<invoicing::ArcaTicket> arca_ticket(AppStore& store) {
  return invoicing::ticket_of(opened(store, "arca_ticket"));
}

boost::json::object numeracion(const AppStore& store) {
  return domain::normalised_numbering(store.document_object("numeracion"));
}

std::int64_t issuer_point_of_sale(const AppStore& store) {
  const boost::json::object summary = fiscal_publico(store);
  if (const auto* punto = summary.if_contains("punto_venta")) {
    // A missing or unreadable number becomes 0 and falls through to the built-in issuer, so 3 is
    // used as it is while 0 is not.
    const double value = domain::number_of(*punto).value_or(0);
    if (value >= 1) return std::llround(value);
  }
  return invoicing::built_in_issuer().punto_venta;
}

void put_secret(AppStore& store, std::string_view key, const boost::json::object& plain) {
  invoicing::SecretBox* box = secret_box(store);
  // Never written in the clear: without the key the write fails and the action says so.
  if (box == nullptr) throw store::StoreError("No se pudo proteger el dato.");
  boost::json::object sealed;
  try {
    sealed = box->sealed_document(key, plain);
  } catch (const std::runtime_error& error) {
    // Rethrown as the store's own error type, so the surrounding transaction fails with this
    // message.
    throw store::StoreError(error.what());
  }
  store.tables()["meta"].put(sealed);
}

}  // namespace quelvo::shell
