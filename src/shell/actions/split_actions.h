#pragma once
// The treasury split rows of money that came in: the four rows written with a new delivery or
// collection, and the re-split of one whose collected amount was corrected.
#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "domain/money/split.h"
#include "shell/store/app_store.h"

namespace quelvo::shell {

// The four rows of `split` for the origin (`entrega` or `cobro`, its id), each with a new id,
// stamped `now` and marked `insert`.
std::vector<boost::json::object> new_split_rows(std::string_view origen_tipo,
                                                std::string_view origen_id,
                                                const domain::Split& split, std::string_view now);

struct Resplit {
  std::string error;                 // the split's refusal; then nothing was written
  std::vector<std::string> removed;  // ids of the split rows deleted (already queued)
};

// Brings the origin's split rows to the split of `monto` by the settings' percentages now: a row
// of each account is rewritten with its new share (even 0), an account without a row gets one only
// for a share above 0, and rows no account uses (other account numbers, a second row of one
// account) are deleted and queued as pending deletions. Rows of this origin type count, and rows
// of an earlier version without a type (which keep having none, as the server knows them). The
// rows are found by the origin's id, never by walking `repartos`.
//
// Writes, so call it inside the action's write, after the corrected record is written; check the
// percentages before, as every correction does, and there is no refusal left to answer.
Resplit repartir_de_nuevo(AppStore& store, std::string_view origen_tipo, std::string_view origen_id,
                          double monto, const boost::json::object& settings);

}  // namespace quelvo::shell
