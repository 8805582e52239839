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

}  // namespace
}  // namespace quelvo::ui
