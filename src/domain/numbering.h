#pragma once
// The last voucher number used per type. The starting values are the last numbers issued before
// Quelvo took over the point of sale, so nothing stored can bring a type below them.
#include <boost/json/object.hpp>

namespace quelvo::domain {

// The `numeracion` document written when there is none.
boost::json::object default_numbering();

// A, B, NCA, NCB and X, each the larger of its starting value and a stored whole number from 0 to
// 99,999,999.
boost::json::object normalised_numbering(const boost::json::object& stored);

}  // namespace quelvo::domain
