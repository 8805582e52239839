/*
 * Holds the fixed table of purposes and reads the per-account fields of a settings object, whose
 * keys join a prefix and the account number, as in `porcentaje_2`. Purposes are resolved in
 * purpose_of_account, which both account_of_purpose and normalise_settings use, so they agree on
 * the fallback for an unknown one. The readers leave the object untouched, and normalise_settings
 * works on a copy.
 */
#include "domain/settings.h"

#include <cstdlib>
#include <optional>

#include "domain/decimal.h"
#include "domain/fields.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

constexpr std::array<Purpose, kAccountCount> kPurposes = {{
    {"mercaderia", "Mercadería", "Se utiliza únicamente para compras de mercadería.",
     "Registrar compra", "compra"},
    {"gastos", "Gastos", "Se utiliza para pagos operativos, como combustible o insumos.",
     "Registrar un pago", "pago"},
    {"reparto", "Reparto", "Corresponde al reparto. Solo admite retiros.", "Retirar de reparto",
     "retiro"},
    {"ganancia", "Ganancia", "Utilidad del negocio. Solo admite retiros.", "Retirar ganancia",
     "retiro"},
}};

bool is_account(int account) { return account >= 1 && account <= kAccountCount; }

std::string field(std::string_view prefix, int account) {
  return std::string(prefix) + std::to_string(account);
}

std::string numbered_default_name(int account) { return field("Cuenta ", account); }

std::optional<double> percentage_of(const boost::json::object& settings, int account) {
  const std::string key = field("porcentaje_", account);
  if (const auto number = number_field(settings, key)) return number;
  // Copied into a std::string because strtod needs a terminating null, which a trimmed view does
  // not guarantee.
  const std::string text(trim(text_field(settings, key)));
  if (!parse_decimal(text)) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// Percentages are compared in whole hundredths so 33.33 + 33.33 + 33.34 is exactly 100.
double hundredths_sum(std::span<const double> values) {
  double sum = 0;
  // Rounding makes each term a whole number, and doubles add whole numbers of this size exactly.
  // That is what lets sums_to_100 compare with ==.
  for (double value : values) sum += round_half_up(value * 100);
  return sum;
}

}  // namespace

const std::array<Purpose, kAccountCount>& purposes() { return kPurposes; }

const Purpose* find_purpose(std::string_view id) {
  for (const Purpose& purpose : kPurposes)
    if (purpose.id == id) return &purpose;
  return nullptr;
}

std::string_view default_purpose(int account) {
  // The range check guards the array index; account 1 reads entry 0.
  return is_account(account) ? kPurposes[account - 1].id : std::string_view{};
}

boost::json::object default_settings() {
  boost::json::object row;
  row["id"] = 1;
  for (int n = 1; n <= kAccountCount; ++n) row[field("nombre_", n)] = kPurposes[n - 1].label;
  for (int n = 1; n <= kAccountCount; ++n) row[field("porcentaje_", n)] = 25;
  for (int n = 1; n <= kAccountCount; ++n) row[field("proposito_", n)] = kPurposes[n - 1].id;
  row["updated_at"] = "1970-01-01T00:00:00.000Z";
  row["origen"] = "seed";
  row["sync_state"] = "synced";
  return row;
}

std::string_view purpose_of_account(const boost::json::object& settings, int account) {
  // The id returned is the table's own, not a view into the settings, so it stays valid after the
  // object is gone.
  if (const Purpose* stored = find_purpose(text_field(settings, field("proposito_", account))))
    return stored->id;
  return default_purpose(account);
}

// When two accounts hold the same purpose, the lower number wins.
int account_of_purpose(const boost::json::object& settings, std::string_view purpose) {
  for (int n = 1; n <= kAccountCount; ++n)
    if (purpose_of_account(settings, n) == purpose) return n;
  return 0;
}

std::string account_name(const boost::json::object& settings, int account) {
  const std::string_view name = trim(text_field(settings, field("nombre_", account)));
  return name.empty() ? numbered_default_name(account) : std::string(name);
}

std::array<double, kAccountCount> percentages(const boost::json::object& settings) {
  std::array<double, kAccountCount> values{};
  for (int n = 1; n <= kAccountCount; ++n) values[n - 1] = percentage_of(settings, n).value_or(0);
  return values;
}

double percentage_sum(std::span<const double> values) { return hundredths_sum(values) / 100; }

// Three values of 33.333 round to 3333 each and give 9999, so they do not pass.
bool sums_to_100(std::span<const double> values) { return hundredths_sum(values) == 10000; }

boost::json::object normalise_settings(const boost::json::object& settings) {
  boost::json::object normal = settings;
  for (int n = 1; n <= kAccountCount; ++n) {
    // Resolved before the name, whose replacement is the label of this purpose. For accounts 1 to
    // 4 the result is an id from the table, so find_purpose below does not return nullptr.
    const std::string_view purpose = purpose_of_account(settings, n);
    normal[field("proposito_", n)] = purpose;
    const std::string_view name = trim(text_field(settings, field("nombre_", n)));
    // Account 2 named "Cuenta 2" with the purpose `reparto` becomes "Reparto"; the name "Cuenta 3"
    // on account 2 is kept, as the number must match.
    if (name.empty() || name == numbered_default_name(n))
      normal[field("nombre_", n)] = find_purpose(purpose)->label;
  }
  return normal;
}

}  // namespace quelvo::domain
