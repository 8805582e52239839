/*
 * Saves and deletes vouchers and sets their counters. A save collects its results in an `Issue`:
 * the rules come first, then the amounts and a local number, then, for a fiscal kind in
 * production, the request to ARCA, which replaces that number and brings the CAE. One write at the
 * end stores customer, voucher and, when it moved, the numbering. Credit notes point to their
 * invoice through `factura_id`; the limit on what they may discount and the refusal to delete a
 * discounted voucher both depend on that link.
 */
#include "shell/actions/voucher_actions.h"

#include <cmath>

#include "access/action_checks.h"
#include "domain/comparison.h"
#include "domain/cuit.h"
#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/numbering.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "invoicing/arca_flow.h"
#include "invoicing/voucher_check.h"
#include "invoicing/voucher_kinds.h"
#include "invoicing/voucher_numbers.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/invoicing_access.h"
#include "shell/actions/invoicing_documents.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::text_argument;
namespace key = domain::key;

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kLetra{"letra"};
const store::FieldKey kEsNota{"es_nota"};
const store::FieldKey kNumero{"numero"};
const store::FieldKey kPuntoVenta{"punto_venta"};
const store::FieldKey kCae{"cae"};
// Filled on credit notes only; `voucher_record` writes it empty on every other voucher, so a
// search by invoice id finds just the notes.
const store::FieldKey kFacturaId{"factura_id"};

// Rounds to the nearest integer and reads a missing or non-numeric value as 0.
std::int64_t whole(store::Value value) {
  return std::llround(domain::number_of(value).value_or(0));
}

// Everything the save needs once the rules have passed.
struct Issue {
  // Null when `tipo` names no known kind, so it may be followed only once the voucher check has
  // passed.
  const invoicing::VoucherKind* kind = nullptr;
  const store::Row* factura = nullptr;  // the invoice a credit note discounts
  invoicing::VoucherAmounts amounts;
  // Starts as the next local number; `authorise` overwrites it with the one ARCA gives.
  std::int64_t numero = 0;
  std::int64_t punto_venta = 0;
  // Both stay empty unless ARCA authorised the voucher; an empty `cae` is what later gives a
  // fiscal voucher the state `sin_cae`.
  std::string cae, vencimiento;
};

// Returns an empty text when the note may discount `factura`. A missing row, another note, an
// unknown kind, a `P` and an invoice of another letter all get the same message.
std::string_view credit_note_problem(const invoicing::VoucherKind& kind,
                                     const store::Row* factura) {
  // The null test has to stay first, because the other conditions read the row.
  if (factura == nullptr || domain::is_true((*factura)[kEsNota]) ||
      invoicing::find_kind((*factura)[kTipo].str()) == nullptr || (*factura)[kTipo].str() == "P" ||
      (*factura)[kLetra].str() != kind.letra)
    return "Elija la factura de la misma letra que esta nota descuenta.";
  return {};
}

// Adds up, in cents, the notes already saved against one invoice. A deleted note has no row left,
// so its amount becomes available again.
std::int64_t credited_so_far(AppStore& store, std::string_view factura_id) {
  std::int64_t sum = 0;
  store.tables()["comprobantes"].for_each([&](const store::Row& row) {
    if (row[kFacturaId].str() == factura_id) sum += domain::cents_of(row[key::total]);
  });
  return sum;
}

invoicing::VoucherAmounts amounts_of(const invoicing::VoucherKind& kind, const object& arguments,
                                     const std::vector<invoicing::VoucherLine>& lineas) {
  // The kind's `net_prices` goes along with the lines, so the same prices can give different
  // amounts from one kind to another.
  invoicing::VoucherAmounts amounts = invoicing::voucher_amounts(lineas, kind.net_prices);
  const double descuento =
      domain::number_of(domain::argument_value(arguments, "descuento")).value_or(0);
  // The discount counts as an amount here; `descuentoTipo` is only recorded on the voucher. Zero,
  // a negative or a missing discount leaves the amounts unchanged.
  if (descuento > 0) amounts = invoicing::apply_discount(std::move(amounts), "importe", descuento);
  return amounts;
}

