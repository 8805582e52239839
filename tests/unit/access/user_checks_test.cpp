/*
 * Covers the rules for a new user's name, role, areas and code, then the limit on users and the
 * matching of administrator codes. The checks answer with an optional message, which the tests
 * turn into "" when the data passes, so one table can hold accepted and refused cases. Rows of the
 * main table start from valid() and with() alters them, so a message can be traced to that
 * alteration.
 */
#include "access/user_checks.h"

#include <gtest/gtest.h>

#include "access/access_digest.h"

namespace quelvo::access {
namespace {

// The inactive entries matter: the developer on leave still fills the single developer place and
// "Beto" still holds his name, but an administrator on leave neither opens with his code nor
// blocks creating a first administrator.
const std::vector<User> kUsers = {
    {"a", "José Pérez", "administrador", true, {}, access_digest("1234"), ""},
    {"b", "Beto", "administrador", false, {}, access_digest("4321"), ""},
    {"d", "Dev", "desarrollador", false, {}, access_digest("5555"), ""},
    {"v", "Vero", "ventas", true, {}, access_digest("7777"), ""},
};

std::string check(UserData data, const std::vector<User>& users = kUsers) {
  return check_user_data(data, users).value_or("");
}

UserData valid() { return {"Ana", "ventas", "2468", "2468", {}}; }

// Takes a fresh copy of valid() on each call, so no row sees another row's alteration.
template <typename Change>
UserData with(Change&& change) {
  UserData data = valid();
  change(data);
  return data;
}

// Names are measured after trimming, so " A " counts as one letter and is too short, while forty
// letters between blanks pass.
TEST(UserDataCheck, EachRuleAnswersItsMessage) {
  const std::string forty(40, 'x');
  std::string forty_accented;
  // Each "é" is two bytes in UTF-8, so this name is 80 bytes long. Its acceptance shows that the
  // limit does not count bytes.
  for (int i = 0; i < 40; ++i) forty_accented += "é";
  const struct {
    UserData data;
    const char* error;
  } cases[] = {
      {valid(), ""},
      {with([](UserData& d) { d.nombre = " A "; }), "Falta el nombre de la persona."},
      {with([](UserData& d) { d.nombre = "   "; }), "Falta el nombre de la persona."},
      {with([&](UserData& d) { d.nombre = " " + forty + " "; }), ""},
      {with([&](UserData& d) { d.nombre = forty_accented; }), ""},
      {with([&](UserData& d) { d.nombre = forty + "y"; }), "El nombre es demasiado largo."},
      // An emoji takes two units, as the phones count: 39 letters and one are 41.
      {with([&](UserData& d) { d.nombre = forty.substr(1) + "\U0001F600"; }),
       "El nombre es demasiado largo."},
      {with([&](UserData& d) { d.nombre = forty.substr(2) + "\U0001F600"; }), ""},
      {with([](UserData& d) { d.rol = "jefe"; }), "Seleccione el tipo de usuario."},
      {with([](UserData& d) { d.rol = ""; }), "Seleccione el tipo de usuario."},
      {with([](UserData& d) { d.rol = "mixto"; }), "Marque al menos un área."},
      {with([](UserData& d) { d.rol = "mixto", d.areas = {"gerencia"}; }),
       "Marque al menos un área."},
      {with([](UserData& d) {
         // One known area is enough; the unknown one beside it is no reason to refuse.
         d.rol = "mixto", d.areas = {"gerencia", "compras"};
       }),
       ""},
      {with([](UserData& d) { d.rol = "tesoreria"; }), ""},
      {with([](UserData& d) { d.rol = "desarrollador"; }), "Ya hay una cuenta de desarrollador."},
      {with([](UserData& d) { d.codigo = d.confirma = "123"; }),
       "El código tiene entre 4 y 8 números."},
      {with([](UserData& d) { d.codigo = d.confirma = "123456789"; }),
       "El código tiene entre 4 y 8 números."},
      {with([](UserData& d) { d.codigo = d.confirma = " 1234"; }),
       "El código tiene entre 4 y 8 números."},
      {with([](UserData& d) { d.confirma = "2469"; }), "Los dos códigos no coinciden."},
      {with([](UserData& d) { d.nombre = "jose perez"; }), "Ya hay una persona con ese nombre."},
      {with([](UserData& d) { d.nombre = "BETO"; }), "Ya hay una persona con ese nombre."},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.data), c.error) << c.data.nombre << c.data.rol;
}

// Each row breaks several rules and names the earliest. The last row has both a taken name and a
// one-digit code and hears about the code, so the name clash is looked for after the code check.
TEST(UserDataCheck, FirstFailingRuleWins) {
  const struct {
    UserData data;
    const char* error;
  } cases[] = {
      {{"A", "jefe", "1", "2", {}}, "Falta el nombre de la persona."},
      {{"Ana", "jefe", "1", "2", {}}, "Seleccione el tipo de usuario."},
      {{"Ana", "mixto", "1", "2", {}}, "Marque al menos un área."},
      {{"Dev", "desarrollador", "1", "1", {}}, "Ya hay una cuenta de desarrollador."},
      {{"Vero", "ventas", "1", "1", {}}, "El código tiene entre 4 y 8 números."},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.data), c.error) << c.error;
}

