// Which open screens a save makes ask for their view again: the tables a render reads, kept
// figures included, against the tables the save writes.
#include <gtest/gtest.h>

#include "money_fixture.h"
#include "shell/actions/collection_actions.h"
#include "shell/actions/delivery_actions.h"
#include "store/table_set.h"

namespace quelvo::test {
namespace {

using ScreenFollowsTest = MoneyActionsTest;

TEST_F(ScreenFollowsTest, AScreenAsksAgainOnlyAfterASaveWritesATableItReads) {
  const auto delivery = [&] {
    return shell::guardar_entrega(
        *app.store, args(R"({"fecha":"2026-03-10","clienteId":"c1","descripcion":"Yerba",)"
                         R"("montoTotal":100000,"estado":"pagado","montoCobrado":100000})"));
  };
  const auto collection = [&] {
    return shell::guardar_cobro(*app.store,
                                args(R"({"clienteId":"c1","fecha":"2026-03-10","monto":5000})"));
  };
  const struct {
    std::string_view route;
    std::function<shell::ActionResult()> save;
    const char* what;
    bool asks;
  } cases[] = {
      {"/pedidos", delivery, "a delivery", true},
      {"/pedidos", collection, "a collection", false},
      {"/preventas", collection, "a collection", false},
      // Debts and balances are kept figures: they are read from the tables they are kept from.
      {"/cobros/cuenta", collection, "a collection", true},
      {"/tesoreria", collection, "a collection", true},
  };
  for (const auto& c : cases) {
    store::TableSet read;
    {
      store::ReadRecording reading;
      app.render(c.route);
      read = reading.tables();
    }
    store::TableSet written;
    auto stop = app.tables->follow_changes([&](store::TableSet tables) { written.add(tables); });
    ASSERT_TRUE(c.save().ok);
    stop();
    EXPECT_EQ(read.meets(written), c.asks) << c.route << " after " << c.what << ": reads "
                                           << read.names() << ", written " << written.names();
  }
}

}  // namespace
}  // namespace quelvo::test