// Asks ARCA for the number and CAE. The ticket is kept as soon as WSAA grants it.
std::string authorise(AppStore& store, const object& arguments, Issue& issue) {
  const object summary = fiscal_publico(store);
  // Refuses before anything is sent, since the request is built from this same summary.
  if (!domain::is_true(summary.if_contains("listo")))
    return "Falta terminar ARCA en Datos para facturar. Hasta entonces haga un presupuesto.";
  std::optional<invoicing::AssociatedVoucher> asociado;
  // ARCA is told which invoice a note discounts by kind, point of sale and number, so an invoice
  // without a CAE is turned away first.
  if (issue.kind->nota) {
    if ((*issue.factura)[kCae].str().empty())
      return "Esa factura no tiene CAE. La nota solo puede descontar una factura autorizada por "
             "ARCA.";
    asociado = invoicing::AssociatedVoucher{(*issue.factura)[kTipo].str(),
                                            whole((*issue.factura)[kPuntoVenta]),
                                            whole((*issue.factura)[kNumero])};
  }
  const invoicing::FiscalSecret secret = fiscal_secreto(store);
  const std::string cuit = domain::digits_only(text_argument(arguments, "cuit"));
  const invoicing::CaeRequest request{
      summary,
      secret,
      issue.kind->tipo,
      issue.amounts,
      text_argument(arguments, "fecha"),
      cuit,
      text_argument(arguments, "condicion"),
      asociado,
      arca_ticket(store),
      invoicing::lost_request_of(store.document_object("arca_pendiente"))};
  // These callbacks run while the request is under way and each makes a write of its own. What
  // they store therefore remains even if the request then fails and no voucher is saved.
  const invoicing::FlowNotes notes{
      [&](const invoicing::ArcaTicket& ticket) {
        store.write([&] { put_secret(store, "arca_ticket", invoicing::ticket_json(ticket)); });
      },
      [&](const std::optional<invoicing::LostRequest>& lost) {
        // A lost request is kept under `arca_pendiente`, where the next call reads it back into
        // its own request. An empty value clears the entry, and nothing is removed when there is
        // none.
        store.write([&] {
          if (lost)
            store.tables()["meta"].put(invoicing::lost_request_json(*lost));
          else if (store.document("arca_pendiente"))
            store.tables()["meta"].remove("arca_pendiente");
        });
      }};
  const invoicing::CaeResult result =
      invoicing::request_cae(request, arca_relay(store), store.now(), notes);
  if (!result.ok) return result.error;
  // Copied only after success, so on an error the issue keeps its local number and has no CAE.
  issue.numero = result.numero;
  issue.cae = result.cae;
  issue.vencimiento = result.vencimiento;
  return {};
}

// Looks by id, then by CUIT, then by name without regard to case, and returns null when none
// matches. An id that no longer exists falls through to the next steps instead of failing.
const store::Row* find_receiver(AppStore& store, std::string_view cliente_id,
                                std::string_view digits, std::string_view name) {
  store::TableHandle clientes = store.tables()["clientes"];
  if (!cliente_id.empty())
    if (const store::Row* found = clientes.get(cliente_id)) return found;
  const store::Row* found = nullptr;
  // Skipped without digits; otherwise the first customer with an empty CUIT would match.
  if (!digits.empty())
    clientes.for_each([&](const store::Row& row) {
      // The walk goes on over all rows, so the null test is what keeps the first match rather than
      // the last.
      if (found == nullptr && row[key::cuit].str() == digits) found = &row;
    });
  if (found != nullptr) return found;
  const std::string wanted = domain::lower_case(name);
  clientes.for_each([&](const store::Row& row) {
    if (found == nullptr && domain::lower_case(row[key::nombre].str()) == wanted) found = &row;
  });
  return found;
}

