/*
 * Drives two tables through 400 random writes and checks after each step that the incrementally
 * kept debts match a fresh sum over the same rows. The kept object is built once, before the first
 * write, so it has to learn of later changes from the store itself. A second store then opens the
 * same file to compare debts kept across loading.
 */
#include "domain/money/kept_debts.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <random>
#include <string>

#include "support/temp_folder.h"

namespace quelvo::domain {
namespace {

// ASSERT_EQ leaves just this helper, so after a mismatch the caller's loop goes on to its next
// step. The total is compared apart from the customers because it cannot be had by adding their
// debts: credits must not lower it.
void expect_same_debts(const KeptDebts& kept, store::TableStore& tables, int step) {
  const CustomerDebts summed = customer_debts(tables["entregas"], tables["cobros"]);
  ASSERT_EQ(kept.total_owed(), total_owed(summed)) << "step " << step;
  for (const auto& [id, debt] : summed) ASSERT_EQ(kept.debt(id), debt) << id << " step " << step;
}

// The kept debts follow every write, undone ones included, and always equal the debts added up
// over both tables as they are, a credit never lowering what is owed in all; so do debts kept
// from before a reopening, or made after it.
TEST(KeptDebts, EqualTheSummedDebtsAfterWritesAndUndoneTransactions) {
  test::TempFolder folder;
  const auto file = folder.path() / "quelvo.db";
  store::TableStore tables;
  tables.abrir(file);
  KeptDebts kept(tables);
  const char* clientes[] = {"\"c1\"", "\"c2\"", "\"c3\"", "null"};
  const char* montos[] = {"1000", "12.5", "\"250\"", "-300", "\"x\""};
  const char* resultados[] = {"\"completa\"", "\"no_realizada\"", "\"parcial\"", "null"};
  // The fixed seed repeats the same run, so the step printed by a failure can be reached again.
  std::mt19937 random(7);
  auto pick = [&](auto& options) { return options[random() % std::size(options)]; };
  auto put = [&] {
    // Ten ids for hundreds of writes make many puts replace a row, which may change its customer,
    // amount or result.
    const std::string id = "k" + std::to_string(random() % 10);
    if (random() % 2 == 0)
      tables["entregas"].put(
          boost::json::parse(R"({"id":")" + id + R"(","cliente_id":)" + pick(clientes) +
                             R"(,"monto_total":)" + pick(montos) + R"(,"monto_cobrado":)" +
                             pick(montos) + R"(,"resultado":)" + pick(resultados) + "}")
              .as_object());
    else
      tables["cobros"].put(boost::json::parse(R"({"id":")" + id + R"(","cliente_id":)" +
                                              pick(clientes) + R"(,"monto":)" + pick(montos) + "}")
                               .as_object());
  };
  const char* both[] = {"entregas", "cobros"};
  for (int step = 0; step < 400; ++step) {
    switch (random() % 5) {
      case 0:
      case 1:
        put();
        break;
      case 2:
        tables[pick(both)].remove("k" + std::to_string(random() % 10));
        break;
      case 3:
        // The throw undoes the whole batch, so the comparison below fails if the kept debts hold
        // on to any of its writes.
        EXPECT_THROW(tables.transaction([&] {
          put();
          put();
          if (random() % 4 == 0) tables[pick(both)].clear();
          throw store::StoreError("corte");
        }),
                     store::StoreError);
        break;
      default:
        if (random() % 10 == 0) tables[pick(both)].clear();
    }
    expect_same_debts(kept, tables, step);
  }

  store::TableStore reopened;
  // Built on a store still empty, so it has to take in the rows that abrir loads; the one built
  // after abrir finds them already there.
  KeptDebts kept_while_opening(reopened);
  reopened.abrir(file);
  KeptDebts kept_after_opening(reopened);
  expect_same_debts(kept_while_opening, tables, -1);
  expect_same_debts(kept_after_opening, tables, -1);
}

}  // namespace
}  // namespace quelvo::domain
