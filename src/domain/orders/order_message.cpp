/*
 * Turns an order into a confirmation text and a link that carries it. message_lines reads the
 * stored lines, confirmation_message writes them out, and messaging_link joins the cleaned phone
 * number to the encoded text.
 */
#include "domain/orders/order_message.h"

#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

std::string_view first_word(std::string_view nombre) {
  const std::string_view trimmed = trim(nombre);
  // Without a space find gives npos, and substr then returns the whole name.
  return trimmed.substr(0, trimmed.find(' '));
}

std::string_view without_prefix(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

}  // namespace

std::string quantity_text(double cantidad) {
  std::string text;
  // Written as a JSON number, so the decimal sign is a point, unlike the comma of format_number.
  store::append_json_number(text, cantidad);
  return text;
}

std::string confirmation_message(std::string_view nombre, const std::vector<MessageLine>& lineas,
                                 std::int64_t total, std::string_view fecha) {
  std::string message = "Hola";
  if (const std::string_view greeted = first_word(nombre); !greeted.empty())
    message += " " + std::string(greeted);
  message += ". Le confirmo el pedido:\n";
  for (const MessageLine& linea : lineas)
    message += "\n• " + linea.detalle + " x" + quantity_text(linea.cantidad);
  message += "\n\nTotal: " + format_money(total);
  message += "\nEntrega: " + (fecha.empty() ? std::string("a coordinar") : std::string(fecha));
  return message;
}

std::vector<MessageLine> message_lines(store::Value lineas) {
  std::vector<MessageLine> lines;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const store::Value linea = lineas.at(i);
    // A line without a readable quantity is still listed, as "x0".
    lines.push_back(
        {std::string(linea[key::detalle].str()), number_of(linea[key::cantidad]).value_or(0)});
  }
  return lines;
}

std::string messaging_phone(std::string_view telefono) {
  std::string digits;
  for (const char c : telefono)
    if (c >= '0' && c <= '9') digits += c;
  // The inner call must take "00" off first: "0054" becomes "54", whereas removing a single "0"
  // first would leave "054". A local "011" becomes "11" and then "54911". The view points into
  // `digits`, so it is copied before returning.
  std::string_view number = without_prefix(without_prefix(digits, "00"), "0");
  if (number.empty()) return "";
  return number.starts_with("54") ? std::string(number) : "549" + std::string(number);
}

std::string messaging_link(std::string_view telefono, std::string_view message) {
  const std::string number = messaging_phone(telefono);
  if (number.empty()) return "";
  // Encoding keeps the spaces, line breaks and any "&" of the message inside the one query value.
  return std::string(kMessagingAddress) + number + "?text=" + percent_encode(message);
}

}  // namespace quelvo::domain
