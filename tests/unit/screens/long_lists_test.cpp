// Lists that grow with the years show their first 50 rows in the screen's order and "Mostrar más"
// extends them by 50, while totals and counts still cover every row. The store holds 10 000
// customers, each owing one delivery; deliveries fall on 100 days, changed in an order unlike
// the order they were stored in, so the first rows cut through a day.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "domain/money.h"
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// The counts expected in the texts below, such as 10.000 and 1.000, follow from this number and
// from the five digits in numbered, so they change together.
constexpr int kRows = 10000;

// Five digits with leading zeros make the alphabetical order of the names equal to their numeric
// order, and keep one name from being the beginning of another.
std::string numbered(const char* what, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %05d", what, i);
  return text;
}

std::string day_text(int offset) {
  // Adding the offset to a count of days takes care of month ends: offset 30 gives 2025-07-01 and
  // offset 99 gives 2025-09-08. The fixed width of the text lets dates be compared as strings.
  const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::year{2025} / 6 / 1} +
                                        std::chrono::days{offset}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// A number from 0 to 9999 met once by each row, unrelated to the order rows were stored in.
int scattered(int i) { return static_cast<int>((static_cast<long long>(i) * 7919) % kRows); }

// The test's own copy of a stored delivery, from which the expected order of the lists is worked
// out without asking the screens.
struct Delivery {
  std::string fecha;
  std::string updated_at;
  std::string descripcion;
  std::string cliente;
  std::int64_t debt = 0;
};

class LongLists : public OfficeScreenTest {
 protected:
  // Row i owes a debt and has a time of change that both come from scattered(i), while its day
  // comes from i % 100, so a day holds 100 rows. For i = 1, s is 7919: the time is 02:11:59 and
  // the debt 792000 cents. No two rows share a time or a debt, so the expected orders have no
  // ties.
  void SetUp() override {
    OfficeScreenTest::SetUp();
    std::vector<boost::json::object> clientes;
    std::vector<boost::json::object> entregas;
    for (int i = 0; i < kRows; ++i) {
      const int s = scattered(i);
      char updated[40];
      std::snprintf(updated, sizeof updated, "2026-03-01T%02d:%02d:%02d.000Z", s / 3600,
                    s / 60 % 60, s % 60);
      Delivery d{day_text(i % 100), updated, numbered("Pedido", i), numbered("Cliente", i),
                 100 * (1 + s)};
      clientes.push_back({{"id", "c" + std::to_string(i)},
                          {"nombre", d.cliente},
                          {"updated_at", "2026-01-01T00:00:00.000Z"},
                          {"sync_state", "synced"}});
      // Nothing has been collected, so the whole amount is owed and the customer's debt equals
      // d.debt.
      entregas.push_back({{"id", "e" + std::to_string(i)},
                          {"cliente_id", "c" + std::to_string(i)},
                          {"fecha", d.fecha},
                          {"descripcion", d.descripcion},
                          {"monto_total", d.debt},
                          {"monto_cobrado", 0},
                          {"resultado", "completa"},
                          {"updated_at", d.updated_at},
                          {"sync_state", "synced"}});
      // The sum reaches 5 000 500 000 cents, more than 32 bits hold, hence the 64-bit total. It
      // has to be added before d is moved away on the next line.
      total += d.debt;
      deliveries.push_back(std::move(d));
    }
    // The rows are written in bulk and do not pass through seed, which is why the records above
    // carry their own updated_at and sync_state.
    app.tables->table("clientes").bulk_put(clientes);
    app.tables->table("entregas").bulk_put(entregas);
  }

  // The texts of the rows in the order a list shows them.
  std::vector<std::string> in_order(auto comes_first, auto shown) const {
    // A copy is sorted, so deliveries keeps its stored order for the next list.
    std::vector<Delivery> sorted = deliveries;
    std::stable_sort(sorted.begin(), sorted.end(), comes_first);
    std::vector<std::string> texts;
    for (const Delivery& d : sorted) texts.push_back(shown(d));
    return texts;
  }

  std::vector<Delivery> deliveries;
  std::int64_t total = 0;
};

