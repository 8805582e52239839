/*
 * Turns typed text into catalog entries and entries back into text. Entries are JSON objects
 * inside an array, and the functions that change or remove one work on a copy, returning nothing
 * when there is nothing to save. An entry is found by the key entry_key gives it, so the list must
 * be drawn with that same key. The fields of the CatalogList decide how each value is read and
 * shown.
 */
#include "screens/catalog/catalog_entry.h"

#include <boost/json/serialize.hpp>
#include <cmath>

#include "domain/comparison.h"
#include "domain/decimal.h"
#include "domain/money.h"
#include "domain/text.h"
#include "screens/catalog/whole_number.h"

namespace quelvo::screens {
namespace {

constexpr std::string_view kBadPrice = "El precio tiene que ser mayor a cero.";
constexpr std::string_view kBadCount = "La cantidad tiene que ser un número entero, desde cero.";

// Treats a stored null like a missing field, so callers need a single test.
const boost::json::value* stored(const boost::json::object& entry, std::string_view field) {
  const auto* value = entry.if_contains(field);
  return value == nullptr || value->is_null() ? nullptr : value;
}

// Whole numbers written as integers, whatever number type the document holds them in.
std::string number_text(const boost::json::value& value) {
  // Boost.JSON writes doubles in scientific form, so 12.0 would otherwise appear as 1.2E1 and not
  // as 12.
  if (value.is_double() && std::isfinite(value.get_double()) &&
      std::trunc(value.get_double()) == value.get_double())
    return std::to_string(static_cast<long long>(value.get_double()));
  return boost::json::serialize(value);
}

std::string shown_value(const ListField& field, const boost::json::value& value) {
  if (value.is_string()) return std::string(value.get_string());
  if (!value.is_number()) return {};
  if (field.money)  // kept in cents already
    return domain::format_money(domain::to_whole(value.to_number<double>()).value_or(0));
  if (field.key == "comision") return number_text(value) + " %";
  if (field.whole_number) return "Quedan " + number_text(value);
  return number_text(value);
}

bool same_as_stored(const boost::json::object& entry, std::string_view field,
                    std::optional<int> typed) {
  const auto* value = stored(entry, field);
  // If either side is missing, they match only when both are.
  if (value == nullptr || !typed) return value == nullptr && !typed;
  // Compared as numbers, so a stored 5.0 matches a typed 5; a stored text "5" does not, and typing
  // 5 replaces it.
  return value->is_number() && value->to_number<double>() == *typed;
}

NewEntry refused(std::string_view message) { return {std::nullopt, std::string(message)}; }

}  // namespace

// Goes through the fields in list order and stops at the first refusal, so one message comes back
// at a time and no partly filled entry does.
NewEntry new_entry(const CatalogList& list, const TypedField& typed, std::string id) {
  boost::json::object entry{{"id", std::move(id)}};
  for (const ListField& field : list.fields) {
    std::string text(domain::trim(typed(field.key)));
    if (field.required && text.empty())
      return refused("Falta " + domain::lower_case(field.caption) + ".");
    if (field.money) {
      std::optional<std::int64_t> cents = domain::read_money_text(text);
      if (!cents || *cents <= 0) return refused(kBadPrice);
      entry[field.key] = *cents;
    } else if (field.whole_number) {
      WholeNumberReading number = read_whole_number(text);
      if (!number.valid) return refused(kBadCount);
      // A valid reading without a number leaves the field out of the entry, where a text field
      // left blank is stored as empty text.
      if (number.number) entry[field.key] = *number.number;
    } else {
      entry[field.key] = text;
    }
  }
  return {std::move(entry), {}};
}

// An entry without a usable id is known by its place: the third one is "#2". Such a key holds only
// for the array it was made from, since removing an earlier entry shifts it.
std::string entry_key(const boost::json::value& entry, std::size_t position) {
  const auto* id = entry.is_object() ? entry.as_object().if_contains("id") : nullptr;
  if (id != nullptr && id->is_string() && !id->get_string().empty())
    return std::string(id->get_string());
  return "#" + std::to_string(position);
}

std::optional<boost::json::array> with_field_changed(const boost::json::array& entries,
                                                     std::string_view key, std::string_view field,
                                                     std::string_view typed) {
  WholeNumberReading number = read_whole_number(typed);
  if (!number.valid) return std::nullopt;
  boost::json::array changed = entries;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (entry_key(changed[i], i) != key || !changed[i].is_object()) continue;
    boost::json::object& entry = changed[i].as_object();
    // An unchanged value gives the same answer as an invalid text or an unknown key: nothing to
    // save.
    if (same_as_stored(entry, field, number.number)) return std::nullopt;
    if (number.number)
      entry[field] = *number.number;
    else
      entry.erase(field);
    // Stops at the first entry with the key; later ones are left alone.
    return changed;
  }
  return std::nullopt;
}

std::optional<boost::json::array> without_entry(const boost::json::array& entries,
                                                std::string_view key) {
  boost::json::array kept;
  // Keys are made from positions in the original array, not in `kept`, so "#2" still means the
  // third entry after one has been dropped.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entry_key(entries[i], i) != key) kept.push_back(entries[i]);
  if (kept.size() == entries.size()) return std::nullopt;
  return kept;
}

// Gives the bare value, without the money format, percent sign or "Quedan" that the summary adds.
std::string field_text(const boost::json::object& entry, std::string_view field) {
  const auto* value = stored(entry, field);
  if (value == nullptr) return {};
  return value->is_string() ? std::string(value->get_string()) : number_text(*value);
}

std::string entry_summary(const CatalogList& list, const boost::json::object& entry) {
  std::string summary;
  for (const ListField& field : list.fields) {
    if (field.key == "nombre" || field.editable_in_list) continue;
    const auto* value = stored(entry, field.key);
    std::string shown = value ? shown_value(field, *value) : std::string();
    // Skipped before the separator is added, so an empty text does not leave two dots in a row.
    if (shown.empty()) continue;
    if (!summary.empty()) summary += " · ";
    summary += shown;
  }
  return summary;
}

}  // namespace quelvo::screens
