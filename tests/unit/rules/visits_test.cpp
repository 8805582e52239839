/*
 * Checks the record of visits and calls: check_visit refuses incomplete input, visit_entry tidies
 * the accepted values into an entry, and visits_with puts an entry at the front of the stored list
 * and keeps that list within its limit.
 */
#include "domain/orders/visits.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// A name needs two characters after trimming, so " J " fails. A customer id makes the name
// unnecessary. When both customer and kind are wrong, the customer is reported first.
TEST(Visits, ACustomerOrANameAndAKnownKind) {
  EXPECT_EQ(check_visit("", " J ", "visita"), "Elija un cliente o escriba el nombre.");
  EXPECT_EQ(check_visit("", "Jo", "visita"), "");
  EXPECT_EQ(check_visit("c1", "", "llamado"), "");
  EXPECT_EQ(check_visit("c1", "", "mail"), "Elija visita, llamado o nota.");
  EXPECT_EQ(check_visit("", "", "mail"), "Elija un cliente o escriba el nombre.");
}

// Trimming comes before cutting: the other way round, the two leading spaces would use up two of
// the 400 places. The next date is cut to its first ten characters.
TEST(Visits, EntryIsTrimmedAndCut) {
  const std::string notes = "  " + std::string(500, 'n') + "  ";
  const boost::json::object entry = visit_entry({.id = "g1",
                                                 .fecha = "2025-03-10",
                                                 .tipo = "nota",
                                                 .cliente_id = {},
                                                 .cliente_nombre = "  " + std::string(90, 'a'),
                                                 .notas = notes,
                                                 .proximo = "2025-03-170",
                                                 .vendedor_id = "u1",
                                                 .vendedor_nombre = "Lucía",
                                                 .creado = "2025-03-10T12:00:00.000Z"});
  EXPECT_EQ(entry.at("cliente_nombre").as_string(), std::string(80, 'a'));
  EXPECT_EQ(entry.at("notas").as_string(), std::string(400, 'n'));
  EXPECT_EQ(entry.at("proximo").as_string(), "2025-03-17");
  EXPECT_EQ(entry.at("cliente_id").as_string(), "");
}

TEST(Visits, TheFourHundredAndFirstDropsTheOldest) {
  std::string stored = R"({"key":"gestiones","lista":[)";
  // Counts down because the list is kept newest first, which puts g1, the oldest, at the end where
  // it is dropped.
  for (int i = 400; i >= 1; --i)
    stored += R"({"id":"g)" + std::to_string(i) + R"("})" + (i > 1 ? "," : "");
  stored += "]}";
  const store::Row document = testing::row(stored);
  const boost::json::array lista =
      visits_with({{"id", "g401"}}, document[store::FieldKey("lista")]);
  ASSERT_EQ(lista.size(), kVisitsLimit);
  EXPECT_EQ(lista.front().at("id").as_string(), "g401");
  EXPECT_EQ(lista.back().at("id").as_string(), "g2");
  // A missing list is treated as an empty one.
  EXPECT_EQ(visits_with({{"id", "g1"}}, store::Value()).size(), 1u);
}

}  // namespace
}  // namespace quelvo::domain