// The customer the voucher is made out to, written with the voucher's fiscal name and number.
object upserted_receiver(AppStore& store, std::string_view cliente_id, std::string_view name,
                         std::string_view digits, std::string_view condicion) {
  if (const store::Row* found = find_receiver(store, cliente_id, digits, name)) {
    // Works on a copy of the row and leaves `nombre` as it is; only the fiscal fields follow the
    // voucher.
    object cliente = found->to_object();
    cliente["razon_social"] = name;
    cliente["cuit"] = digits;
    // An empty condition does not wipe the stored one; it only makes sure that the field exists.
    if (!condicion.empty())
      cliente["condicion_iva"] = condicion;
    else if (!cliente.contains("condicion_iva"))
      cliente["condicion_iva"] = "";
    return store.marked(std::move(cliente), found);
  }
  // With no match, the voucher's name serves as both everyday and fiscal name, and the customer
  // starts on `cuenta_corriente`, which `voucher_record` turns into `CTA.CTE.`.
  return {{"id", domain::new_id()},
          {"nombre", name},
          {"razon_social", name},
          {"telefono", ""},
          {"modalidad", "cuenta_corriente"},
          {"cuit", digits},
          {"condicion_iva", condicion},
          {"updated_at", store.now_stamp()},
          {"sync_state", "insert"}};
}

