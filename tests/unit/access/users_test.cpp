/*
 * Follows the users document from stored JSON to the decisions taken on it. normalised_users reads
 * the list leniently into User values, to_json and users_document write it back together with the
 * removals, stamp_repair fills in missing stamps, and follow_users_document says whether the
 * person signed in stays, changes or leaves. Written documents are compared as serialized text, so
 * the order of their fields is checked along with their values.
 */
#include "access/users.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "access/access_digest.h"

namespace quelvo::access {
namespace {

using boost::json::object;
using boost::json::parse;

// A digest in the accepted form is needed, because a malformed hash is read as empty and the round
// trips would not match.
const std::string kDigest = access_digest("1234");

std::vector<User> read(std::string_view lista) { return normalised_users(parse(lista)); }

// Puts a blank after each id, so "" means that nothing was kept and "7 " that exactly one user
// was.
std::string ids(const std::vector<User>& users) {
  std::string out;
  for (const User& user : users) out += user.id + " ";
  return out;
}

// Ids may be text or numbers and are compared as text: 7 and 7.0 both become "7", so a later entry
// with the id "7" is a duplicate. Roles have to match exactly, capitals included, and a single
// user object in place of the list reads as no users.
TEST(UsersNormalisation, SkipsEntriesThatCannotBeUsers) {
  const struct {
    const char* lista;
    const char* kept;
  } cases[] = {
      {R"([{"nombre":"Ana","rol":"ventas"}])", ""},
      {R"([{"id":"","nombre":"Ana","rol":"ventas"}])", ""},
      {R"([{"id":null,"nombre":"Ana","rol":"ventas"}])", ""},
      {R"([{"id":true,"nombre":"Ana","rol":"ventas"}])", ""},
      {R"([{"id":"a","nombre":"  ","rol":"ventas"}])", ""},
      {R"([{"id":"a","nombre":7,"rol":"ventas"}])", ""},
      {R"([{"id":"a","rol":"ventas"}])", ""},
      {R"([{"id":"a","nombre":"Ana","rol":"jefe"}])", ""},
      {R"([{"id":"a","nombre":"Ana","rol":"Ventas"}])", ""},
      {R"([{"id":"a","nombre":"Ana"}])", ""},
      {R"(["a",3,null,[]])", ""},
      {R"({"id":"a","nombre":"Ana","rol":"ventas"})", ""},
      {R"(null)", ""},
      {R"([{"id":7,"nombre":"Ana","rol":"ventas"}])", "7 "},
      {R"([{"id":7.0,"nombre":"Ana","rol":"ventas"}])", "7 "},
      {R"([{"id":1.5,"nombre":"Ana","rol":"ventas"}])", "1.5 "},
      {R"([{"id":"a","nombre":"Ana","rol":"ventas"},{"id":"a","nombre":"Bea","rol":"compras"}])",
       "a "},
      {R"([{"id":7,"nombre":"Ana","rol":"ventas"},{"id":"7","nombre":"Bea","rol":"compras"}])",
       "7 "},
      // A skipped entry does not take its id away from a later valid one.
      {R"([{"id":"a","nombre":"Ana","rol":"jefe"},{"id":"a","nombre":"Bea","rol":"compras"}])",
       "a "},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(read(c.lista)), c.kept) << c.lista;
}

TEST(UsersNormalisation, FirstOccurrenceOfAnIdWins) {
  const auto users = read(
      R"([{"id":"a","nombre":"Ana","rol":"ventas"},{"id":"a","nombre":"Bea","rol":"compras"}])");
  // Stops the test on a wrong size, since indexing an empty vector below would be undefined.
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].nombre, "Ana");
}

TEST(UsersNormalisation, KeepsFieldsInNormalisedForm) {
  // Has something to tidy in several fields: blanks around the name, an unknown area, a repeated
  // area and a field that User does not have.
  const std::string lista = R"([{"id":"a","nombre":"  María José  ","rol":"mixto","activo":false,
    "areas":["administracion","x","ventas","administracion"],"hash":")" +
                            kDigest + R"(","updated_at":"2025-01-02T03:04:05.006Z","extra":1}])";
  const auto users = read(lista);
  ASSERT_EQ(users.size(), 1u);
  const User expected{"a",
                      "María José",
                      "mixto",
                      false,
                      {"administracion", "ventas"},
                      kDigest,
                      "2025-01-02T03:04:05.006Z"};
  EXPECT_EQ(users[0], expected);
}

