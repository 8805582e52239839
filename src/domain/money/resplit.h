#pragma once
// When a delivery's collected amount or a collection is corrected, its split rows are brought to
// the split of the new amount by the percentages in force now. Rows of other origins keep their
// split.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"
#include "domain/settings.h"

namespace quelvo::domain {

// One account's new share: written over `existing` when that row is given, else as a new row.
struct ResplitStep {
  int cuenta = 0;
  std::int64_t monto = 0;
  store::Row existing;  // empty: create a row
};

struct ResplitPlan {
  std::string_view error;              // the split's refusal; nothing to do then
  std::vector<ResplitStep> steps;      // in account order
  std::vector<std::string> deletions;  // keys of rows no account uses; queue them for the server
};

// The plan for origin (`entrega` or `cobro`, id) and its new collected amount. Only the origin's
// own rows are used (for_each_split_row_of); an existing row of an account is updated even to 0,
// an account without a row gets one only for a share above 0, and rows of other account numbers or
// second rows of one account are deleted.
ResplitPlan plan_resplit(std::string_view origen_tipo, std::string_view origen_id, double amount,
                         RowSource repartos, const std::array<double, kAccountCount>& percentages);

}  // namespace quelvo::domain
