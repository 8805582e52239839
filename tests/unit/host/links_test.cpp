// Which link targets the window hands to the system's browser.
#include "host/links.h"

#include <gtest/gtest.h>

namespace quelvo::host {
namespace {

// The port is part of the origin: in the cases below 41235 is an outside address and only 41234 is
// the window's own.
constexpr const char* kOrigin = "http://127.0.0.1:41234";

TEST(Links, OriginIsSchemeHostAndPort) {
  EXPECT_EQ(origin_of("http://127.0.0.1:41234/?clave=abc"), kOrigin);
  EXPECT_EQ(origin_of("http://127.0.0.1:41234"), kOrigin);
  // A fragment ends the origin as a path or query does, even with no slash before it.
  EXPECT_EQ(origin_of("https://www.afip.gob.ar#ayuda"), "https://www.afip.gob.ar");
}

// The scheme is matched in either letter case, as HTTPS shows, and localhost counts as outside
// although it usually reaches the same machine. An address with another scheme, or an empty one,
// does not leave.
TEST(Links, OnlyWebMailAndPhoneAddressesOutsideTheProgramLeaveIt) {
  struct Case {
    const char* address;
    bool leaves;
  };
  const Case cases[] = {
      {"http://127.0.0.1:41234/cobros", false},
      {"http://127.0.0.1:41234", false},
      {"http://127.0.0.1:41235/cobros", true},
      {"http://localhost:41234/cobros", true},
      {"https://www.arca.gob.ar/", true},
      {"HTTPS://example.com", true},
      {"mailto:ventas@example.com", true},
      {"tel:+541143210000", true},
      {"about:blank", false},
      {"blob:http://127.0.0.1:41234/1f0e", false},
      {"data:text/plain,hola", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& [address, leaves] : cases) {
    EXPECT_EQ(leaves_program(address, kOrigin), leaves) << address;
  }
}

}  // namespace
}  // namespace quelvo::host