// Only a JSON false makes a user inactive; "false", 0 and null leave the user active. A hash is
// kept in lowercase only: the same 64 digits in capitals read as no hash. A stamp that is not text
// reads as empty.
TEST(UsersNormalisation, ActivoHashAndStampEdgeCases) {
  const struct {
    const char* extra;
    bool activo;
    bool has_hash;
    const char* updated_at;
  } cases[] = {
      {"", true, false, ""},
      {R"(,"activo":"false")", true, false, ""},
      {R"(,"activo":0)", true, false, ""},
      {R"(,"activo":null)", true, false, ""},
      {R"(,"hash":"ABCDEF")", true, false, ""},
      {R"(,"hash":"7292A3FC97F3F363698D2D694F28E6DCA5893F5A63228AAB826329606D6BAC18")", true, false,
       ""},
      {R"(,"hash":"7292a3fc97f3f363698d2d694f28e6dca5893f5a63228aab826329606d6bac18")", true, true,
       ""},
      {R"(,"updated_at":"")", true, false, ""},
      {R"(,"updated_at":1700000000000)", true, false, ""},
      {R"(,"updated_at":"2025-05-01T00:00:00.000Z")", true, false, "2025-05-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    // Each extra brings its own leading comma, so the empty one still leaves valid JSON.
    const std::string lista =
        std::string(R"([{"id":"a","nombre":"Ana","rol":"ventas")") + c.extra + "}]";
    const auto users = read(lista);
    ASSERT_EQ(users.size(), 1u) << lista;
    EXPECT_EQ(users[0].activo, c.activo) << lista;
    EXPECT_EQ(!users[0].hash.empty(), c.has_hash) << lista;
    EXPECT_EQ(users[0].updated_at, c.updated_at) << lista;
  }
}

TEST(UsersNormalisation, NamesAreCutToFortyCharacters) {
  std::string name;
  for (int i = 0; i < 41; ++i) name += "ñ";
  // The blank before the name shows that trimming comes before cutting; the other way round it
  // would use up one of the forty places and leave 39 letters.
  const auto users = read(R"([{"id":"a","nombre":" )" + name + R"( ","rol":"ventas"}])");
  ASSERT_EQ(users.size(), 1u);
  // Each "ñ" is two bytes, so forty of the 41 letters are the first 80 bytes.
  EXPECT_EQ(users[0].nombre, name.substr(0, 80));
}

TEST(UsersDocument, StoredFormRoundTrips) {
  const User stamped{"a", "Ana", "mixto", false, {"compras"}, kDigest, "2025-01-01T00:00:00.000Z"};
  const User unstamped{"b", "Bea", "ventas", true, {}, "", ""};
  // A missing stamp is left out of the written user altogether, whereas an empty hash and empty
  // areas are written.
  EXPECT_EQ(boost::json::serialize(to_json(unstamped)),
            R"({"id":"b","nombre":"Bea","rol":"ventas","activo":true,"areas":[],"hash":""})");
  boost::json::array lista{to_json(stamped), to_json(unstamped)};
  // Both forms read back equal, so a user without the updated_at field gets the empty stamp again.
  EXPECT_EQ(normalised_users(lista), (std::vector<User>{stamped, unstamped}));
}

TEST(UsersDocument, WritesTheListWithStampAndState) {
  const User ana{"a", "Ana", "ventas", true, {}, "", "2025-01-01T00:00:00.000Z"};
  // The stored removals are a null value here, as when there is no earlier document, and come out
  // as an empty list.
  const object document =
      users_document(std::vector<User>{ana}, boost::json::value(), {}, "2025-06-01T10:00:00.000Z");
  // The user keeps the stamp it had; the time passed in goes to the document alone, which is
  // marked for sending.
  EXPECT_EQ(boost::json::serialize(document),
            R"({"key":"usuarios","lista":[{"id":"a","nombre":"Ana","rol":"ventas","activo":true,)"
            R"("areas":[],"hash":"","updated_at":"2025-01-01T00:00:00.000Z"}],"bajas":[],)"
            R"("updated_at":"2025-06-01T10:00:00.000Z","sync_state":"update"})");
  EXPECT_EQ(users_of(document), std::vector<User>{ana});
}

// Runs users_document without users and returns just the merged removals. The "now" it passes
// stamps the document and does not reach them.
std::string bajas_after(std::string_view stored, const std::vector<Removal>& removals) {
  const object document = users_document({}, parse(stored), removals, "now");
  return boost::json::serialize(document.at("bajas"));
}

// Stamps such as "t1" and "t3" are ordered as text, which also orders ISO times of a single format
// by time. In the first row the stored t3 and t1 and the new t2 come out as b, c, a. When an id
// comes twice, the later stamp stays.
TEST(UsersDocument, RemovalsKeepTheLatestStampPerIdOldestFirst) {
  const struct {
    const char* stored;
    std::vector<Removal> removals;
    const char* bajas;
  } cases[] = {
      {R"([{"id":"a","updated_at":"t3"},{"id":"b","updated_at":"t1"}])",
       {{"c", "t2"}},
       R"([{"id":"b","updated_at":"t1"},{"id":"c","updated_at":"t2"},{"id":"a","updated_at":"t3"}])"},
      // An older removal of the same id does not replace the stored one, a later one does.
      {R"([{"id":"a","updated_at":"t3"}])", {{"a", "t2"}}, R"([{"id":"a","updated_at":"t3"}])"},
      {R"([{"id":"a","updated_at":"t3"}])", {{"a", "t4"}}, R"([{"id":"a","updated_at":"t4"}])"},
      // Equal stamps keep the order of first appearance: stored ones, then new ones.
      {R"([{"id":"x","updated_at":"t1"},{"id":"y","updated_at":"t1"}])",
       {{"w", "t1"}, {"x", "t1"}},
       R"([{"id":"x","updated_at":"t1"},{"id":"y","updated_at":"t1"},{"id":"w","updated_at":"t1"}])"},
      // What is stored is read leniently: no id is dropped, a number id becomes text, a missing
      // stamp reads as the oldest, extra fields are not kept.
      {R"([{"updated_at":"t1"},{"id":5,"updated_at":"t2","x":1},{"id":"n"},"z"])",
       {},
       R"([{"id":"n","updated_at":""},{"id":"5","updated_at":"t2"}])"},
      {R"({"id":"a"})", {{"b", "t1"}}, R"([{"id":"b","updated_at":"t1"}])"},
  };
  for (const auto& c : cases) EXPECT_EQ(bajas_after(c.stored, c.removals), c.bajas) << c.stored;
}

// The padding to six digits makes text order agree with number order: 000999 comes before 001000,
// while unpadded "1000" would come before "999". The text takes 26 characters and its end mark,
// which fits the buffer.
std::string stamp(int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "2025-01-01T00:00:00.%06d", n);
  return buffer;
}

