// A stored row as the table store reads it from the file: JSON text into the compact form, and
// every value of that form read back.
#include <boost/json/parse.hpp>
#include <cmath>
#include <cstdint>

#include "fuzz_input.h"
#include "store/row.h"

namespace {

void visit(const quelvo::store::Value& value, int depth) {
  using quelvo::store::Kind;
  (void)value.str();
  (void)value.integer();
  (void)value.number();
  (void)value.boolean();
  if (depth > 64 || (value.kind() != Kind::array && value.kind() != Kind::object)) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value.kind() == Kind::object) (void)quelvo::store::FieldKey::name_of(value.key_at(i));
    visit(value.at(i), depth + 1);
  }
}

// Equal documents, a number equal to the same number of another kind (an integer past the
// 64 bits is kept as a double) or read back by Boost.JSON, whose parser of this version may
// round the last bit of a double differently.
bool same(const boost::json::value& a, const boost::json::value& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.to_number<double>(), y = b.to_number<double>();
    return x == y || std::abs(x - y) <= 1e-15 * std::abs(x);
  }
  if (a.is_array() && b.is_array()) {
    const auto &x = a.get_array(), &y = b.get_array();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!same(x[i], y[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    const auto &x = a.get_object(), &y = b.get_object();
    if (x.size() != y.size()) return false;
    for (const auto& [key, value] : x) {
      const auto* other = y.if_contains(key);
      if (!other || !same(value, *other)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  const auto row = quelvo::store::Row::parse(text, "k");
  if (!row) return 0;
  visit(row->root(), 0);
  // The compact form answers the same document the text holds.
  boost::system::error_code error;
  const boost::json::value again = boost::json::parse(row->to_json(), error);
  if (error || !same(again, row->to_object())) __builtin_trap();
  return 0;
}
