/*
 * Converts ARCA's access ticket between its stored JSON record and a struct, and decides whether
 * it can still serve. A missing or non-string field reads as an empty text, so a damaged record
 * still becomes a ticket; reusable then turns it down for its environment, its empty token or an
 * expiry moment_ms cannot read.
 */
#include "invoicing/arca_ticket.h"

#include <cstdio>
#include <ctime>

namespace quelvo::invoicing {
namespace {

std::string text_of(const boost::json::object& stored, std::string_view key) {
  const auto* value = stored.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

}  // namespace

std::optional<ArcaTicket> ticket_of(const boost::json::object& stored) {
  // An empty object stands for no ticket at all, unlike a record with fields missing.
  if (stored.empty()) return std::nullopt;
  return ArcaTicket{text_of(stored, "token"), text_of(stored, "sign"), text_of(stored, "expira"),
                    text_of(stored, "ambiente")};
}

boost::json::object ticket_json(const ArcaTicket& ticket) {
  return {{"key", "arca_ticket"},
          {"token", ticket.token},
          {"sign", ticket.sign},
          {"expira", ticket.expira},
          {"ambiente", ticket.ambiente}};
}

std::optional<std::int64_t> moment_ms(std::string_view text) {
  int year, month, day, hour, minute, second, consumed = 0;
  const std::string owned(text);
  // %n stores how many characters were read and does not count among the 6 conversions; the
  // fraction and offset are parsed from there.
  if (std::sscanf(owned.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &consumed) != 6)
    return std::nullopt;
  std::string_view rest = std::string_view(owned).substr(consumed);
  std::int64_t millis = 0;
  if (!rest.empty() && rest[0] == '.') {
    std::size_t digits = 1;
    // Tenths weigh 100 ms, so .5 gives 500; after three digits the scale is 0 and further ones are
    // skipped without effect.
    int scale = 100;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
      millis += (rest[digits] - '0') * scale;
      scale /= 10;
    }
    rest.remove_prefix(digits);
  }
  // A text ending in Z or without an offset counts as UTC.
  std::int64_t offset_minutes = 0;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    int hours = 0, minutes = 0;
    if (std::sscanf(std::string(rest.substr(1)).c_str(), "%2d:%2d", &hours, &minutes) != 2)
      return std::nullopt;
    offset_minutes = (rest[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  } else if (rest != "Z" && !rest.empty()) {
    return std::nullopt;
  }
  struct tm parts {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // timegm ignores the computer's time zone. Local time is UTC plus the offset, hence the
  // subtraction: 10:00 at -03:00 gives -180 minutes and so 13:00 UTC.
  const std::int64_t utc_seconds = timegm(&parts) - offset_minutes * 60;
  return utc_seconds * 1000 + millis;
}

bool reusable(const ArcaTicket& ticket, std::string_view ambiente,
              std::chrono::system_clock::time_point now) {
  if (ticket.ambiente != ambiente || ticket.token.empty()) return false;
  const std::optional<std::int64_t> expires = moment_ms(ticket.expira);
  const std::int64_t now_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return expires && *expires - now_ms > 600000;
}

}  // namespace quelvo::invoicing