TEST(UsersDocument, OnlyTheLatestFiveThousandRemovalsAreKept) {
  boost::json::array stored;
  for (int n = 1; n <= 5000; ++n)
    stored.push_back(object{{"id", "u" + std::to_string(n)}, {"updated_at", stamp(n)}});
  // With 5001 removals one has to go, and it is the oldest: u1 drops out, so the list starts at u2
  // and ends with the new one.
  const object later =
      users_document({}, stored, std::vector<Removal>{{"new", stamp(5001)}}, "now");
  const auto& bajas = later.at("bajas").as_array();
  ASSERT_EQ(bajas.size(), 5000u);
  EXPECT_EQ(bajas.front().at("id"), "u2");
  EXPECT_EQ(bajas.back().at("id"), "new");

  // Here the new removal has the oldest stamp, so it is the one dropped and u1 stays. What counts
  // is the stamp, not the order of arrival.
  const object older = users_document({}, stored, std::vector<Removal>{{"old", stamp(0)}}, "now");
  EXPECT_EQ(older.at("bajas").as_array().front().at("id"), "u1");
  EXPECT_EQ(older.at("bajas").as_array().size(), 5000u);
}

// Two things call for a write: a user without a stamp, and a sync state that is missing or
// unknown. The second applies even if the users are all stamped or the list is not an array. A
// pending document whose users all have stamps is left as it is, and entries that are not objects
// are passed over.
TEST(UsersStampRepair, FillsMissingStampsAndSaysWhatToWrite) {
  const struct {
    const char* document;
    const char* written;  // "" when nothing is written
  } cases[] = {
      // Filled in while synced: the same stamp and state, so it is not sent again.
      {R"({"key":"usuarios","lista":[{"id":"a"},{"id":"b","updated_at":"t0"}],"updated_at":"D",)"
       R"("sync_state":"synced"})",
       R"({"key":"usuarios","lista":[{"id":"a","updated_at":"D"},{"id":"b","updated_at":"t0"}],)"
       R"("updated_at":"D","sync_state":"synced"})"},
      // Filled in while pending: stamped now and sent.
      {R"({"lista":[{"id":"a","updated_at":""}],"updated_at":"D","sync_state":"insert"})",
       R"({"lista":[{"id":"a","updated_at":"D"}],"updated_at":"NOW","sync_state":"update"})"},
      // No stamp of its own: users take now, the document keeps having none.
      {R"({"lista":[{"id":"a"}],"sync_state":"synced"})",
       R"({"lista":[{"id":"a","updated_at":"NOW"}],"sync_state":"synced"})"},
      {R"({"lista":[{"id":"a","updated_at":"t0"}],"updated_at":"D","sync_state":"synced"})", ""},
      {R"({"lista":[{"id":"a","updated_at":"t0"}],"updated_at":"D","sync_state":"insert"})", ""},
      {R"({"lista":[],"updated_at":"D","sync_state":"update"})", ""},
      {R"({"lista":[{"id":"a","updated_at":"t0"}],"updated_at":"D"})",
       R"({"lista":[{"id":"a","updated_at":"t0"}],"updated_at":"NOW","sync_state":"update"})"},
      {R"({"lista":"x","updated_at":"D","sync_state":"raro"})",
       R"({"lista":"x","updated_at":"NOW","sync_state":"update"})"},
      {R"({"lista":["x",{"id":"a","updated_at":"t0"}],"updated_at":"D","sync_state":"synced"})",
       ""},
      {"{}", ""},  // no users document at all
  };
  for (const auto& c : cases) {
    const auto written = stamp_repair(parse(c.document).as_object(), "NOW");
    // No document to write becomes "", which lets the table hold both outcomes as text.
    EXPECT_EQ(written ? boost::json::serialize(*written) : "", c.written) << c.document;
  }
}

