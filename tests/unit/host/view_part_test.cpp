/*
 * Checks how a page can be updated by sending one element instead of the whole view. element_span
 * locates the element of an id in the markup, and changed_part compares a shown view with a fresh
 * one and yields that element only if the rest is identical. SentViews holds the views last sent
 * to each window under a token, which is what makes such an earlier view available for comparison.
 * Both lookups answer with an empty optional when they cannot decide.
 */
#include "host/server/view_part.h"

#include <gtest/gtest.h>

#include "host/server/sent_views.h"

namespace quelvo::host::server {
namespace {

// Turns the span, whose end lies one past the element, into its text so that the table can compare
// markup; no span reads as "(none)".
std::string found(std::string_view markup, std::string_view id) {
  const auto span = element_span(markup, id);
  return span ? std::string(markup.substr(span->begin, span->end - span->begin)) : "(none)";
}

// Nested elements of the same name must be skipped: in the second case two inner divs close first,
// and the third closing div after the id is the end. An element left open has no end and is not
// found.
TEST(ViewPart, FindsTheWholeElementOfAnId) {
  const struct {
    const char* markup;
    const char* id;
    const char* element;
  } cases[] = {
      {R"(<p>a</p><ul id="x"><li>1</li></ul><p>b</p>)", "x", R"(<ul id="x"><li>1</li></ul>)"},
      // Elements of the same name inside it are its own, not its end.
      {R"(<div><div class="a" id="x"><div>1</div><div>2</div></div><div>3</div></div>)", "x",
       R"(<div class="a" id="x"><div>1</div><div>2</div></div>)"},
      // A longer name that starts like it is another element.
      {R"(<dl id="x"><dt>a</dt><dlx></dlx></dl>)", "x", R"(<dl id="x"><dt>a</dt><dlx></dlx></dl>)"},
      {R"(<div id="x"></div>)", "x", R"(<div id="x"></div>)"},
      // Escaped text that reads like the attribute is text.
      {R"(<p>id=&quot;x&quot;</p>)", "x", "(none)"},
      {R"(<p>a</p>)", "x", "(none)"},
      {R"(<p id="xy">a</p>)", "x", "(none)"},
      // Twice the same id: not a part the page can be given.
      {R"(<p id="x">a</p><p id="x">b</p>)", "x", "(none)"},
      {R"(<div id="x"><div>never closed</div>)", "x", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.markup, c.id), c.element) << c.markup;
}

TEST(ViewPart, OnlyThePartGoesWhenNothingAroundItChanged) {
  const std::string shown =
      R"(<h1>Preventas</h1><form><input name="b"><div id="lista"><ul><li>Ana</li><li>Beto</li></ul></div></form><p>3 pedidos</p>)";
  const std::string fresh =
      R"(<h1>Preventas</h1><form><input name="b"><div id="lista"><ul><li>Ana</li></ul></div></form><p>3 pedidos</p>)";
  // Only Beto, inside lista, is gone, so the fresh element comes back with its own tags.
  EXPECT_EQ(changed_part(shown, fresh, "lista"), R"(<div id="lista"><ul><li>Ana</li></ul></div>)");

  const std::string elsewhere =
      R"(<h1>Preventas</h1><form><input name="b"><div id="lista"><ul><li>Ana</li></ul></div></form><p>4 pedidos</p>)";
  // The count outside lista went from 3 to 4, and sending the part alone would leave the old count
  // on the page.
  EXPECT_EQ(changed_part(shown, elsewhere, "lista"), std::nullopt);
  const std::string without = R"(<h1>Preventas</h1><form><input name="b"></form><p>3 pedidos</p>)";
  // The element has to exist in both views; missing from either one, there is nothing to swap.
  EXPECT_EQ(changed_part(shown, without, "lista"), std::nullopt);
  EXPECT_EQ(changed_part(without, fresh, "lista"), std::nullopt);
}

TEST(SentViews, KeepsTheLatestViewsOfEachWindow) {
  SentViews sent;
  // Of six views t3 to t6 remain, four for a window. Tokens are looked up within their window, so
  // t1 of ventana-b is not t1 of ventana-a.
  for (int view = 1; view <= 6; ++view)
    sent.remember("ventana-a", "t" + std::to_string(view), "vista " + std::to_string(view));
  sent.remember("ventana-b", "t1", "otra");
  EXPECT_EQ(sent.find("ventana-a", "t6"), "vista 6");
  EXPECT_EQ(sent.find("ventana-a", "t3"), "vista 3");
  EXPECT_EQ(sent.find("ventana-a", "t2"), std::nullopt) << "older than the views kept";
  EXPECT_EQ(sent.find("ventana-b", "t1"), "otra");
  EXPECT_EQ(sent.find("ventana-c", "t1"), std::nullopt);

  // Filling as many places as the store has pushes out ventana-b whatever the value of kWindows.
  for (std::size_t window = 0; window < SentViews::kWindows; ++window)
    sent.remember("nueva-" + std::to_string(window), "t", "vista");
  EXPECT_EQ(sent.find("ventana-b", "t1"), std::nullopt) << "the least recently served window goes";
}

}  // namespace
}  // namespace quelvo::host::server
