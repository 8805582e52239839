/*
 * Follows a login from the typed name and code to a signed-in user or a message. The fixture feeds
 * the attempts returned by one login into the next, so calls within a test build on each other.
 * Malformed input is refused without being counted, while wrong codes and unknown names are
 * counted. Roles that belong on the phone are turned away only once their code has proved right.
 */
#include "access/login.h"

#include <gtest/gtest.h>

#include "access/access_digest.h"

namespace quelvo::access {
namespace {

constexpr const char* kTooMany = "Demasiados intentos. Espere un minuto y vuelva a probar.";
constexpr const char* kNoMatch = "El usuario o la contraseña no coinciden.";
constexpr const char* kPhone =
    "El repartidor entra en el celular. La administración se usa en la computadora.";

// A device with a few users and a clock that only moves when the test says so.
class LoginTest : public ::testing::Test {
 protected:
  // The returned attempts are kept on failure too, or the count would never reach five. signed_in_
  // changes only on success, so a test can check that a refusal left it empty.
  std::string attempt(std::string_view name, std::string_view code) {
    LoginResult result = login(name, code, users_, attempts_, now_ms_);
    attempts_ = std::move(result.attempts);
    if (result.ok()) signed_in_ = *result.user;
    return result.ok() ? "ok" : result.error;
  }

  // The inactive José comes before the active one of the same name, so taking the first match by
  // name alone would pick the wrong user. Rita and Vero share a code, and Nico has none.
  std::vector<User> users_ = {
      {"j-old", "José Pérez", "ventas", false, {}, access_digest("9999"), ""},
      {"j", "José Pérez", "mixto", true, {"administracion"}, access_digest("1234"), ""},
      {"r", "Rita", "repartidor", true, {}, access_digest("5678"), ""},
      {"v", "Vero", "vendedor", true, {}, access_digest("5678"), ""},
      {"b", "Beto", "administrador", false, {}, access_digest("4321"), ""},
      {"n", "Nico", "compras", true, {}, "", ""},
  };
  boost::json::object attempts_;
  std::int64_t now_ms_ = 1'700'000'000'000;
  SignedInUser signed_in_;
};

// The name matches without accents or capitals and the code is trimmed before it is digested. The
// inactive "j-old" is passed over.
TEST_F(LoginTest, RightCodeSignsInTheFirstActiveUserOfThatName) {
  EXPECT_EQ(attempt("  jose perez ", " 1234 "), "ok");
  EXPECT_EQ(signed_in_, (SignedInUser{"mixto", "j", "José Pérez", {"administracion"}}));
}

// The name is checked first, so two empty fields ask for the user. A single letter is too short
// even with spaces around it, and full-width digits do not count as numbers.
TEST_F(LoginTest, TypingMistakesAreNotCounted) {
  const struct {
    const char* name;
    const char* code;
    const char* error;
  } cases[] = {
      {"J", "1234", "Escriba el usuario."},
      {"  J  ", "1234", "Escriba el usuario."},
      {"", "", "Escriba el usuario."},
      {"José Pérez", "123", "La contraseña tiene entre 4 y 8 números."},
      {"José Pérez", "123456789", "La contraseña tiene entre 4 y 8 números."},
      {"José Pérez", "12a4", "La contraseña tiene entre 4 y 8 números."},
      {"José Pérez", "12 34", "La contraseña tiene entre 4 y 8 números."},
      {"José Pérez", "１２３４", "La contraseña tiene entre 4 y 8 números."},
  };
  for (const auto& c : cases) EXPECT_EQ(attempt(c.name, c.code), c.error) << c.name << c.code;
  EXPECT_TRUE(attempts_.empty());
}

// Success removes the entry altogether instead of setting its count to 0.
TEST_F(LoginTest, FourWrongCodesThenTheRightOneEntersAndClears) {
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(attempt("José Pérez", "0000"), kNoMatch) << n;
  EXPECT_EQ(attempts_.at("j").at("fallos"), 4);
  EXPECT_EQ(attempt("José Pérez", "1234"), "ok");
  EXPECT_FALSE(attempts_.contains("j"));
}

// The lock is checked before the code, so at 59,999 ms the right code is refused as well; one
// millisecond later it enters.
TEST_F(LoginTest, FifthWrongCodeLocksAMinuteEvenForTheRightCode) {
  for (int n = 1; n <= 4; ++n) attempt("José Pérez", "0000");
  EXPECT_EQ(attempt("José Pérez", "0000"), kTooMany);
  now_ms_ += 59'999;
  EXPECT_EQ(attempt("José Pérez", "1234"), kTooMany);
  EXPECT_EQ(attempt("jose perez", "0000"), kTooMany);
  EXPECT_EQ(attempts_.at("j").at("fallos"), 0);  // refusals while locked are not failures
  now_ms_ += 1;
  EXPECT_EQ(attempt("José Pérez", "1234"), "ok");
}

// All five spellings reduce to "zoe" and share one count, so the fifth locks that name. José's
// entry is separate and he still enters.
TEST_F(LoginTest, UnknownNamesLockThemselvesNotARealUser) {
  for (const char* name : {"ZOÉ", "zoe", "Zoe ", "ZOE", "zoé"}) attempt(name, "1234");
  EXPECT_EQ(attempts_.at("nombre:zoe").at("hasta"), now_ms_ + 60'000);
  EXPECT_EQ(attempt("Zoe", "1234"), kTooMany);
  EXPECT_EQ(attempt("José Pérez", "1234"), "ok");
}

// Both get the ordinary mismatch message but are counted differently: Beto is inactive and so
// counted under his name, Nico under his id.
TEST_F(LoginTest, UsersWhoCannotEnterAnswerAsAWrongCode) {
  EXPECT_EQ(attempt("Beto", "4321"), kNoMatch);  // given leave: never looked up
  EXPECT_TRUE(attempts_.contains("nombre:beto"));
  EXPECT_EQ(attempt("Nico", "1234"), kNoMatch);  // no code set
  EXPECT_EQ(attempts_.at("n").at("fallos"), 1);
}

// Rita's right code clears her two failures although it does not sign her in.
TEST_F(LoginTest, PhoneRolesAreSentToThePhoneWithTheirCountCleared) {
  attempt("Rita", "0000");
  attempt("Rita", "0001");
  EXPECT_EQ(attempt("Rita", "5678"), kPhone);
  EXPECT_FALSE(attempts_.contains("r"));
  EXPECT_EQ(attempt("Vero", "5678"), kPhone);
  EXPECT_FALSE(signed_in_.signed_in());
}

}  // namespace
}  // namespace quelvo::access
