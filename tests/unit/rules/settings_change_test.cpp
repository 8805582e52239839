/*
 * Checks how a change to the four accounts' names and percentages is accepted, turned into the
 * stored settings row and prepared for sending. check_settings_change returns an error text and
 * the tidied names, changed_settings builds the row from those names and the stored purposes, and
 * pending_config is built from that row.
 */
#include "domain/money/settings_change.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

namespace quelvo::domain {
namespace {

using Names = std::array<std::string_view, kAccountCount>;

TEST(SettingsChange, PercentagesFirstThenNames) {
  // One character over the limit; the next test shows that forty are accepted.
  static const std::string too_long(41, 'x');
  // 33.333, 33.333 and 33.334 add up to 100 and are still refused, as are 150 and -50. A correct
  // sum is therefore not enough: a third decimal or a negative share also fails, with the same
  // message.
  const struct {
    Names nombres;
    std::array<double, kAccountCount> porcentajes;
    std::string_view message;
  } cases[] = {
      {{"A", "B", "C", "D"}, {33.33, 33.33, 33.34, 0}, ""},
      {{"A", "B", "C", "D"}, {25, 25, 25, 24.99}, "Los porcentajes tienen que sumar 100%."},
      {{"A", "B", "C", "D"}, {33.333, 33.333, 33.334, 0}, "Los porcentajes tienen que sumar 100%."},
      {{"A", "B", "C", "D"}, {150, -50, 0, 0}, "Los porcentajes tienen que sumar 100%."},
      {{too_long, "", "", ""}, {25, 25, 25, 25}, "El nombre de una cuenta es demasiado largo."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_settings_change(c.nombres, c.porcentajes).error, c.message);
}

TEST(SettingsChange, NamesAreTrimmedAndBlankOnesTakeTheirDefault) {
  // Forty accented letters are forty characters, though eighty bytes.
  const std::string forty_accented = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "é";
    return text;
  }();
  const SettingsChange change =
      check_settings_change({"  Caja  ", "", " ", forty_accented}, {25, 25, 25, 25});
  EXPECT_EQ(change.error, "");
  EXPECT_EQ(change.nombres,
            (std::array<std::string, 4>{"Caja", "Gastos", "Reparto", forty_accented}));
}

// The unknown purpose "viaticos" comes back as "gastos", the default of account 2. Serialized text
// is compared, so the order of the fields counts too, and whole percentages must be held as
// integers: a double of 40 would be written 4E1.
TEST(SettingsChange, RowKeepsPurposesAndIsMarkedForTheServerOnlyWithOne) {
  boost::json::object stored = default_settings();
  stored["proposito_2"] = "viaticos";
  const std::array<std::string, 4> nombres = {"Caja", "Gastos", "Reparto", "Ganancia"};
  const boost::json::object row =
      changed_settings(stored, nombres, {40, 30, 20.5, 9.5}, "2025-03-10T12:00:00.000Z", true);
  EXPECT_EQ(boost::json::serialize(row),
            R"({"id":1,"nombre_1":"Caja","nombre_2":"Gastos","nombre_3":"Reparto",)"
            R"("nombre_4":"Ganancia","porcentaje_1":40,"porcentaje_2":30,"porcentaje_3":2.05E1,)"
            R"("porcentaje_4":9.5E0,"proposito_1":"mercaderia","proposito_2":"gastos",)"
            R"("proposito_3":"reparto","proposito_4":"ganancia",)"
            R"("updated_at":"2025-03-10T12:00:00.000Z","origen":"local","sync_state":"update"})");
  EXPECT_EQ(changed_settings(stored, nombres, {25, 25, 25, 25}, "x", false).at("sync_state"),
            "synced");
  EXPECT_EQ(boost::json::serialize(pending_config(row)),
            R"({"key":"pending_config","pin":"","nombres":["Caja","Gastos","Reparto","Ganancia"],)"
            R"("porcentajes":[40,30,2.05E1,9.5E0],)"
            R"("propositos":["mercaderia","gastos","reparto","ganancia"]})");
}

}  // namespace
}  // namespace quelvo::domain
