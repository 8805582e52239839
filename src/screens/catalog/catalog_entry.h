#pragma once
// What the list editor does to the entries of one catalog list: build a new entry from what was
// typed, change the field edited in the list, remove an entry, and describe an entry in one line.
// The store saves whatever list it is given, so every check happens here.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screens/catalog/catalog_lists.h"

namespace quelvo::screens {

struct NewEntry {
  std::optional<boost::json::object> entry;
  std::string error;  // the first refusal, when there is no entry
};

// The typed text of each field, by key.
using TypedField = std::function<std::string(std::string_view key)>;

// The fields are checked in their order and the first refusal answers: "Falta <caption>." for a
// required one left empty, then the money and whole-number readings.
NewEntry new_entry(const CatalogList& list, const TypedField& typed, std::string id);

// How the person's screen names an entry: its id, or its position for an entry without one.
std::string entry_key(const boost::json::value& entry, std::size_t position);

// The list with the entry's whole-number field set to the typed text (removed when empty);
// nothing when the text is not a whole number or it is what is stored already.
std::optional<boost::json::array> with_field_changed(const boost::json::array& entries,
                                                     std::string_view key, std::string_view field,
                                                     std::string_view typed);

// The list without the entry; nothing when no entry has that key.
std::optional<boost::json::array> without_entry(const boost::json::array& entries,
                                                std::string_view key);

// The stored value of a field as its input shows it (empty when missing).
std::string field_text(const boost::json::object& entry, std::string_view field);

// The values under the name: the fields not edited in the list and not empty, joined by " · ".
std::string entry_summary(const CatalogList& list, const boost::json::object& entry);

}  // namespace quelvo::screens
