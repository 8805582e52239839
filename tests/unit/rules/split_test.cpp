/*
 * Checks how an amount is divided among the four accounts and how the split rows of an origin are
 * brought into line when its amount changes. split_amount does the arithmetic, and plan_resplit
 * applies it to the rows found, returning which to update, create or delete without changing any
 * itself. Both report a refusal through an error text and leave the rest of the result empty or at
 * zero.
 */
#include "domain/money/split.h"

#include <gtest/gtest.h>

#include <numeric>

#include "domain/corrections/removals.h"
#include "domain/money/resplit.h"
#include "rules/rows.h"

namespace quelvo::domain {
namespace {

using Shares = std::array<std::int64_t, kAccountCount>;
using Percentages = std::array<double, kAccountCount>;

// Each share is rounded down and account 1 takes what is left. 1001 at 25 % gives 250.25, so four
// times 250 and 1 over, hence 251. With 101 at 150 and -50 %, 151.5 becomes 151 and -50.5 becomes
// -51, which add up to 100, and the missing 1 makes 152.
TEST(Split, SharesByPercentageWithTheLeftOverCentsToAccountOne) {
  const struct {
    double amount;
    Percentages percentages;
    Shares shares;
  } cases[] = {
      {450000, {25, 25, 25, 25}, {112500, 112500, 112500, 112500}},
      {1001, {25, 25, 25, 25}, {251, 250, 250, 250}},
      {1000, {33.33, 33.33, 33.34, 0}, {334, 333, 333, 0}},
      {100, {33.33, 33.33, 33.33, 0.01}, {34, 33, 33, 0}},
      {1, {10, 20, 30, 40}, {1, 0, 0, 0}},
      {100.4, {50, 50, 0, 0}, {50, 50, 0, 0}},    // rounded to 100 first
      {100.5, {50, 50, 0, 0}, {51, 50, 0, 0}},    // rounded to 101, a half going up
      {101, {150, -50, 0, 0}, {152, -51, 0, 0}},  // rounded down, below zero too
      {0, {25, 25, 25, 24.99}, {0, 0, 0, 0}},     // nothing to split needs no valid percentages
  };
  for (const auto& c : cases) {
    const Split split = split_amount(c.amount, c.percentages);
    EXPECT_TRUE(split.ok()) << c.amount;
    EXPECT_EQ(split.shares, c.shares) << c.amount;
  }
}

// Shares such as 33.33 % rarely come out whole, so nearly every amount leaves something over. The
// step of 7 varies the remainders while keeping the run short.
TEST(Split, SharesAlwaysAddUpToTheAmount) {
  const Percentages odd = {33.33, 33.33, 33.33, 0.01};
  for (std::int64_t amount = 0; amount < 3000; amount += 7) {
    const Shares shares = split_amount(static_cast<double>(amount), odd).shares;
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), amount);
  }
}

TEST(Split, RefusesNegativeAmountsAndPercentagesNotAddingUp) {
  EXPECT_EQ(split_amount(-1, {25, 25, 25, 25}).error, "El monto no puede ser negativo");
  EXPECT_EQ(split_amount(1000, {25, 25, 25, 24.99}).error, "Los porcentajes tienen que sumar 100");
  EXPECT_EQ(split_amount(1000, {33.333, 33.333, 33.334, 0}).error,
            "Los porcentajes tienen que sumar 100");
  // A refused split carries zeros, not shares worked out from percentages that were turned down.
  EXPECT_EQ(split_amount(1000, {25, 25, 25, 24.99}).shares, (Shares{0, 0, 0, 0}));
}

// The rows of one delivery, as an earlier version may have left them: account 2 twice, an account
// 7, account 4 missing, and a row of another origin that must not be touched.
class ResplitTest : public ::testing::Test {
 protected:
  std::vector<store::Row> repartos = testing::rows({
      R"({"id":"r1","origen_tipo":"entrega","origen_id":"e1","cuenta":1,"monto":500})",
      R"({"id":"r2","origen_tipo":"entrega","origen_id":"e1","cuenta":"2","monto":300})",
      R"({"id":"r3","origen_tipo":"entrega","origen_id":"e1","cuenta":2,"monto":100})",
      R"({"id":"r4","origen_tipo":"entrega","origen_id":"e1","cuenta":7,"monto":100})",
      R"({"id":"r5","origen_tipo":"entrega","origen_id":"e1","cuenta":3,"monto":0})",
      R"({"id":"r6","origen_tipo":"cobro","origen_id":"e1","cuenta":4,"monto":9})",
      R"({"id":"r7","origen_tipo":"entrega","origen_id":"e2","cuenta":1,"monto":9})",
  });
  Percentages quarters = {25, 25, 25, 25};
};

