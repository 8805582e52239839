/*
 * Turns the stored users document into User values and back, and keeps it ready for sync. Reading
 * goes through normalised_users, where read_user rejects or tidies an entry and the first good one
 * for an id stays. Writing goes through users_document, which builds a fresh document and merges
 * stored and new removals. stamp_repair instead works on a copy of the raw document, so it keeps
 * entries that reading would skip. follow_users_document takes a list already read and decides
 * whether the signed-in user stays.
 */
#include "access/users.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "access/access_digest.h"
#include "access/names.h"
#include "access/roles.h"
#include "domain/fields.h"

namespace quelvo::access {
namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;
using domain::text_field;

// Whole numbers below 2^53 are written without a fraction, as the phones write such ids.
std::string number_text(double number) {
  // The size test also keeps the cast within long long. 12.0 gives "12", while 12.5 goes on to
  // to_chars below.
  if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
    return std::to_string(static_cast<long long>(number));
  // to_chars without a precision writes the shortest text that reads back as the same double, at
  // most 24 characters, so 32 always suffice and the error code needs no check.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, written.ptr);
}

// An id as text: a text as it is, a number as its text, anything else as no id.
std::string id_text(const value* id) {
  if (id == nullptr) return {};
  if (const auto* text = id->if_string()) return std::string(*text);
  if (const auto* whole = id->if_int64()) return std::to_string(*whole);
  if (const auto* positive = id->if_uint64()) return std::to_string(*positive);
  if (const auto* number = id->if_double()) return number_text(*number);
  return {};
}

std::optional<User> read_user(const value& entry) {
  const object* fields = entry.if_object();
  if (fields == nullptr) return std::nullopt;
  User user;
  user.id = id_text(fields->if_contains("id"));
  user.nombre = stored_name(text_field(*fields, "nombre"));
  user.rol = std::string(text_field(*fields, "rol"));
  if (user.id.empty() || user.nombre.empty() || !is_known_role(user.rol)) return std::nullopt;
  const value* activo = fields->if_contains("activo");
  // Only a stored boolean false counts: a missing field, null, 0 or the text "false" all leave the
  // user active.
  user.activo = !(activo != nullptr && activo->is_bool() && !activo->get_bool());
  const value* areas = fields->if_contains("areas");
  if (areas != nullptr) user.areas = normalise_areas(*areas);
  const std::string_view hash = text_field(*fields, "hash");
  if (is_digest(hash)) user.hash = std::string(hash);
  user.updated_at = std::string(text_field(*fields, "updated_at"));
  return user;
}

array areas_json(std::span<const std::string> areas) {
  array list;
  for (const std::string& id : areas) list.emplace_back(id);
  return list;
}

// Removals by id in order of first appearance; a later entry with the same or a later stamp
// replaces the kept one, so the new removals, read last, win ties.
class RemovalMerge {
 public:
  void add(Removal removal) {
    if (removal.id.empty()) return;
    // index_ holds positions in kept_, which stay right because add only appends or overwrites in
    // place. The id is copied into the map before the removal is moved.
    const auto [at, is_new] = index_.try_emplace(removal.id, kept_.size());
    if (is_new)
      kept_.push_back(std::move(removal));
    else if (removal.updated_at >= kept_[at->second].updated_at)
      kept_[at->second] = std::move(removal);
  }

  // Oldest first, the last kRemovalLimit of them.
  std::vector<Removal> result() && {
    // Stamps compare as text, so they sort by time only when all are written in one fixed-width
    // format. Sorting puts the positions in index_ out of date, so nothing can be added
    // afterwards.
    std::stable_sort(kept_.begin(), kept_.end(), [](const Removal& a, const Removal& b) {
      return a.updated_at < b.updated_at;
    });
    // With 5003 kept, the three at the front are dropped; removals without a stamp sort first and
    // so go first.
    if (kept_.size() > kRemovalLimit)
      kept_.erase(kept_.begin(), kept_.end() - static_cast<std::ptrdiff_t>(kRemovalLimit));
    return std::move(kept_);
  }

