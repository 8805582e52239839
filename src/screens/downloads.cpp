// Which file each download address gives.
#include "shell/downloads.h"

#include "access/roles.h"
#include "domain/days.h"
#include "domain/record_keys.h"
#include "invoicing/pdf/voucher_pdf.h"
#include "invoicing/vat_book.h"
#include "shell/actions/invoicing_documents.h"

namespace quelvo::shell {
namespace {

namespace key = domain::key;

// A route that needs no permission is open to whoever is signed in; the others also need the
// user's role and areas to grant it.
bool may_open(const AppStore& store, std::string_view route) {
  if (!store.signed_in()) return false;
  const auto needed = access::route_permission(route);
  return !needed || access::has_permission(store.user().rol, *needed, store.user().areas);
}

// An absent parameter and an empty one look the same to the callers.
std::string parameter(const DownloadParameters& parameters, std::string_view name) {
  const auto found = parameters.find(name);
  return found == parameters.end() ? std::string() : found->second;
}

// The permission of the voucher's own page decides, and it is checked before the lookup. A user
// without it gets the same empty result as for an unknown id.
std::optional<DownloadFile> voucher_file(AppStore& store, const std::string& id) {
  if (!may_open(store, "/facturas/" + id)) return std::nullopt;
  const store::Row* row = store.tables()["comprobantes"].get(id);
  if (row == nullptr) return std::nullopt;
  const boost::json::object comprobante = row->to_object();
  std::optional<invoicing::PrintedDelivery> entrega;
  // The delivery is optional: when the voucher's `entrega_id` finds no row, the PDF is still made,
  // with `entrega` left empty.
  if (const store::Row* found =
          store.tables()["entregas"].get((*row)[store::FieldKey{"entrega_id"}].str()))
    entrega = invoicing::PrintedDelivery{std::string((*found)[key::fecha].str()),
                                         std::string((*found)[key::descripcion].str())};
  return DownloadFile{invoicing::voucher_file_name(comprobante), "application/pdf",
                      invoicing::voucher_pdf(comprobante, fiscal_publico(store), entrega)};
}

std::optional<DownloadFile> vat_book_file(AppStore& store, const DownloadParameters& parameters) {
  if (!may_open(store, "/impuestos")) return std::nullopt;
  const std::string from = parameter(parameters, "desde");
  const std::string to = parameter(parameters, "hasta");
  // The month is worked out once from `desde` and today's date, then used both for the file name
  // and for building the zip, so the two agree. The vouchers themselves are selected with `desde`
  // and `hasta`.
  const std::string month = invoicing::book_month(from, domain::today(store.now()));
  const invoicing::VatBook book =
      invoicing::vat_book(store.tables()["comprobantes"], from, to, issuer_point_of_sale(store));
  return DownloadFile{"LIBRO_IVA_DIGITAL_VENTAS_" + month + ".zip", "application/zip",
                      invoicing::vat_book_zip(book, month)};
}

}  // namespace

// `que` selects the document. An unknown or missing value gives no file, as does a refused
// permission.
std::optional<DownloadFile> download_for(AppStore& store, const DownloadParameters& parameters) {
  const std::string what = parameter(parameters, "que");
  if (what == "comprobante") return voucher_file(store, parameter(parameters, "id"));
  if (what == "libro-iva") return vat_book_file(store, parameters);
  return std::nullopt;
}

}  // namespace quelvo::shell
