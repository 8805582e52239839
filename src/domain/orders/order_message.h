#pragma once
// The message that confirms an order to its customer, and the click-to-chat link that opens it in
// the customer's messaging application with the text already written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/row.h"

namespace quelvo::domain {

// The public click-to-chat address; the number and the `text` query follow it.
inline constexpr std::string_view kMessagingAddress = "https://wa.me/";

struct MessageLine {
  std::string detalle;
  double cantidad = 0;
};

// "Hola Juan. Le confirmo el pedido:", an empty line, "• Pan x2" per line, an empty line,
// "Total: $ 1.980,00" and "Entrega: 2025-03-10" (or "Entrega: a coordinar" without a day). Only the
// first word of the customer's name greets; a customer without a name gets a plain "Hola".
std::string confirmation_message(std::string_view nombre, const std::vector<MessageLine>& lineas,
                                 std::int64_t total, std::string_view fecha);
// The same from an order's stored `lineas`.
std::vector<MessageLine> message_lines(store::Value lineas);

// The international number a typed phone reaches: its digits, without a leading "00" and then one
// leading "0", with "549" in front unless it already starts with "54". Empty when no digit is left.
std::string messaging_phone(std::string_view telefono);

// The click-to-chat link for the phone with the message; empty when the phone gives no number.
std::string messaging_link(std::string_view telefono, std::string_view message);

// A quantity as it reads in messages and lists: "2", "1.5", "0.125".
std::string quantity_text(double cantidad);

}  // namespace quelvo::domain
