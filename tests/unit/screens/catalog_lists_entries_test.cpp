// The list editor's rules on their own: reading whole numbers, building a new entry with the first
// refusal, changing a count in the list and the line under each name.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <map>

#include "screens/catalog/catalog_entry.h"
#include "screens/catalog/whole_number.h"

namespace quelvo::screens {
namespace {

namespace json = boost::json;

// A reading has three outcomes, and the table covers each: a number, no number but still valid,
// and refused. Blank text counts as valid without a number, so a caller can tell an empty box from
// a bad one. The upper limit applies to the value and not to the length typed: "0001000" has seven
// characters and reads as 1000, while "1000000" also has seven and is refused. Signs, separators
// and exponents are refused even where the value would be whole.
TEST(CatalogListsWholeNumber, DigitsUpTo999999AreNumbersAndEmptyIsNoValue) {
  const struct {
    std::string_view typed;
    bool valid;
    std::optional<int> number;
  } cases[] = {
      {"", true, std::nullopt}, {"   ", true, std::nullopt},
      {"0", true, 0},           {" 12 ", true, 12},
      {"007", true, 7},         {"999999", true, 999999},
      {"0001000", true, 1000},  {"1000000", false, {}},
      {"12,5", false, {}},      {"12.5", false, {}},
      {"-3", false, {}},        {"+3", false, {}},
      {"1e3", false, {}},       {"1 000", false, {}},
      {"doce", false, {}},      {"\xef\xbc\x91", false, {}},  // a full-width one is not a digit
  };
  for (const auto& c : cases) {
    WholeNumberReading reading = read_whole_number(c.typed);
    EXPECT_EQ(reading.valid, c.valid) << c.typed;
    // The number is compared only for accepted texts, so what a refused reading holds in that
    // field is left open here.
    if (c.valid) {
      EXPECT_EQ(reading.number, c.number) << c.typed;
    }
  }
}

// Folds both outcomes of new_entry into one string, the serialized entry or the refusal text, so
// one table can list accepted and refused forms side by side. The id is fixed to "n1" to keep the
// expected JSON constant.
std::string added(std::string_view route, std::map<std::string, std::string, std::less<>> typed) {
  NewEntry entry = new_entry(
      catalog_list_for(route),
      [&](std::string_view key) {
        // A key that was not typed is answered with an empty string, so a row that leaves a field
        // out behaves like a form that sends it empty. The map's transparent comparator lets find
        // take the string_view directly.
        auto found = typed.find(key);
        return found == typed.end() ? std::string() : found->second;
      },
      "n1");
  return entry.entry ? json::serialize(*entry.entry) : entry.error;
}

// A row may break several rules at once, and just the first in field order is reported: a blank
// nombre with precio "0" and stock "-3" still answers "Falta producto.". Accepted prices are
// stored in cents with the point read as a thousands mark, so "1.500" becomes 150000 and "$
// 4.500,50" becomes 450050. Texts are trimmed. An empty telefono is stored as "", while an empty
// stock or comision leaves its key out.
TEST(CatalogListsNewEntry, TheFirstRefusalInFieldOrderAnswers) {
  const struct {
    std::string_view route;
    std::map<std::string, std::string, std::less<>> typed;
    std::string_view result;
  } cases[] = {
      {"/precios", {{"precio", "100"}}, "Falta producto."},
      {"/precios", {{"nombre", "  "}, {"precio", "0"}, {"stock", "-3"}}, "Falta producto."},
      {"/precios", {{"nombre", "Queso"}}, "Falta precio."},
      {"/precios", {{"nombre", "Queso"}, {"precio", "0"}}, "El precio tiene que ser mayor a cero."},
      {"/precios",
       {{"nombre", "Queso"}, {"precio", "-5"}},
       "El precio tiene que ser mayor a cero."},
      {"/precios",
       {{"nombre", "Queso"}, {"precio", "mil"}},
       "El precio tiene que ser mayor a cero."},
      {"/precios",
       {{"nombre", "Queso"}, {"precio", "1.500"}, {"stock", "12,5"}},
       "La cantidad tiene que ser un número entero, desde cero."},
      {"/precios",
       {{"nombre", "Queso"}, {"precio", "1.500"}, {"stock", "-3"}},
       "La cantidad tiene que ser un número entero, desde cero."},
      {"/precios",
       {{"nombre", "Queso"}, {"precio", "1.500"}},
       R"({"id":"n1","nombre":"Queso","precio":150000})"},
      {"/precios",
       {{"nombre", "  Queso  "}, {"precio", "$ 4.500,50"}, {"stock", " 0 "}},
       R"({"id":"n1","nombre":"Queso","precio":450050,"stock":0})"},
      {"/vendedores", {{"telefono", "11"}}, "Falta nombre."},
      {"/vendedores",
       {{"nombre", "Luis"}, {"comision", "5,5"}},
       "La cantidad tiene que ser un número entero, desde cero."},
      {"/vendedores",
       {{"nombre", "Luis"}, {"telefono", "  "}, {"comision", "5"}},
       R"({"id":"n1","nombre":"Luis","telefono":"","comision":5})"},
      {"/vendedores", {{"nombre", "Luis"}}, R"({"id":"n1","nombre":"Luis","telefono":""})"},
      {"/proveedores", {{"rubro", "Lácteos"}}, "Falta nombre."},
      {"/proveedores",
       {{"nombre", "La Serenísima"}, {"rubro", " Lácteos "}},
       R"({"id":"n1","nombre":"La Serenísima","telefono":"","rubro":"Lácteos"})"},
  };
  // The comparison is on serialized text, so it also fixes the order of the keys and shows that no
  // other key was added.
  for (const auto& c : cases) EXPECT_EQ(added(c.route, c.typed), c.result) << c.route;
}

// An entry is addressed by its id or, when it has none, by "#" and its position counted from zero,
// so "#1" is the second entry. Clearing a count removes the key, which makes "no count" and a
// count of zero different states: "#1" with "" changes nothing, but "#1" with "0" adds "stock":0.
// Refused text and unknown keys also give no result.
TEST(CatalogListsChange, OnlyAWholeNumberThatDiffersIsSaved) {
  const json::array stored =
      json::parse(R"([{"id":"a","nombre":"Queso","stock":10},{"nombre":"Pan","precio":100}])")
          .as_array();
  const struct {
    std::string_view key;
    std::string_view typed;
    std::optional<std::string_view> result;  // nothing: nothing to save
  } cases[] = {
      {"a", "10", std::nullopt},
      {"a", " 10 ", std::nullopt},
      {"a", "12,5", std::nullopt},
      {"a", "-3", std::nullopt},
      {"a", "12", R"([{"id":"a","nombre":"Queso","stock":12},{"nombre":"Pan","precio":100}])"},
      {"a", "", R"([{"id":"a","nombre":"Queso"},{"nombre":"Pan","precio":100}])"},
      {"#1", "", std::nullopt},  // not tracked and left empty
      {"#1", "0",
       R"([{"id":"a","nombre":"Queso","stock":10},{"nombre":"Pan","precio":100,"stock":0}])"},
      {"zz", "4", std::nullopt},
  };
  for (const auto& c : cases) {
    auto changed = with_field_changed(stored, c.key, "stock", c.typed);
    // This has to be an assertion that stops the test: once both sides agree on having a value,
    // c.result can be dereferenced below whenever changed holds one.
    ASSERT_EQ(changed.has_value(), c.result.has_value()) << c.key << " " << c.typed;
    if (changed) {
      EXPECT_EQ(json::serialize(*changed), *c.result) << c.typed;
    }
  }
}

// The stored array is constant and both removals start from it, so "#2" still means the third
// entry even though "b" was removed in the line before. A key that matches nothing gives an empty
// optional, not an unchanged copy.
TEST(CatalogListsChange, RemovingTakesOutOnlyThatEntry) {
  const json::array stored =
      json::parse(R"([{"id":"a"},{"id":"b"},{"nombre":"sin id"}])").as_array();
  EXPECT_EQ(json::serialize(*without_entry(stored, "b")), R"([{"id":"a"},{"nombre":"sin id"}])");
  EXPECT_EQ(json::serialize(*without_entry(stored, "#2")), R"([{"id":"a"},{"id":"b"}])");
  EXPECT_FALSE(without_entry(stored, "c"));
}

// Zero is a value and not an empty field, so a comision of 0 appears as "0 %" while an empty
// telefono disappears together with its separator. The stock of 3 is missing from the product's
// line because it is edited in the list, and the price goes from 150000 cents to "$ 1.500,00".
TEST(CatalogListsSummary, FieldsNotEditedInTheListAndNotEmpty) {
  const struct {
    std::string_view route;
    std::string_view entry;
    std::string_view summary;
  } cases[] = {
      {"/vendedores", R"({"nombre":"Luis","telefono":"","comision":5})", "5 %"},
      {"/vendedores", R"({"nombre":"Luis","telefono":"11 4444-5555","comision":0})",
       "11 4444-5555 · 0 %"},
      {"/vendedores", R"({"nombre":"Luis","telefono":""})", ""},
      {"/precios", R"({"nombre":"Queso","precio":150000,"stock":3})", "$ 1.500,00"},
      {"/proveedores", R"({"nombre":"La Serenísima","telefono":"","rubro":"Lácteos"})", "Lácteos"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(entry_summary(catalog_list_for(c.route), json::parse(c.entry).as_object()), c.summary)
        << c.entry;
}

}  // namespace
}  // namespace quelvo::screens
