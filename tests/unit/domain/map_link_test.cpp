/*
 * Checks how a place in JSON becomes a map search link. A usable position is preferred; otherwise
 * the street and town are joined and percent-encoded, and with neither there is no link.
 */
#include "domain/map_link.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>

namespace quelvo::domain {
namespace {

// Both coordinates must be JSON numbers, within ±90 and ±180 with the limits included; one bad
// value discards the pair. Address parts are trimmed and blank ones left out, so no stray comma
// appears. The joining comma and blank are encoded too, as %2C%20.
TEST(MapLink, PrefersAPlausiblePositionElseTheAddress) {
  const std::string search(kMapSearchAddress);
  const struct {
    const char* place;
    std::string link;
  } cases[] = {
      {R"({"latitud":-34.6037,"longitud":-58.3816,"domicilio":"Av. Corrientes 1234"})",
       search + "-34.6037,-58.3816"},
      {R"({"latitud":-34,"longitud":-58,"domicilio":""})", search + "-34,-58"},
      {R"({"latitud":90,"longitud":180})", search + "90,180"},
      // 0,0 is where an unset position lands, not a door.
      {R"({"latitud":0,"longitud":0,"domicilio":"Mitre 50","localidad":"Quilmes"})",
       search + "Mitre%2050%2C%20Quilmes"},
      {R"({"latitud":91,"longitud":-58,"domicilio":"Mitre 50"})", search + "Mitre%2050"},
      {R"({"latitud":-34,"longitud":-181,"localidad":"Quilmes"})", search + "Quilmes"},
      {R"({"latitud":"-34","longitud":"-58","localidad":"Quilmes"})", search + "Quilmes"},
      {R"({"latitud":null,"longitud":-58,"domicilio":" Güemes 10 & 12 ","localidad":" "})",
       search + "G%C3%BCemes%2010%20%26%2012"},
      {R"({"latitud":null,"longitud":null,"domicilio":"  ","localidad":""})", ""},
      {R"({})", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(map_link(boost::json::parse(c.place).as_object()), c.link) << c.place;
}

// Encoding works on UTF-8 bytes, so ñ becomes two escapes. Characters such as & and # must be
// escaped, or they would end the query value early.
TEST(PercentEncode, KeepsOnlyTheUnreservedCharacters) {
  EXPECT_EQ(percent_encode("A-z_0.9!~*'()"), "A-z_0.9!~*'()");
  EXPECT_EQ(percent_encode("a b,c/d?e=f&g#h+ñ"), "a%20b%2Cc%2Fd%3Fe%3Df%26g%23h%2B%C3%B1");
}

}  // namespace
}  // namespace quelvo::domain
