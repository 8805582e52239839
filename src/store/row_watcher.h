#pragma once
// Something kept in step with a table's rows, such as a running total: it is shown every row as
// the row enters the table and again as it leaves, whether by a write, the opening, a clear or
// the undo of a failed transaction. A rewritten row leaves in its old form and enters in its new.
#include "store/row.h"

namespace quelvo::store {

class RowWatcher {
 public:
  virtual ~RowWatcher() = default;
  virtual void row_in(const Row& row) = 0;
  virtual void row_out(const Row& row) = 0;
};

}  // namespace quelvo::store
