#include "domain/money/kept_balances.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <random>
#include <string>

#include "support/temp_folder.h"

namespace quelvo::domain {
namespace {

AccountBalances summed(store::TableStore& tables) {
  return account_balances(tables["repartos"], tables["movimientos"], tables["compras"]);
}

// The kept balances follow every write, undone ones included, and always equal the balances added
// up over the tables as they are; so do balances kept from before a reopening, or made after it.
// The rows are as odd as stored rows may be: accounts as text or out of range, amounts as text or
// with cents to round, purchases paid, unpaid or marked some other way.
TEST(KeptBalances, EqualTheSummedBalancesAfterWritesAndUndoneTransactions) {
  test::TempFolder folder;
  const auto file = folder.path() / "quelvo.db";
  store::TableStore tables;
  tables.abrir(file);
  KeptBalances kept(tables);
  const char* tables_moved[] = {"repartos", "movimientos", "compras"};
  const char* cuentas[] = {"1", "2", "\"3\"", "4", "5", "null"};
  const char* montos[] = {"1000", "12.5", "\"250\"", "-300", "\"x\""};
  const char* pagadas[] = {"false", "true", "\"false\"", "null"};
  std::mt19937 random(5);
  auto pick = [&](auto& options) { return options[random() % std::size(options)]; };
  auto put = [&] {
    const std::string fields = std::string(R"({"id":"k)") + std::to_string(random() % 12) +
                               R"(","cuenta":)" + pick(cuentas) + R"(,"monto":)" + pick(montos) +
                               R"(,"pagada":)" + pick(pagadas) + "}";
    tables[pick(tables_moved)].put(boost::json::parse(fields).as_object());
  };
  for (int step = 0; step < 400; ++step) {
    switch (random() % 5) {
      case 0:
      case 1:
        put();
        break;
      case 2:
        tables[pick(tables_moved)].remove("k" + std::to_string(random() % 12));
        break;
      case 3:
        EXPECT_THROW(tables.transaction([&] {
          put();
          put();
          tables[pick(tables_moved)].remove("k" + std::to_string(random() % 12));
          if (random() % 4 == 0) tables[pick(tables_moved)].clear();
          throw store::StoreError("corte");
        }),
                     store::StoreError);
        break;
      default:
        if (random() % 10 == 0) tables[pick(tables_moved)].clear();
    }
    ASSERT_EQ(kept.balances(), summed(tables)) << "step " << step;
  }
  EXPECT_EQ(kept.balance(2), summed(tables)[1]);
  EXPECT_EQ(kept.balance(5), 0);

  store::TableStore reopened;
  KeptBalances kept_while_opening(reopened);
  reopened.abrir(file);
  KeptBalances kept_after_opening(reopened);
  EXPECT_EQ(kept_while_opening.balances(), summed(tables));
  EXPECT_EQ(kept_after_opening.balances(), summed(tables));
}

}  // namespace
}  // namespace quelvo::domain
