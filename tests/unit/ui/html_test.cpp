#include "ui/html.h"

#include <gtest/gtest.h>

namespace quelvo::ui {
namespace {

TEST(Html, EscapesEveryCharacterThatCouldOpenMarkup) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"", ""},
      {"Almacén Pérez", "Almacén Pérez"},
      {"<b>", "&lt;b&gt;"},
      {"A & B", "A &amp; B"},
      {R"("x" 'y')", "&quot;x&quot; &#39;y&#39;"},
      {"&&", "&amp;&amp;"},
      {"fin<", "fin&lt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(escape(c.text), c.escaped) << c.text;
}

TEST(Html, NestsEscapedTextAndAttributes) {
  const Html built = element("p", {{"title", "a\"b"}, {"hidden", "", false}},
                             {text("1 < 2"), element("br", {}), text("fin")});
  EXPECT_EQ(built.str(), R"(<p title="a&quot;b">1 &lt; 2<br>fin</p>)");
  EXPECT_EQ(join({text("a"), text("&")}).str(), "a&amp;");
}

// Fragments are shared with the pages built around them: adding to one must never change what
// another fragment already holds, and long lists built piece by piece come out whole and in order.
TEST(Html, AddingToAFragmentLeavesTheFragmentsThatHoldItUnchanged) {
  Html row = text("a");
  const Html list = element("ul", {}, {row});
  const Html copy = row;
  row += text("b");
  EXPECT_EQ(row.str(), "ab");
  EXPECT_EQ(copy.str(), "a");
  EXPECT_EQ(list.str(), "<ul>a</ul>");
  EXPECT_EQ((copy + text("<")).str(), "a&lt;");

  Html rows;
  std::string expected;
  for (int n = 0; n < 5000; ++n) {
    rows += element("li", {}, {text(std::to_string(n))});
    expected += "<li>" + std::to_string(n) + "</li>";
  }
  const Html page = element("main", {}, {join({Html(), rows, Html()})});
  EXPECT_EQ(page.str(), "<main>" + expected + "</main>");
  EXPECT_EQ(page.size(), page.str().size());
}

}  // namespace
}  // namespace quelvo::ui
