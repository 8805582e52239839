#pragma once
// ARCA's access ticket, reused across invoices while it has more than ten minutes left.
#include <boost/json/object.hpp>
#include <chrono>
#include <optional>
#include <string>

namespace quelvo::invoicing {

struct ArcaTicket {
  std::string token;
  std::string sign;
  std::string expira;  // as WSAA wrote it, e.g. 2026-01-02T10:00:00.000-03:00
  std::string ambiente;
};

std::optional<ArcaTicket> ticket_of(const boost::json::object& stored);
boost::json::object ticket_json(const ArcaTicket& ticket);

// Of this environment, with a token, and expiring more than 600,000 ms after now.
bool reusable(const ArcaTicket& ticket, std::string_view ambiente,
              std::chrono::system_clock::time_point now);

// An ISO 8601 moment with its offset, as ms since 1970; nothing when it does not read.
std::optional<std::int64_t> moment_ms(std::string_view text);

}  // namespace quelvo::invoicing
