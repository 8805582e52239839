#pragma once
// The voucher as a PDF file of A4 pages: invoices and credit notes in the fiscal layout (with
// ARCA's QR code once authorised), budgets and delivery notes in the simple one.
#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace quelvo::invoicing {

struct PrintedDelivery {
  std::string fecha;
  std::string descripcion;
};

// `comprobante` as stored, `issuer` the public fiscal summary (possibly empty).
std::string voucher_pdf(const boost::json::object& comprobante, const boost::json::object& issuer,
                        const std::optional<PrintedDelivery>& entrega);

// "Factura-A-0003-00000010.pdf", "Presupuesto-000007.pdf".
std::string voucher_file_name(const boost::json::object& comprobante);

}  // namespace quelvo::invoicing