// The first `count` texts are shown in order and the next one is not.
void expect_first_rows(const std::string& html, const std::vector<std::string>& texts,
                       std::size_t count, std::string_view route) {
  // Each text must be found further on than the one before it, which checks presence and order
  // together. The list needs more than count texts, because the one after the last shown is looked
  // up too. A failed ASSERT leaves this function but not the test that called it.
  std::size_t after = 0;
  for (std::size_t at = 0; at < count; ++at) {
    const std::size_t found = html.find(texts[at]);
    ASSERT_NE(found, std::string::npos) << route << ": row " << at << " " << texts[at];
    ASSERT_GT(found, after) << route << ": row " << at << " out of order";
    after = found;
  }
  EXPECT_FALSE(shows(html, texts[count])) << route << ": row " << count << " is not shown yet";
}

TEST_F(LongLists, FirstRowsInTheScreensOrderAndMoreOfThemOnRequest) {
  // The latest day has 100 rows, so the first 50 are ordered by time of change alone, and 150 rows
  // run into the day before.
  const auto newest = [](const Delivery& a, const Delivery& b) {
    return std::tie(a.fecha, a.updated_at) > std::tie(b.fecha, b.updated_at);
  };
  const auto largest_debt = [](const Delivery& a, const Delivery& b) { return a.debt > b.debt; };
  const auto by_name = [](const Delivery& a, const Delivery& b) { return a.cliente < b.cliente; };
  // The marks around the text tie the match to the way the row prints it, so the same words
  // elsewhere on the page are less likely to count.
  const auto description = [](const Delivery& d) { return " · " + d.descripcion + "<"; };
  const auto name = [](const Delivery& d) { return ">" + d.cliente + "<"; };
  const struct {
    std::string route;
    std::string list;
    std::vector<std::string> rows;
    std::string whole;  // a figure of the whole list
  } cases[] = {
      {"/pedidos", "pedidos", in_order(newest, description), ""},
      {"/cobros/cuenta", "deudores", in_order(largest_debt, name),
       "Total a cobrar " + domain::format_money(total)},
      {"/preventas", "clientes", in_order(by_name, name), ""},
  };
  for (const auto& c : cases) {
    std::string html = app.render(c.route);
    expect_first_rows(html, c.rows, 50, c.route);
    EXPECT_TRUE(shows(html, "Se muestran 50 de 10.000.")) << c.route;
    EXPECT_TRUE(shows(html, ">Mostrar más<")) << c.route;
    EXPECT_TRUE(c.whole.empty() || shows(html, c.whole)) << c.route;

    // Two presses add 50 rows each to the first 50, which gives 150. The total of the whole list
    // must not move with them.
    for (int pressed = 0; pressed < 2; ++pressed)
      press(c.route, {{"_evento", "lista.mas"}, {"_valor", c.list}});
    html = app.render(c.route);
    expect_first_rows(html, c.rows, 150, c.route);
    EXPECT_TRUE(shows(html, "Se muestran 150 de 10.000.")) << c.route;
    EXPECT_TRUE(c.whole.empty() || shows(html, c.whole)) << c.route;

    // Rendering another screen is what makes the list forget how far it was extended.
    app.render("/hoy");
    EXPECT_TRUE(shows(app.render(c.route), "Se muestran 50 de 10.000."))
        << c.route << ": back on the screen, the list starts again";
  }
}

TEST_F(LongLists, AListShownWholeHasNoMoreButtonAndASearchStartsAgainFromItsFirstRows) {
  app.render("/preventas");
  // The list is extended to 100 first; otherwise the 50 rows after the search would not show that
  // it starts again.
  press("/preventas", {{"_evento", "lista.mas"}, {"_valor", "clientes"}});
  EXPECT_TRUE(shows(app.render("/preventas"), "Se muestran 100 de 10.000."));

  // The text matches customers 00000 to 00999, a thousand of them, and is typed in lower case to
  // show that case does not matter. By name, the first 50 end at 00049.
  press("/preventas", {{"_evento", "preventa.escribir"}, {"busqueda_cliente", "cliente 00"}});
  std::string html = app.render("/preventas");
  EXPECT_TRUE(shows(html, "Se muestran 50 de 1.000.")) << "a new search starts at 50 rows";
  EXPECT_TRUE(shows(html, ">Cliente 00049<"));
  EXPECT_FALSE(shows(html, ">Cliente 00050<"));

  press("/preventas", {{"_evento", "preventa.escribir"}, {"busqueda_cliente", "cliente 00042"}});
  html = app.render("/preventas");
  EXPECT_TRUE(shows(html, ">Cliente 00042<"));
  EXPECT_FALSE(shows(html, "Mostrar más")) << "one customer found";
  EXPECT_FALSE(shows(html, "Se muestran"));
}

}  // namespace
}  // namespace quelvo::test