// Gives an empty text for a missing field and for one that is not a string, so callers need no
// test of their own.
std::string text_of(const object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// Builds the row to store without touching the store. Address, town, phone and terms of sale are
// copied from the customer, so the voucher has its own copy of them as they were on saving.
object voucher_record(const Issue& issue, const object& arguments, const object& cliente,
                      std::string_view name, std::string_view digits) {
  const invoicing::VoucherKind& kind = *issue.kind;
  const bool fiscal = invoicing::is_fiscal(kind.tipo);
  // `P` and `X` get their state from the kind alone; for the rest the CAE decides between
  // `sin_cae` and `autorizado`.
  std::string estado = kind.tipo == "P"    ? "presupuesto"
                       : kind.tipo == "X"  ? "remito"
                       : issue.cae.empty() ? "sin_cae"
                                           : "autorizado";
  const std::string entrega_id(text_argument(arguments, "entregaId"));
  // The point of sale is 0 on a kind that is not fiscal. A note takes its invoice's point and any
  // other fiscal voucher takes the issuer's.
  object record{{"id", domain::new_id()},
                {"tipo", kind.tipo},
                {"letra", kind.letra},
                {"es_nota", kind.nota},
                {"numero", issue.numero},
                {"punto_venta", !fiscal         ? 0
                                : issue.factura ? whole((*issue.factura)[kPuntoVenta])
                                                : issue.punto_venta},
                {"fecha", text_argument(arguments, "fecha")},
                {"cliente_id", text_of(cliente, "id")},
                {"entrega_id", entrega_id},
                {"razon_social", name},
                {"cuit", digits},
                {"condicion", text_argument(arguments, "condicion")},
                {"domicilio", text_of(cliente, "domicilio")},
                {"localidad", text_of(cliente, "localidad")},
                {"telefono", text_of(cliente, "telefono")},
                {"condicion_venta",
                 text_of(cliente, "modalidad") == "cuenta_corriente" ? "CTA.CTE." : "CONTADO"}};
  if (issue.kind->nota && issue.factura) {
    record["factura_id"] = domain::record_id(*issue.factura);
    record["asociado_tipo"] = (*issue.factura)[kTipo].str();
    record["asociado_numero"] = whole((*issue.factura)[kNumero]);
    record["asociado_punto"] = whole((*issue.factura)[kPuntoVenta]);
  } else {
    // Empty values rather than missing fields, so notes and other vouchers have the same set of
    // fields.
    record["factura_id"] = "";
    record["asociado_tipo"] = "";
    record["asociado_numero"] = 0;
    record["asociado_punto"] = 0;
  }
  record["lineas"] = invoicing::lines_json(issue.amounts.lineas);
  record["neto"] = issue.amounts.neto;
  record["iva"] = issue.amounts.iva;
  record["total"] = issue.amounts.total;
  record["ivas"] = invoicing::vat_json(issue.amounts.ivas);
  record["estado"] = estado;
  const auto* subtotal = arguments.if_contains("subtotal");
  // The form's subtotal is kept only when it is a number; otherwise the total stands in for it.
  record["subtotal"] =
      subtotal && subtotal->is_number() ? *subtotal : boost::json::value(issue.amounts.total);
  const auto* descuento = arguments.if_contains("descuento");
  record["descuento"] = descuento && descuento->is_number() ? *descuento : boost::json::value(0);
  record["descuento_tipo"] = text_argument(arguments, "descuentoTipo");
  record["cae"] = issue.cae;
  record["cae_vencimiento"] = issue.vencimiento;
  return record;
}

// The order matters: everything that can be checked from the form and the invoice comes before the
// request to ARCA, and the tables of customers and vouchers are written only at the end.
ActionResult save(AppStore& store, const object& arguments) {
  Issue issue;
  issue.kind = invoicing::find_kind(text_argument(arguments, "tipo"));
  const std::vector<invoicing::VoucherLine> lineas =
      invoicing::lines_of(domain::argument_value(arguments, "lineas"));
  const std::string name(domain::trim(text_argument(arguments, "razonSocial")));
  if (auto problem = invoicing::check_voucher(
          {text_argument(arguments, "tipo"), text_argument(arguments, "fecha"), name,
           text_argument(arguments, "cuit"), text_argument(arguments, "condicion"), lineas});
      !problem.empty())
    return refused(problem);
  // From here the kind is followed without a null test, so `check_voucher` must refuse every
  // `tipo` that `find_kind` does not know.
  const invoicing::VoucherKind& kind = *issue.kind;
  if (kind.nota) {
    issue.factura = store.tables()["comprobantes"].get(text_argument(arguments, "facturaId"));
    if (auto problem = credit_note_problem(kind, issue.factura); !problem.empty())
      return refused(problem);
  }
  issue.amounts = amounts_of(kind, arguments, lineas);
  // Tested after the discount, which can bring a valid set of lines down to nothing.
  if (issue.amounts.total <= 0) return refused("El descuento deja el comprobante en cero.");
  // Earlier notes count too. On an invoice of 10000 cents with 6000 already credited, a note of
  // 4000 passes and one of 4001 is refused.
  if (kind.nota && credited_so_far(store, domain::record_id(*issue.factura)) + issue.amounts.total >
                       domain::cents_of((*issue.factura)[key::total]))
    return refused("La nota de crédito supera lo que queda de esa factura.");

  // Final for vouchers that do not go to ARCA; for the others it is only a starting value.
  issue.numero =
      invoicing::next_number(kind.tipo, store.tables()["comprobantes"], numeracion(store));
  issue.punto_venta = issuer_point_of_sale(store);
  // In any environment but `produccion` a fiscal voucher skips the request and is saved with its
  // local number and no CAE.
  if (invoicing::is_fiscal(kind.tipo) && text_of(fiscal_publico(store), "ambiente") == "produccion")
    if (std::string problem = authorise(store, arguments, issue); !problem.empty())
      return refused(problem);

  const std::string digits = domain::digits_only(text_argument(arguments, "cuit"));
  // Read after the request, since the wait for ARCA lets other writes in and the customer may have
  // changed meanwhile.
  const object cliente = upserted_receiver(store, text_argument(arguments, "clienteId"), name,
                                           digits, text_argument(arguments, "condicion"));
  const std::string_view entrega_id = text_argument(arguments, "entregaId");
  if (!entrega_id.empty()) {
    const store::Row* entrega = store.tables()["entregas"].get(entrega_id);
    if (entrega == nullptr || (*entrega)[key::cliente_id].str() != text_of(cliente, "id"))
      return refused("Esa entrega no es de este cliente.");
  }
  object record = voucher_record(issue, arguments, cliente, name, digits);
  // Voucher and customer are written together and carry the same stamp.
  record["updated_at"] = text_of(cliente, "updated_at");
  record["sync_state"] = "insert";
  object numbering = numeracion(store);
  // The stored counter moves only with a CAE and only upwards. With 41 stored, number 42 is
  // written, while 41 or 40 leaves the counter alone.
  const bool moves_numbering =
      !issue.cae.empty() &&
      issue.numero > std::llround(domain::number_of(numbering[kind.tipo]).value_or(0));
  const std::string id = text_of(record, "id");
  // Customer, voucher and counter go into one write, so the voucher's `cliente_id` has its row
  // from the start.
  return write_and_sync(store,
                        [&] {
                          store.tables()["clientes"].put(cliente);
                          store.tables()["comprobantes"].put(record);
                          if (moves_numbering) {
                            numbering[kind.tipo] = issue.numero;
                            numbering["key"] = "numeracion";
                            store.tables()["meta"].put(numbering);
                          }
                        },
                        {{"id", id}, {"comprobante", record}});
}

ActionResult remove(AppStore& store, std::string_view id) {
  const store::Row* comprobante = store.tables()["comprobantes"].get(id);
  if (comprobante == nullptr) return refused("No se encontró ese comprobante.");
  // A CAE means that ARCA has the voucher on record, so it is offset with a credit note and its
  // row stays.
  if (!(*comprobante)[kCae].str().empty())
    return refused("Esta factura ya tiene CAE. Para anularla, emita una nota de crédito.");
  bool discounted = false;
  // Deleting a discounted invoice would leave its notes pointing at a row that is gone.
  store.tables()["comprobantes"].for_each([&](const store::Row& row) {
    if (row[kFacturaId].str() == id) discounted = true;
  });
  if (discounted)
    return refused("Hay una nota de crédito que descuenta este comprobante. Elimínela primero.");
  const std::string key(id);
  return write_and_sync(store, [&] {
    // The deletion is queued in the same write that removes the row, because afterwards no row is
    // left to tell sync what was deleted.
    store.queue_pending_deletions({{"comprobantes", key}});
    store.tables()["comprobantes"].remove(key);
  });
}

}  // namespace

