/*
 * Feeds saved roles and area texts to restored_signed_in_user and compares the whole SignedInUser:
 * unreadable areas only cost the areas, while an unknown role gives back the default user.
 */
#include "access/signed_in_user.h"

#include <gtest/gtest.h>

namespace quelvo::access {
namespace {

TEST(AccessSignedIn, RestoredOnlyWithAKnownRoleAndReadableAreas) {
  const struct {
    const char* rol;
    const char* areas;
    SignedInUser restored;
  } cases[] = {
      {"mixto",
       R"(["compras","x","compras","ventas"])",
       {"mixto", "u", "Ana", {"compras", "ventas"}}},
      {"ventas", "", {"ventas", "u", "Ana", {}}},
      {"ventas", "[roto", {"ventas", "u", "Ana", {}}},
      {"ventas", R"({"a":1})", {"ventas", "u", "Ana", {}}},
      {"jefe", "[]", {}},
      {"", "[]", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(restored_signed_in_user(c.rol, "u", "Ana", c.areas), c.restored) << c.rol << c.areas;
  // Equality with the default user does not show what signed_in() answers, so it is asked
  // directly.
  EXPECT_FALSE(restored_signed_in_user("jefe", "u", "Ana", "[]").signed_in());
}

}  // namespace
}  // namespace quelvo::access
