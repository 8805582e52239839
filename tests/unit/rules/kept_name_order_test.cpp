#include "domain/kept_name_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quelvo::domain {
namespace {

std::vector<std::string> keys_in_order(const KeptNameOrder& order) {
  std::vector<std::string> keys;
  order.for_each([&](const store::Row& row) { keys.emplace_back(row.key()); });
  return keys;
}

// The customers come in Spanish order of their names (accents and case do not push a name to the
// end, "ñ" comes after "n"), customers of the same name keep the order they were added in, and
// the order follows new, renamed, removed and reopened rows, undone writes included.
TEST(KeptNameOrder, FollowsTheCustomersInSpanishOrderThroughEveryChange) {
  test::TempFolder folder;
  const auto file = folder.path() / "quelvo.db";
  store::TableStore tables;
  tables.abrir(file);
  KeptNameOrder order(tables, "clientes", "nombre");
  auto clientes = tables["clientes"];
  auto put = [&](const char* id, const char* nombre) {
    clientes.put({{"id", id}, {"nombre", nombre}});
  };
  put("1", "Ñandú");
  put("2", "nora");
  put("3", "Álvarez");
  put("4", "Zapata");
  put("5", "Alvarez");
  put("6", "Nora");
  EXPECT_EQ(keys_in_order(order), (std::vector<std::string>{"5", "3", "2", "6", "1", "4"}));

  put("4", "Bazán");
  clientes.remove("3");
  EXPECT_EQ(keys_in_order(order), (std::vector<std::string>{"5", "4", "2", "6", "1"}));

  EXPECT_THROW(tables.transaction([&] {
    put("7", "Aaron");
    throw store::StoreError("corte");
  }),
               store::StoreError);
  EXPECT_EQ(keys_in_order(order), (std::vector<std::string>{"5", "4", "2", "6", "1"}));

  store::TableStore reopened;
  KeptNameOrder order_while_opening(reopened, "clientes", "nombre");
  reopened.abrir(file);
  EXPECT_EQ(keys_in_order(order_while_opening), keys_in_order(order));
}

}  // namespace
}  // namespace quelvo::domain