// The first row found for an account is kept and later ones go, so r2 stays and r3 is deleted. r2
// matches account 2 although it stores the number as text. r4 is deleted because there is no
// account 7.
TEST_F(ResplitTest, UpdatesOneRowPerAccountCreatesMissingOnesAndDeletesTheRest) {
  const ResplitPlan plan = plan_resplit("entrega", "e1", 1001, repartos, quarters);
  ASSERT_TRUE(plan.error.empty());
  ASSERT_EQ(plan.steps.size(), 4u);
  // An empty existing row means that the step has to create one, as for account 4.
  const struct {
    int cuenta;
    std::int64_t monto;
    std::string_view existing;
  } expected[] = {{1, 251, "r1"}, {2, 250, "r2"}, {3, 250, "r5"}, {4, 250, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plan.steps[i].cuenta, expected[i].cuenta);
    EXPECT_EQ(plan.steps[i].monto, expected[i].monto);
    EXPECT_EQ(plan.steps[i].existing ? plan.steps[i].existing.key() : "", expected[i].existing);
  }
  EXPECT_EQ(plan.deletions, (std::vector<std::string>{"r3", "r4"}));
}

// Account 4 has no row, and none is created just to hold a zero, which leaves three steps. The
// percentages add up to 99.99 and still pass, because an amount of zero needs no valid ones.
TEST_F(ResplitTest, CorrectingToZeroKeepsTheRowsAtZeroAndCreatesNone) {
  const ResplitPlan plan = plan_resplit("entrega", "e1", 0, repartos, {25, 25, 25, 24.99});
  ASSERT_TRUE(plan.error.empty());
  ASSERT_EQ(plan.steps.size(), 3u);
  for (const ResplitStep& step : plan.steps) {
    EXPECT_TRUE(step.existing);
    EXPECT_EQ(step.monto, 0);
  }
}

// Rows written by an earlier version have no origin type: they are the origin's own.
TEST_F(ResplitTest, RowsWithoutTypeBelongToTheOrigin) {
  const std::vector<store::Row> old = testing::rows({
      R"({"id":"v1","origen_id":"e1","cuenta":1,"monto":250})",
      R"({"id":"v2","origen_id":"e1","cuenta":2,"monto":250})",
      R"({"id":"v5","origen_id":"e1","cuenta":2,"monto":1})",
      R"({"id":"v9","origen_id":"e9","cuenta":3,"monto":250})",
  });
  // 600 gives 150 to each account: v1 and v2 are updated, accounts 3 and 4 need new rows and v5
  // goes as a duplicate. v9 points to e9 and is left alone.
  const ResplitPlan plan = plan_resplit("entrega", "e1", 600, old, quarters);
  ASSERT_EQ(plan.steps.size(), 4u);
  EXPECT_EQ(plan.steps[0].existing.key(), "v1");
  EXPECT_EQ(plan.steps[1].existing.key(), "v2");
  EXPECT_FALSE(plan.steps[2].existing);
  EXPECT_EQ(plan.deletions, std::vector<std::string>{"v5"});
}

// Corrections and deletions find an origin's rows through the index by origin, never by walking
// years of split rows.
TEST_F(ResplitTest, TheOriginsRowsAreFoundWithoutAWalk) {
  const testing::IndexedRows indexed{repartos};
  EXPECT_EQ(plan_resplit("entrega", "e1", 1001, indexed, quarters).deletions,
            (std::vector<std::string>{"r3", "r4"}));
  EXPECT_EQ(plan_collection_removal("e1", indexed).deletions.size(), 2u) << "r6 and the record";
  // IndexedRows raises this count only in for_each, so zero shows that both plans used
  // for_each_equal throughout.
  EXPECT_EQ(indexed.walks, 0);
}

// The plan is all or nothing: on an error it holds no deletions either, so r3 and r4 stay listed
// nowhere.
TEST_F(ResplitTest, PercentagesNotAddingUpStopThePlan) {
  const ResplitPlan plan = plan_resplit("entrega", "e1", 1000, repartos, {25, 25, 25, 24.99});
  EXPECT_EQ(plan.error, "Los porcentajes tienen que sumar 100");
  EXPECT_TRUE(plan.steps.empty());
  EXPECT_TRUE(plan.deletions.empty());
}

}  // namespace
}  // namespace quelvo::domain
