#pragma once
// Rows for the rules' tests, written as the JSON the table store keeps. A row's key is its `id`
// when it has one.
#include <boost/json/parse.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "store/row.h"

namespace quelvo::domain::testing {

inline store::Row row(std::string_view json) {
  const boost::json::object fields = boost::json::parse(json).as_object();
  const auto* id = fields.if_contains("id");
  return store::Row::from_object(fields, id != nullptr && id->is_string()
                                             ? std::string_view(id->get_string())
                                             : std::string_view("sin-id"));
}

inline std::vector<store::Row> rows(std::initializer_list<std::string_view> json) {
  std::vector<store::Row> made;
  for (std::string_view text : json) made.push_back(row(text));
  return made;
}

// Rows that answer lookups by value as an indexed table does, and count the walks through all of
// them, which a rule meant for years of rows must not need.
struct IndexedRows {
  std::vector<store::Row> rows;
  mutable int walks = 0;

  template <class F>
  void for_each(F&& visit) const {
    ++walks;
    for (const store::Row& row : rows) visit(row);
  }
  template <class F>
  void for_each_equal(const store::FieldKey& field, const boost::json::value& value,
                      F&& visit) const {
    for (const store::Row& row : rows)
      if (row[field].equals(value)) visit(row);
  }
};

}  // namespace quelvo::domain::testing
