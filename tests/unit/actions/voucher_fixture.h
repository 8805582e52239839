#pragma once
// Voucher actions on a real store file: the administrator signed in, a known customer, and every
// stored row at hand to see that a refusal changed nothing.
#include <string>
#include <vector>

#include "action_fixture.h"
#include "money_fixture.h"
#include "store/table_store.h"

namespace quelvo::test {

class VoucherTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    seed("clientes",
         {{"id", "c1"}, {"nombre", "Almacén Don Tito"}, {"modalidad", "contrarreembolso"}});
  }

  std::vector<std::string> filas() {
    std::vector<std::string> rows;
    for (std::string_view name : store::kTableNames)
      app.tables->table(name).for_each(
          [&](const store::Row& row) { rows.push_back(std::string(name) + " " + row.to_json()); });
    return rows;
  }
};

}  // namespace quelvo::test