 private:
  std::vector<Removal> kept_;
  std::unordered_map<std::string, std::size_t> index_;
};

Removal read_removal(const value& entry) {
  const object* fields = entry.if_object();
  // The empty id makes RemovalMerge::add ignore the entry.
  if (fields == nullptr) return {};
  return {id_text(fields->if_contains("id")), std::string(text_field(*fields, "updated_at"))};
}

array removals_json(std::span<const Removal> removals) {
  array list;
  list.reserve(removals.size());
  for (const Removal& removal : removals)
    list.emplace_back(object{{"id", removal.id}, {"updated_at", removal.updated_at}});
  return list;
}

std::vector<Removal> merged_removals(const value& stored_bajas, std::span<const Removal> removals) {
  RemovalMerge merge;
  if (const array* stored = stored_bajas.if_array())
    for (const value& entry : *stored) merge.add(read_removal(entry));
  for (const Removal& removal : removals) merge.add(removal);
  return std::move(merge).result();
}

bool is_sync_state(std::string_view state) {
  return state == "insert" || state == "update" || state == "synced";
}

// Gives every user entry without a stamp the given one; true when some entry was filled in.
bool fill_user_stamps(object& document, std::string_view stamp) {
  value* stored = document.if_contains("lista");
  array* lista = stored != nullptr ? stored->if_array() : nullptr;
  if (lista == nullptr) return false;
  bool filled = false;
  for (value& entry : *lista) {
    object* fields = entry.if_object();
    if (fields == nullptr || !text_field(*fields, "updated_at").empty()) continue;
    (*fields)["updated_at"] = stamp;
    filled = true;
  }
  return filled;
}

std::string_view stamp_for_users(const object& document, std::string_view now) {
  const std::string_view own = text_field(document, "updated_at");
  return own.empty() ? now : own;
}

}  // namespace

std::vector<User> normalised_users(const value& lista) {
  std::vector<User> users;
  const array* entries = lista.if_array();
  if (entries == nullptr) return users;
  std::unordered_set<std::string> taken;
  for (const value& entry : *entries) {
    std::optional<User> user = read_user(entry);
    // The id is claimed only after read_user accepts the entry: an entry with id 7 and no name
    // does not block a later, named 7. The number 7 and the text "7" count as the same id.
    if (user && taken.insert(user->id).second) users.push_back(std::move(*user));
  }
  return users;
}

std::vector<User> users_of(const object& document) {
  const value* lista = document.if_contains("lista");
  return lista != nullptr ? normalised_users(*lista) : std::vector<User>{};
}

const User* find_user(std::span<const User> users, std::string_view id) {
  const auto found =
      std::find_if(users.begin(), users.end(), [&](const User& user) { return user.id == id; });
  // Points into the caller's list, so it is valid only while that list is neither changed nor
  // destroyed.
  return found != users.end() ? &*found : nullptr;
}

bool has_active_administrator(std::span<const User> users) {
  return std::any_of(users.begin(), users.end(),
                     [](const User& user) { return user.activo && is_administrator(user.rol); });
}

object to_json(const User& user) {
  object stored{{"id", user.id},         {"nombre", user.nombre},           {"rol", user.rol},
                {"activo", user.activo}, {"areas", areas_json(user.areas)}, {"hash", user.hash}};
  if (!user.updated_at.empty()) stored["updated_at"] = user.updated_at;
  return stored;
}

object users_document(std::span<const User> lista, const value& stored_bajas,
                      std::span<const Removal> removals, std::string_view now) {
  array users;
  users.reserve(lista.size());
  for (const User& user : lista) users.emplace_back(to_json(user));
  // Only these five members are written; others of the stored document are not carried over. The
  // stamps of the users themselves stay as given.
  return object{{"key", "usuarios"},
                {"lista", std::move(users)},
                {"bajas", removals_json(merged_removals(stored_bajas, removals))},
                {"updated_at", now},
                {"sync_state", "update"}};
}

std::optional<object> stamp_repair(const object& document, std::string_view now) {
  if (document.empty()) return std::nullopt;  // no users document yet: nothing to repair
  object repaired = document;
  // The stamp is a view into document or now, not into the copy being changed, so it stays valid
  // while entries are filled.
  const bool filled = fill_user_stamps(repaired, stamp_for_users(document, now));
  const std::string_view state = text_field(document, "sync_state");
  if (filled && state == "synced") return repaired;
  if (!filled && is_sync_state(state)) return std::nullopt;
  // Reached with an unknown state, or when stamps were filled in an `insert` or `update` document;
  // either way it is marked `update` with a new stamp.
  repaired["updated_at"] = now;
  repaired["sync_state"] = "update";
  return repaired;
}

FollowDecision follow_users_document(std::span<const User> users, const SignedInUser& signed_in) {
  if (!signed_in.signed_in()) return {Follow::nothing, signed_in};
  const User* user =
      signed_in.usuario_id.empty() ? nullptr : find_user(users, signed_in.usuario_id);
  // An empty id in the session ends here too, since it was never looked up.
  if (user == nullptr || !user->activo || enters_on_phone(user->rol)) return {Follow::sign_out, {}};
  SignedInUser kept = signed_in;
  kept.rol = user->rol;
  kept.areas = user->areas;
  if (!user->nombre.empty()) kept.usuario_nombre = user->nombre;
  return {Follow::update, std::move(kept)};
}

}  // namespace quelvo::access
