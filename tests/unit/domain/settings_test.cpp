/*
 * Checks the settings row, a JSON object giving each numbered account a name, a percentage and a
 * purpose. Readers such as purpose_of_account and account_name tolerate damaged fields by falling
 * back to a value for that position, without changing the row. normalise_settings returns a
 * repaired copy instead. Percentages are read first and then summed in whole hundredths, so that
 * the test for 100 does not depend on binary fractions.
 */
#include "domain/settings.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace quelvo::domain {
namespace {

// Starts from the row every installation begins with; each test damages or changes only what it
// is about.
class SettingsTest : public ::testing::Test {
 protected:
  // A new fixture object is built for each test, so changes made in one do not reach the next.
  boost::json::object settings = default_settings();
};

// Compared as text because comparing JSON objects ignores the order of their keys.
TEST_F(SettingsTest, DefaultRowHasItsFieldsInOrder) {
  EXPECT_EQ(boost::json::serialize(settings),
            R"({"id":1,"nombre_1":"Mercadería","nombre_2":"Gastos","nombre_3":"Reparto",)"
            R"("nombre_4":"Ganancia","porcentaje_1":25,"porcentaje_2":25,"porcentaje_3":25,)"
            R"("porcentaje_4":25,"proposito_1":"mercaderia","proposito_2":"gastos",)"
            R"("proposito_3":"reparto","proposito_4":"ganancia",)"
            R"("updated_at":"1970-01-01T00:00:00.000Z","origen":"seed","sync_state":"synced"})");
}

TEST(Purposes, DescribeWhatEachAccountIsFor) {
  const Purpose* merchandise = find_purpose("mercaderia");
  // The lines below dereference the pointer, and find_purpose returns null for an unknown key.
  ASSERT_NE(merchandise, nullptr);
  EXPECT_EQ(merchandise->label, "Mercadería");
  EXPECT_EQ(merchandise->description, "Se utiliza únicamente para compras de mercadería.");
  EXPECT_EQ(merchandise->action_label, "Registrar compra");
  EXPECT_EQ(merchandise->outflow, "compra");
  EXPECT_EQ(find_purpose("gastos")->outflow, "pago");
  EXPECT_EQ(find_purpose("reparto")->outflow, "retiro");
  EXPECT_EQ(find_purpose("ganancia")->action_label, "Retirar ganancia");
  // Keys are matched with their case: the label's capital letter finds nothing.
  EXPECT_EQ(find_purpose("Ganancia"), nullptr);
  EXPECT_EQ(default_purpose(3), "reparto");
  // Positions count from 1, and one past the last account has an empty purpose.
  EXPECT_EQ(default_purpose(5), "");
}

// A purpose of the wrong JSON type is treated like an unknown one, and a valid purpose is kept
// even when it is not the default of its position.
TEST_F(SettingsTest, UnknownOrMissingPurposeReadsAsTheDefaultOfItsPosition) {
  settings["proposito_2"] = "viaticos";
  EXPECT_EQ(purpose_of_account(settings, 2), "gastos");
  settings.erase("proposito_2");
  EXPECT_EQ(purpose_of_account(settings, 2), "gastos");
  settings["proposito_2"] = 7;
  EXPECT_EQ(purpose_of_account(settings, 2), "gastos");
  settings["proposito_2"] = "ganancia";
  EXPECT_EQ(purpose_of_account(settings, 2), "ganancia");
}

// Now accounts 1 and 2 both hold gastos and the lower number wins. The result 0 means that no
// account has the purpose, so it must not be used as an account number.
TEST_F(SettingsTest, AccountOfPurposeIsTheFirstAccountHoldingIt) {
  settings["proposito_1"] = "gastos";
  EXPECT_EQ(account_of_purpose(settings, "gastos"), 1);
  EXPECT_EQ(account_of_purpose(settings, "mercaderia"), 0);
  for (int n = 1; n <= kAccountCount; ++n)
    settings["proposito_" + std::to_string(n)] = "mercaderia";
  EXPECT_EQ(account_of_purpose(settings, "ganancia"), 0);
  EXPECT_EQ(account_of_purpose(settings, "mercaderia"), 1);
}

// A blank name and a missing one both read as Cuenta followed by the account's number.
TEST_F(SettingsTest, AccountNameIsTrimmedOrNumbered) {
  settings["nombre_1"] = "  Caja chica ";
  settings["nombre_2"] = "   ";
  settings.erase("nombre_3");
  EXPECT_EQ(account_name(settings, 1), "Caja chica");
  EXPECT_EQ(account_name(settings, 2), "Cuenta 2");
  EXPECT_EQ(account_name(settings, 3), "Cuenta 3");
  EXPECT_EQ(account_name(settings, 4), "Ganancia");
}

// Numeric text counts as a number and null as 0, so the row still adds up: 33.33 + 33.33 + 33.34 +
// 0 = 100.
TEST_F(SettingsTest, PercentagesReadNumbersInAccountOrder) {
  settings["porcentaje_1"] = 33.33;
  settings["porcentaje_2"] = "33.33";
  settings["porcentaje_3"] = 33.34;
  settings["porcentaje_4"] = nullptr;
  const std::array<double, 4> expected = {33.33, 33.33, 33.34, 0};
  EXPECT_EQ(percentages(settings), expected);
  EXPECT_TRUE(sums_to_100(percentages(settings)));
}

// Each share is rounded before adding: 20.004 becomes 2000 hundredths, and 4000 + 3 × 2000 is
// exactly 10000. Only the total is judged, so a negative share can still be part of a sum of 100.
TEST(PercentageSum, AddsInRoundedHundredths) {
  const struct {
    std::array<double, 4> values;
    double sum;
    bool hundred;
  } cases[] = {
      {{25, 25, 25, 25}, 100, true},
      {{33.33, 33.33, 33.34, 0}, 100, true},
      {{33.333, 33.333, 33.334, 0}, 99.99, false},  // 3333 + 3333 + 3333
      {{25, 25, 25, 24.99}, 99.99, false},
      {{40, 20, 20, 20.004}, 100, true},
      {{100, 0, 0, 0.005}, 100.01, false},  // a half hundredth rounds up
      {{50, 50, 10, -10}, 100, true},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(percentage_sum(c.values), c.sum);
    EXPECT_EQ(sums_to_100(c.values), c.hundred);
  }
}

// A name is a placeholder when, once trimmed, it is empty or Cuenta with the account's own number;
// it is then replaced by the label of the account's purpose. Names that people chose stay, even
// beside a repaired purpose, and so do the fields about synchronising.
TEST_F(SettingsTest, NormalisingRepairsPurposesAndPlaceholderNames) {
  settings["proposito_2"] = "viaticos";
  settings["proposito_3"] = "reparto";
  settings["nombre_2"] = "Viáticos";
  settings["nombre_3"] = " Cuenta 3 ";
  settings["nombre_4"] = "Cuenta 1";  // the number of another account is a real name
  settings["nombre_1"] = "";
  settings["sync_state"] = "update";
  const boost::json::object normal = normalise_settings(settings);
  EXPECT_EQ(normal.at("proposito_2"), "gastos");
  EXPECT_EQ(normal.at("nombre_2"), "Viáticos");
  EXPECT_EQ(normal.at("nombre_3"), "Reparto");
  EXPECT_EQ(normal.at("nombre_4"), "Cuenta 1");
  EXPECT_EQ(normal.at("nombre_1"), "Mercadería");
  EXPECT_EQ(normal.at("sync_state"), "update");
  EXPECT_EQ(normal.at("updated_at"), settings.at("updated_at"));
  EXPECT_EQ(settings.at("proposito_2"), "viaticos");  // the input is left alone
}

// The purpose has to be repaired before the name: otro first becomes ganancia, the default of
// position 4, and only then does the label Ganancia exist to be used. Account 1 follows its own
// stored purpose, not its position, so two accounts can end up with the same name.
TEST_F(SettingsTest, NormalisingNamesAPlaceholderAfterItsRepairedPurpose) {
  settings["proposito_4"] = "otro";
  settings["nombre_4"] = "Cuenta 4";
  settings["proposito_1"] = "ganancia";
  settings["nombre_1"] = "";
  const boost::json::object normal = normalise_settings(settings);
  EXPECT_EQ(normal.at("nombre_4"), "Ganancia");
  EXPECT_EQ(normal.at("nombre_1"), "Ganancia");
  EXPECT_EQ(normal.at("proposito_1"), "ganancia");
}

// Normalising must not alter a good row, so it can be applied to one again without effect.
TEST_F(SettingsTest, NormalisingAWellFormedRowChangesNothing) {
  EXPECT_EQ(normalise_settings(settings), settings);
}

}  // namespace
}  // namespace quelvo::domain
