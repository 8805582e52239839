/*
 * Rebuilds the last voucher numbers from a stored document, with kStarts as the floor of each
 * type.
 */
#include "domain/numbering.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace quelvo::domain {
namespace {

struct Start {
  std::string_view type;
  std::int64_t last;
};
// default_numbering repeats these numbers except X, so a change here must be made there too.
constexpr std::array<Start, 5> kStarts = {{{"A", 9}, {"B", 39}, {"NCA", 0}, {"NCB", 0}, {"X", 0}}};
constexpr std::int64_t kHighest = 99'999'999;

std::optional<std::int64_t> whole_number(const boost::json::value* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  double number = value->to_number<double>();
  // NaN is refused as well, since it never equals itself. The range test must precede the cast,
  // which is undefined for values that do not fit.
  if (std::trunc(number) != number || number < 0 || number > kHighest) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

}  // namespace

boost::json::object default_numbering() {
  return {{"key", "numeracion"}, {"A", 9}, {"B", 39}, {"NCA", 0}, {"NCB", 0}};
}

boost::json::object normalised_numbering(const boost::json::object& stored) {
  boost::json::object out;
  for (const Start& start : kStarts) {
    std::optional<std::int64_t> kept = whole_number(stored.if_contains(start.type));
    // A stored B of 12 gives 39, while 57 stays 57.
    out[start.type] = kept && *kept > start.last ? *kept : start.last;
  }
  return out;
}

}  // namespace quelvo::domain
