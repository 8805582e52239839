/*
 * Checks the text that confirms an order to a customer and the link that opens a chat with it.
 * Amounts go in as integer cents, so 198000 prints as $ 1.980,00. The link is built from the
 * international digits of the phone and the percent-encoded text.
 */
#include <gtest/gtest.h>

#include "domain/orders/order_message.h"

namespace quelvo::domain {
namespace {

TEST(OrderTakingMessage, ConfirmsTheLinesTheTotalAndTheDayGreetingByTheFirstName) {
  EXPECT_EQ(confirmation_message("Juan Pérez", {{"Pan", 2}, {"Queso", 1.5}}, 198000, "2025-03-10"),
            "Hola Juan. Le confirmo el pedido:\n"
            "\n"
            "• Pan x2\n"
            "• Queso x1.5\n"
            "\n"
            "Total: $ 1.980,00\n"
            "Entrega: 2025-03-10");
}

TEST(OrderTakingMessage, WithoutANameOrADayTheMessageStaysPlain) {
  EXPECT_EQ(confirmation_message("", {{"Pan", 1}}, 35000, ""),
            "Hola. Le confirmo el pedido:\n\n• Pan x1\n\nTotal: $ 350,00\nEntrega: a coordinar");
}

TEST(OrderTakingMessage, TheMessagingNumberIsTheInternationalOne) {
  // The digits are kept, a leading 0 is dropped and 549 goes in front: 341 555-1234 becomes
  // 5493415551234. A leading 00 is dropped too, which leaves the country code. Text with no
  // digits, or with zeros alone, gives an empty number.
  const struct {
    const char* typed;
    const char* number;
  } cases[] = {
      {"011 15-4444-5555", "549111544445555"},
      {"+54 9 11 4444 5555", "5491144445555"},
      {"0054 11 4444 5555", "541144445555"},  // already 54: no 9 is added
      {"341 555-1234", "5493415551234"},
      {"", ""},
      {"sin teléfono", ""},
      {"00", ""},
      {"0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(messaging_phone(c.typed), c.number) << c.typed;
}

TEST(OrderTakingMessage, TheLinkCarriesTheNumberAndTheEncodedMessage) {
  EXPECT_EQ(
      messaging_link("011 4444-5555", "Hola Ana. Total: $ 1,00\n• Pan x2"),
      "https://wa.me/5491144445555?text=Hola%20Ana.%20Total%3A%20%24%201%2C00%0A%E2%80%A2%20Pan%"
      "20x2");
  EXPECT_EQ(messaging_link("   ", "Hola"), "") << "no number, no link";
}

}  // namespace
}  // namespace quelvo::domain
