/*
 * Checks how a product in JSON becomes one line of text with its name, price and stock, and which
 * part gives way when a field is absent or unusable.
 */
#include "domain/catalog_labels.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace quelvo::domain {
namespace {

// The price is in cents, so 450000 reads $ 4.500,00; 99.5 rounds to 100 cents, and a missing price
// reads as zero. Stock must be a whole JSON number of zero or more: 3.0 counts as 3, while 2.5,
// -1, text and null drop that part.
TEST(ProductLabel, NamesPriceAndCountableStock) {
  const struct {
    const char* product;
    const char* label;
  } cases[] = {
      {R"({"nombre":" Queso cremoso ","precio":450000,"stock":12})",
       "Queso cremoso · $ 4.500,00 · quedan 12"},
      {R"({"nombre":"Yerba","precio":150,"stock":0})", "Yerba · $ 1,50 · quedan 0"},
      {R"({"nombre":"Yerba","precio":150,"stock":3.0})", "Yerba · $ 1,50 · quedan 3"},
      {R"({"nombre":"Yerba","precio":150,"stock":2.5})", "Yerba · $ 1,50"},
      {R"({"nombre":"Yerba","precio":150,"stock":-1})", "Yerba · $ 1,50"},
      {R"({"nombre":"Yerba","precio":150,"stock":"4"})", "Yerba · $ 1,50"},
      {R"({"nombre":"Yerba","precio":150,"stock":null})", "Yerba · $ 1,50"},
      {R"({"nombre":"Yerba","precio":99.5})", "Yerba · $ 1,00"},
      {R"({"nombre":"   ","precio":100})", "Producto · $ 1,00"},
      {R"({})", "Producto · $ 0,00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(product_label(boost::json::parse(c.product).as_object()), c.label) << c.product;
}

}  // namespace
}  // namespace quelvo::domain