TEST(UserDataCheck, FortyUsersAreTheLimitActiveOrNot) {
  std::vector<User> users;
  // 39 users leave room for one more. Every second one is inactive, so a count of active users
  // alone would stop at 20 and never reach the limit.
  for (int n = 0; n < 39; ++n)
    users.push_back(
        {std::to_string(n), "Persona " + std::to_string(n), "ventas", n % 2 == 0, {}, "", ""});
  EXPECT_EQ(check(valid(), users), "");
  // The fortieth is inactive and still fills the last place.
  users.push_back({"39", "Persona 39", "ventas", false, {}, "", ""});
  EXPECT_EQ(check(valid(), users), "Ya hay 40 personas. Dé de baja una para agregar otra.");
  // The list is full here too, so a name clash is reported ahead of the limit.
  EXPECT_EQ(check(with([](UserData& d) { d.nombre = "persona 3"; }), users),
            "Ya hay una persona con ese nombre.");
}

// Blanks are not trimmed, so "1234 " is refused. The format rule looks at the first code: "01234"
// as confirmation is a valid code by itself and only fails for being different.
TEST(UserCodeCheck, FourToEightDigitsTwice) {
  const struct {
    const char* code;
    const char* confirmation;
    const char* error;
  } cases[] = {
      {"1234", "1234", ""},
      {"12345678", "12345678", ""},
      {"0000", "0000", ""},
      {"123", "123", "El código tiene entre 4 y 8 números."},
      {"", "", "El código tiene entre 4 y 8 números."},
      {"12-34", "12-34", "El código tiene entre 4 y 8 números."},
      {"1234 ", "1234 ", "El código tiene entre 4 y 8 números."},
      {"1234", "01234", "Los dos códigos no coinciden."},
      {"1234", "", "Los dos códigos no coinciden."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_code(c.code, c.confirmation).value_or(""), c.error) << c.code;
}

TEST(UserCodeCheck, AdministratorCodeOpensOnlyAnActiveAdministrator) {
  EXPECT_TRUE(administrator_code_matches("1234", kUsers));
  // Unlike check_code, this match ignores blanks around the code.
  EXPECT_TRUE(administrator_code_matches(" 1234\t", kUsers));
  EXPECT_FALSE(administrator_code_matches("4321", kUsers));  // given leave
  EXPECT_FALSE(administrator_code_matches("7777", kUsers));  // not an administrator
  EXPECT_FALSE(administrator_code_matches("12345", kUsers));
  EXPECT_FALSE(administrator_code_matches("", {}));
}

TEST(UserCodeCheck, FirstAdministratorOnlyWithoutAnActiveOne) {
  EXPECT_EQ(check_first_administrator(kUsers).value_or(""),
            "Ya hay un administrador. Entre con esa cuenta.");
  // Drops the first entry, the active administrator. The remaining list is not empty and has an
  // administrator on leave, yet a first administrator may be created.
  const std::vector<User> on_leave(kUsers.begin() + 1, kUsers.end());
  EXPECT_FALSE(check_first_administrator(on_leave));
}

}  // namespace
}  // namespace quelvo::access
