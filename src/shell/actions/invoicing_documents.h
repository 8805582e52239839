#pragma once
// The local documents of invoicing as the store reads them: the public fiscal summary, the sealed
// secret data and ticket, and the numbering.
#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

#include "invoicing/arca_ticket.h"
#include "invoicing/fiscal_data.h"
#include "shell/store/app_store.h"

namespace quelvo::shell {

// `fiscal_publico`, empty when nothing was saved.
boost::json::object fiscal_publico(const AppStore& store);
// `fiscal_secreto` opened; plain stored data are read too.
invoicing::FiscalSecret fiscal_secreto(AppStore& store);
std::optional<invoicing::ArcaTicket> arca_ticket(AppStore& store);
// The normalised `numeracion`.
boost::json::object numeracion(const AppStore& store);
// The summary's point of sale, else the built-in one.
std::int64_t issuer_point_of_sale(const AppStore& store);

// Writes a secret document sealed. Call inside a transaction.
void put_secret(AppStore& store, std::string_view key, const boost::json::object& plain);

}  // namespace quelvo::shell
