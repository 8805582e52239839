/*
 * Builds a map search link from a customer record. map_link tries the coordinates first and falls
 * back to the written address, so bad coordinates never block a link that the address can still
 * give. Only the address goes through percent_encode, since it is free text.
 */
#include "domain/map_link.h"

#include <cmath>
#include <optional>

#include "domain/decimal.h"
#include "domain/fields.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<std::string> position_query(const boost::json::object& place) {
  const auto latitude = number_field(place, "latitud");
  const auto longitude = number_field(place, "longitud");
  if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude))
    return std::nullopt;
  if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
  if (*latitude == 0 && *longitude == 0) return std::nullopt;
  return shortest_text(*latitude) + "," + shortest_text(*longitude);
}

std::string address_query(const boost::json::object& place) {
  std::string address;
  for (const char* key : {"domicilio", "localidad"}) {
    const std::string_view part = trim(text_field(place, key));
    // Skipping blank parts keeps the separator from standing alone: with only a town the query is
    // just the town, while "Mitre 10" and "Azul" give "Mitre 10, Azul", encoded as
    // "Mitre%2010%2C%20Azul".
    if (part.empty()) continue;
    if (!address.empty()) address += ", ";
    address += part;
  }
  return percent_encode(address);
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) {
    // The shift and mask below need an unsigned byte, as a negative char would index outside kHex.
    // The two UTF-8 bytes of "ñ", C3 and B1, become "%C3%B1".
    const auto c = static_cast<unsigned char>(byte);
    if (is_unreserved(c)) {
      out += byte;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string map_link(const boost::json::object& place) {
  auto query = position_query(place);
  if (!query) query = address_query(place);
  if (query->empty()) return "";
  return std::string(kMapSearchAddress) + *query;
}

}  // namespace quelvo::domain
