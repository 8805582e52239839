// Which tables a commit wrote, and which a piece of work read: a window asks for its view again
// only when the two meet.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <vector>

#include "store/table_set.h"
#include "store/table_store.h"
#include "support/temp_folder.h"

namespace quelvo::store {
namespace {

// The fixture opens a store on a fresh file and gathers, for each commit reported to it, the
// joined names of the tables in its set, so a test can compare whole histories of commits. The
// reading test uses the same store but looks at what a ReadRecording gathers while it is in scope,
// and the last test needs no store.
boost::json::object row(std::string_view id) { return {{"id", id}, {"monto", 1}}; }

class TableChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.abrir(folder.path() / "quelvo.db");
    stop = store.follow_changes([this](TableSet tables) { commits.push_back(tables.names()); });
  }
  // Members are destroyed in reverse order, so `commits` goes before `store`; the callback that
  // appends to it is stopped first.
  void TearDown() override { stop(); }

  test::TempFolder folder;
  TableStore store;
  std::function<void()> stop;
  std::vector<std::string> commits;  // the tables of each commit, as names
};

TEST_F(TableChangesTest, EachCommitTellsOnceTheTablesItWrote) {
  store["cobros"].put(row("c1"));
  store.transaction([&] {
    store["entregas"].put(row("e1"));
    store["repartos"].bulk_put({row("r1"), row("r2")});
    store["entregas"].update("e1", {{"monto", 2}});
  });
  // Neither write changes a row, as the key is absent and the table empty, yet both tables are
  // told.
  store.transaction([&] {
    store["meta"].remove("nadie");
    store["preventas"].clear();
  });
  EXPECT_EQ(commits, (std::vector<std::string>{"cobros", "entregas,repartos", "meta,preventas"}));
}

TEST_F(TableChangesTest, AWorkThatFailsTellsNothing) {
  try {
    store.transaction([&] {
      store["entregas"].put(row("e1"));
      throw std::runtime_error("falla a mitad");
    });
  } catch (const std::runtime_error&) {
  }
  // A later commit shows that `entregas` was not carried over from the failed work.
  store["clientes"].put(row("c1"));
  EXPECT_EQ(commits, std::vector<std::string>{"clientes"});
}

TEST_F(TableChangesTest, AReadingNotesEveryTableLookedUpAndNestedOnesCountForTheOuter) {
  ReadRecording outer;
  store["entregas"].count();
  {
    ReadRecording inner;
    store["clientes"].get("c1");
    note_reading("cobros");  // a figure kept from that table's rows
    EXPECT_EQ(inner.tables().names(), "clientes,cobros");
  }
  // Names come in the set's own order, not that of reading: `entregas` was read first but stands
  // second.
  EXPECT_EQ(outer.tables().names(), "clientes,entregas,cobros");
  EXPECT_TRUE(outer.tables().meets(TableSet::of("cobros")));
  EXPECT_FALSE(outer.tables().meets(TableSet::of("repartos")));
}

TEST(TableSet, NamesAndMeetings) {
  TableSet written = TableSet::of("repartos");
  written.add(TableSet::of("movimientos"));
  EXPECT_EQ(written.names(), "repartos,movimientos");
  EXPECT_TRUE(TableSet::all().meets(written));
  // An empty set meets nothing, not even the set of all tables.
  EXPECT_FALSE(TableSet().meets(TableSet::all()));
  EXPECT_TRUE(TableSet::of("no-es-tabla").empty());
}

}  // namespace
}  // namespace quelvo::store
