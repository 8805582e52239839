/*
 * Reads, tests and updates failure entries inside a JSON object that the caller owns and stores.
 * Login derives one key per try and uses it for the lock test, the count and the clearing, so all
 * three work on the same entry.
 */
#include "access/login_attempts.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/fields.h"
#include "domain/json_text.h"

namespace quelvo::access {
namespace {

struct Entry {
  std::int64_t fallos = 0;
  std::int64_t hasta = 0;
};

// Clamped, so a stored number beyond what 64 bits hold cannot overflow the conversion.
std::int64_t whole_field(const boost::json::object& fields, std::string_view key) {
  // Just under the 64-bit maximum of about 9.22e18, which also leaves room for the +1 in
  // record_failure.
  constexpr double kLimit = 9e18;
  const std::optional<double> number = domain::number_field(fields, key);
  return number ? static_cast<std::int64_t>(std::clamp(*number, -kLimit, kLimit)) : 0;
}

Entry entry_of(const boost::json::object& attempts, std::string_view key) {
  const boost::json::value* stored = attempts.if_contains(key);
  const boost::json::object* fields = stored != nullptr ? stored->if_object() : nullptr;
  if (fields == nullptr) return {};
  return {whole_field(*fields, "fallos"), whole_field(*fields, "hasta")};
}

}  // namespace

boost::json::object read_attempts(std::string_view stored) {
  boost::system::error_code error;
  boost::json::value parsed = domain::parse_outside_json(stored, error);
  if (error || !parsed.is_object()) return {};
  return std::move(parsed.get_object());
}

std::string attempt_key(const User* matched, std::string_view typed_name) {
  if (matched != nullptr) return matched->id;
  return "nombre:" + domain::comparison_form(typed_name);
}

bool is_locked(const boost::json::object& attempts, std::string_view key, std::int64_t now_ms) {
  // The comparison is strict: a lock set at 1000 stores hasta 61000, so 60999 is still locked and
  // 61000 is not.
  return entry_of(attempts, key).hasta > now_ms;
}

bool record_failure(boost::json::object& attempts, std::string_view key, std::int64_t now_ms) {
  const std::int64_t fallos = entry_of(attempts, key).fallos + 1;
  const bool locks = fallos >= kFailuresBeforeLock;
  // With fallos 4 stored, this failure makes 5 and the entry becomes fallos 0 with hasta 60000 ms
  // ahead. Once that lock ends, it takes five new failures to lock again.
  attempts[key] = boost::json::object{{"fallos", locks ? 0 : fallos},
                                      {"hasta", locks ? now_ms + kLockMilliseconds : 0}};
  return locks;
}

void clear(boost::json::object& attempts, std::string_view key) { attempts.erase(key); }

}  // namespace quelvo::access