// The list has one user for each outcome: "b" is inactive, "r" and "v" are active with a digest
// but have roles that may not enter, and "a" and "s" may stay.
class UsersFollow : public ::testing::Test {
 protected:
  const std::vector<User> users_ = {
      {"a", "Ana Gómez", "mixto", true, {"compras"}, kDigest, ""},
      {"b", "Beto", "ventas", false, {}, kDigest, ""},
      {"r", "Rita", "repartidor", true, {}, kDigest, ""},
      {"v", "Vero", "vendedor", true, {}, kDigest, ""},
      {"s", "Sara", "administrador", true, {}, kDigest, ""},
  };
  // Differs from user "a" of the list in role, name and areas, so an update has all three to bring
  // over.
  const SignedInUser ana_ = {"ventas", "a", "Ana", {}};
};

TEST_F(UsersFollow, SignsOutWhoCanNoLongerEnter) {
  // One reason for each id: empty, not in the list, inactive, and two roles that do not enter
  // here.
  for (const char* id : {"", "zz", "b", "r", "v"}) {
    SignedInUser user = ana_;
    user.usuario_id = id;
    EXPECT_EQ(follow_users_document(users_, user).follow, Follow::sign_out) << id;
  }
  // An empty list counts as the user being gone, not as a reason to wait.
  EXPECT_EQ(follow_users_document({}, ana_).follow, Follow::sign_out);
}

TEST_F(UsersFollow, TakesRoleAreasAndNameOfTheDocument) {
  const FollowDecision decision = follow_users_document(users_, ana_);
  EXPECT_EQ(decision.follow, Follow::update);
  EXPECT_EQ(decision.user, (SignedInUser{"mixto", "a", "Ana Gómez", {"compras"}}));

  // Role and name already agree, so the areas are what changes: an administrator holds none, and
  // the "ventas" of the session is cleared.
  const SignedInUser sara = {"administrador", "s", "Sara", {"ventas"}};
  EXPECT_EQ(follow_users_document(users_, sara).user,
            (SignedInUser{"administrador", "s", "Sara", {}}));
}

TEST_F(UsersFollow, NobodySignedInIsLeftAlone) {
  // The empty id above was signed out because it came with a role. A default SignedInUser has no
  // role either, and there is nobody to sign out.
  EXPECT_EQ(follow_users_document(users_, SignedInUser{}).follow, Follow::nothing);
}

}  // namespace
}  // namespace quelvo::access
