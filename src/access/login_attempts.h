#pragma once
// Failed logins per key, as kept in the device's `quelvo_intentos` entry: key -> {fallos, hasta}.
// Every fifth consecutive failure locks the key for a minute. The moment is always passed in, in
// milliseconds since the epoch, so the clock can be stood still in tests.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "access/users.h"

namespace quelvo::access {

inline constexpr int kFailuresBeforeLock = 5;
inline constexpr std::int64_t kLockMilliseconds = 60'000;

// The stored entry read back: anything that is not a JSON object counts as no failures at all.
boost::json::object read_attempts(std::string_view stored);

// The user's id, or, when the typed name matches no active user, "nombre:" and the comparison form
// of the name, so failures with an unknown name lock that name and not somebody else.
std::string attempt_key(const User* matched, std::string_view typed_name);

// The key's lock lasts past `now_ms`. An unreadable entry is not locked.
bool is_locked(const boost::json::object& attempts, std::string_view key, std::int64_t now_ms);

// Counts one more failure for the key; true when this failure locked it.
bool record_failure(boost::json::object& attempts, std::string_view key, std::int64_t now_ms);

// Forgets the key's failures, after a successful login.
void clear(boost::json::object& attempts, std::string_view key);

}  // namespace quelvo::access
