/*
 * Exercises adding, changing and removing users as operations that take a list and answer with a
 * UserListChange: the new users, the removals to record and an error text that is empty on
 * success. The fixture holds four users with different roles, and change() leaves its answer in
 * result_, from which changed() reads, so change() has to be called first. Nothing is written back
 * to users_, so successive changes in a test do not add up.
 */
#include "access/user_changes.h"

#include <gtest/gtest.h>

#include "access/access_digest.h"

namespace quelvo::access {
namespace {

constexpr const char* kNow = "2025-06-01T12:00:00.000Z";
constexpr const char* kThen = "2025-01-01T00:00:00.000Z";

class UserChanges : public ::testing::Test {
 protected:
  // Acts as user "s", the one signed in, which is why removing "s" meets the own-account rule in
  // the refusals below.
  std::string change(std::string_view id, const UserChange& what) {
    result_ = change_user(users_, id, what, "s", kNow);
    return result_.error;
  }
  // The id has to be in the latest result: find_user answers null for one that is not, and a
  // refused change leaves the list empty.
  const User& changed(std::string_view id) { return *find_user(result_.users, id); }

  std::vector<User> users_ = {
      {"s", "Sara", "administrador", true, {}, access_digest("1111"), kThen},
      {"d", "Dev", "desarrollador", true, {}, access_digest("2222"), kThen},
      {"m", "Mara", "mixto", true, {"ventas"}, access_digest("3333"), kThen},
      {"v", "Vero", "ventas", true, {}, access_digest("4444"), kThen},
  };
  UserListChange result_;
};

TEST_F(UserChanges, AddingAUserStoresItsDigestAndStamp) {
  const UserListChange added = add_user(
      users_, {"  Ana  ", "mixto", "2468", "2468", {"x", "compras", "compras"}}, "n", kNow);
  ASSERT_TRUE(added.ok()) << added.error;
  // The name is trimmed, the unknown area "x" is dropped and the repeated "compras" is kept once.
  EXPECT_EQ(added.users.back(),
            (User{"n", "Ana", "mixto", true, {"compras"}, access_digest("2468"), kNow}));
  // Areas sent with a role other than mixto are dropped without an error.
  EXPECT_EQ(add_user(users_, {"Ana", "ventas", "2468", "2468", {"compras"}}, "n", kNow)
                .users.back()
                .areas,
            std::vector<std::string>{});
  // Names are compared without regard to case, so "mara" clashes with the stored "Mara".
  EXPECT_EQ(add_user(users_, {"mara", "ventas", "2468", "2468", {}}, "n", kNow).error,
            "Ya hay una persona con ese nombre.");
}

TEST_F(UserChanges, FirstAdministratorIsAlwaysAnAdministrator) {
  EXPECT_EQ(create_first_administrator(users_, {"Ana", "", "2468", "2468", {}}, "n", kNow).error,
            "Ya hay un administrador. Entre con esa cuenta.");
  // The role asked for, "ventas", has no effect: the stored user is an administrator.
  const UserListChange first =
      create_first_administrator({}, {" Ana ", "ventas", "2468", "2468", {}}, "n", kNow);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(
      first.users,
      (std::vector<User>{{"n", "Ana", "administrador", true, {}, access_digest("2468"), kNow}}));
  EXPECT_EQ(create_first_administrator({}, {"A", "", "2468", "2468", {}}, "n", kNow).error,
            "Falta el nombre de la persona.");
}

TEST_F(UserChanges, ANewCodeReplacesTheDigest) {
  // The id is unknown here as well, so this shows that the code is judged before the user is
  // looked up.
  EXPECT_EQ(change_code(users_, "zz", "12", "12", kNow).error,
            "El código tiene entre 4 y 8 números.");
  EXPECT_EQ(change_code(users_, "zz", "1234", "1234", kNow).error, "No se encontró esa persona.");
  const UserListChange renewed = change_code(users_, "d", "9876", "9876", kNow);
  ASSERT_TRUE(renewed.ok());
  EXPECT_EQ(find_user(renewed.users, "d")->hash, access_digest("9876"));
  EXPECT_EQ(find_user(renewed.users, "d")->updated_at, kNow);
  // Only the user whose code changes gets the new stamp.
  EXPECT_EQ(find_user(renewed.users, "s")->updated_at, kThen);
}

// Some rows break two rules at once. Removing "s" would also leave no active administrator, yet
// the answer is about the own account; a developer account is refused whatever the change. Areas
// that are all unknown count as none marked.
TEST_F(UserChanges, RefusalsComeFromTheFirstRuleThatFails) {
  const struct {
    const char* id;
    UserChange what;
    const char* error;
  } cases[] = {
      {"zz", {}, "No se encontró esa persona."},
      {"d", {.activo = false}, "La cuenta de desarrollador no se modifica desde aquí."},
      {"d", {.eliminar = true}, "La cuenta de desarrollador no se modifica desde aquí."},
      {"s", {.eliminar = true}, "No puede eliminar la cuenta con la que entró."},
      {"v", {.rol = "jefe"}, "Seleccione el tipo de usuario."},
      {"v", {.rol = "desarrollador"}, "Ya hay una cuenta de desarrollador."},
      {"v", {.rol = "mixto"}, "Marque al menos un área."},
      {"m", {.areas = std::vector<std::string>{"gerencia"}}, "Marque al menos un área."},
      {"s", {.rol = "ventas"}, "Tiene que quedar al menos un administrador activo."},
      {"s", {.activo = false}, "Tiene que quedar al menos un administrador activo."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(change(c.id, c.what), c.error) << c.id << " " << c.error;
    // A refusal carries an empty list, not the unchanged users, so the error has to be checked
    // before the list is used.
    EXPECT_TRUE(result_.users.empty());
  }
}

TEST_F(UserChanges, TheLastAdministratorCannotBeRemoved) {
  // With a second active administrator, "s" can go, provided somebody else is the one signed in.
  users_.push_back({"t", "Tina", "administrador", true, {}, "", kThen});
  const UserListChange removed = change_user(users_, "s", {.eliminar = true}, "t", kNow);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.removals, (std::vector<Removal>{{"s", kNow}}));
  // Continues from removed.users, where "t" is the last administrator. Acting as "other" keeps the
  // own-account rule from answering first.
  EXPECT_EQ(change_user(removed.users, "t", {.eliminar = true}, "other", kNow).error,
            "Tiene que quedar al menos un administrador activo.");
}

TEST_F(UserChanges, RemovalLeavesTheListAndIsRecorded) {
  EXPECT_EQ(change("v", {.eliminar = true}), "");
  EXPECT_EQ(find_user(result_.users, "v"), nullptr);
  EXPECT_EQ(result_.users.size(), 3u);
  EXPECT_EQ(result_.removals, (std::vector<Removal>{{"v", kNow}}));
}

TEST_F(UserChanges, ChangesKeepAreasOnlyForMixtoAndStampTheUser) {
  // Leaving mixto empties the areas: the stored {"ventas"} is gone, while the digest stays.
  EXPECT_EQ(change("m", {.rol = "compras"}), "");
  EXPECT_EQ(changed("m"), (User{"m", "Mara", "compras", true, {}, access_digest("3333"), kNow}));
  EXPECT_EQ(changed("v").updated_at, kThen);

  EXPECT_EQ(change("v", {.rol = "mixto",
                         .areas = std::vector<std::string>{"administracion", "x", "ventas"}}),
            "");
  EXPECT_EQ(changed("v").areas, (std::vector<std::string>{"administracion", "ventas"}));

  // "m" is mixto again because this starts from users_, and a change that names no areas keeps the
  // ones stored.
  EXPECT_EQ(change("m", {.activo = false}), "");
  EXPECT_FALSE(changed("m").activo);
  EXPECT_EQ(changed("m").areas, std::vector<std::string>{"ventas"});
  EXPECT_TRUE(result_.removals.empty());
}

}  // namespace
}  // namespace quelvo::access
