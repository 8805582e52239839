#pragma once
// Reading the values of stored rows and of action arguments the way the business rules need them.
// Stored amounts are whole cents, but a row written by an older version or another device may hold
// a fraction or a number as text; every rule reads them through here so they all agree.
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// A number, or text that reads wholly as a number once trimmed ("  12.5 "), as Number() reads it;
// nothing for anything else, empty text included.
std::optional<double> number_of(store::Value value);
std::optional<double> number_of(const boost::json::value& value);
std::optional<double> number_of_text(std::string_view text);

// An amount in cents: the number read as above and rounded as Math.round; 0 for anything else.
std::int64_t cents_of(store::Value value);

// Flags are tested strictly: only the boolean itself counts, a missing flag is neither.
bool is_false(store::Value value);
bool is_true(store::Value value);
bool is_true(const boost::json::value* value);
bool is_false(const boost::json::value* value);

// The account (1 to 4) a stored `cuenta` names, as a number or as numeric text; 0 for none.
int account_number(store::Value cuenta);

// The record's `id`, or its key when the field is missing.
std::string_view record_id(const store::Row& row);

// A JSON number for a value read as double: whole values are written as integers, the way the rows
// of the earlier edition hold them (25, not 25.0).
boost::json::value json_number(double value);

}  // namespace quelvo::domain
