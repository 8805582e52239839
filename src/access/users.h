#pragma once
// The shared users document (`meta` key `usuarios`): reading its list the one way every reader
// does, writing it back whole, the stamp repair at start, and how a signed-in user follows it.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "access/signed_in_user.h"

namespace quelvo::access {

struct User {
  std::string id;
  std::string nombre;              // trimmed, at most 40 characters
  std::string rol;                 // one of the eleven roles
  bool activo = true;              // false: given leave, cannot enter
  std::vector<std::string> areas;  // normalised
  std::string hash;                // the access digest, or empty when the user has no code
  std::string updated_at;          // empty when the stored entry had no stamp

  bool operator==(const User&) const = default;
};

// A removed user and the moment of removal.
struct Removal {
  std::string id;
  std::string updated_at;

  bool operator==(const Removal&) const = default;
};

inline constexpr std::size_t kRemovalLimit = 5000;

// The users of a stored `lista`. Anything that is not an array is empty; an entry without id, with
// an empty name or a role outside the eleven is skipped, and so is a later entry repeating an id.
// Ids are read as text (a number becomes its text), `activo` is true unless exactly false, a
// malformed hash reads as no code.
std::vector<User> normalised_users(const boost::json::value& lista);
// The normalised users of a stored document's `lista`.
std::vector<User> users_of(const boost::json::object& document);
// The user with that id, or nullptr.
const User* find_user(std::span<const User> users, std::string_view id);

// True when some active user has the role `administrador`.
bool has_active_administrator(std::span<const User> users);

// The user as stored: every field in normalised form; `updated_at` only when set.
boost::json::object to_json(const User& user);

// The whole document to store after a change: `lista` the given users, `bajas` the stored removals
// merged with the new ones (per id the latest stamp, a new one winning a tie; oldest first; only
// the last 5000), stamped `now` and marked `update` for the next sync.
boost::json::object users_document(std::span<const User> lista,
                                   const boost::json::value& stored_bajas,
                                   std::span<const Removal> removals, std::string_view now);

// Before anything reads the stored document at start: users without a stamp get the document's
// (or `now`), so the per-user merge with other devices has something to compare. Answers the
// document to write, or nothing when it is fine as it is or there is none (an empty object).
std::optional<boost::json::object> stamp_repair(const boost::json::object& document,
                                                std::string_view now);

enum class Follow {
  nothing,   // nobody is signed in
  sign_out,  // the user was removed, given leave or moved to a phone role
  update,    // keep the user in with the role, areas and name of the document
};

struct FollowDecision {
  Follow follow;
  SignedInUser user;  // the signed-in user to keep, for `update`
};

// What the signed-in user becomes after the users document changed (a local write, a sync, a
// restore), so a change made by an administrator on another device reaches them.
FollowDecision follow_users_document(std::span<const User> users, const SignedInUser& signed_in);

}  // namespace quelvo::access
