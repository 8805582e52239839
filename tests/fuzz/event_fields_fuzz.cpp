// The fields a screen's form sends with an event, as the window or a browser could send them:
// the route (first line), the event (second line) and "name=value" fields (one a line), handled
// by the router on a real store with the administrator signed in, and the answer rendered.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "shell/actions/user_actions.h"
#include "shell/app_fixture.h"

namespace {

quelvo::test::AppFixture& application() {
  static const auto fixture = [] {
    auto made = std::make_unique<quelvo::test::AppFixture>();
    if (!quelvo::shell::crear_administrador(*made->store, "Ana", "1234", "1234").ok)
      __builtin_trap();
    return made;
  }();
  return *fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = quelvo::fuzz::lines_of(quelvo::fuzz::text_of(data, size));
  if (lines.size() < 2) return 0;
  quelvo::test::AppFixture& app = application();
  static const quelvo::access::SignedInUser administrator = app.store->user();
  if (!app.store->signed_in()) app.store->sign_in(administrator);
  quelvo::shell::Form form{{"_evento", std::string(lines[1])}};
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto equals = lines[i].find('=');
    form[std::string(lines[i].substr(0, equals))] =
        equals == std::string_view::npos ? std::string() : std::string(lines[i].substr(equals + 1));
  }
  const std::string moved_to = app.event(lines[0], form);
  (void)app.render(moved_to.empty() ? lines[0] : moved_to);
  return 0;
}