// The save lock is held until the return, so it also covers the wait for ARCA, when the store's
// mutex is free. The permission depends on `tipo`, not only on the action.
ActionResult guardar_comprobante(AppStore& store, const object& arguments) {
  const std::optional<SaveLock> lock = store.take_save_lock(SaveKind::comprobante);
  if (!lock) return refused(AppStore::kBusy);
  if (auto refusal =
          access::refusal_for("guardarComprobante", store.user(), text_argument(arguments, "tipo")))
    return ActionResult::failure(*refusal);
  return save(store, arguments);
}

// Uses the same save kind as saving.
ActionResult borrar_comprobante(AppStore& store, std::string_view id) {
  return guarded(store, SaveKind::comprobante, "borrarComprobante",
                 [&] { return remove(store, id); });
}

ActionResult guardar_numeracion(AppStore& store, const object& values) {
  if (auto refusal = store.refusal("guardarNumeracion")) return ActionResult::failure(*refusal);
  object given;
  // Other names in `values` are dropped before the numbering is normalised.
  for (const char* tipo : {"A", "B", "NCA", "NCB"})
    if (const auto* value = values.if_contains(tipo)) given[tipo] = *value;
  object numbering = domain::normalised_numbering(given);
  numbering["key"] = "numeracion";
  ActionResult written = store.write([&] { store.tables()["meta"].put(numbering); });
  if (!written.ok) return written;
  // `key` only names the document in the `meta` table, so the answer goes out without it.
  numbering.erase("key");
  return ActionResult::success({{"numeracion", numbering}});
}

}  // namespace quelvo::shell
