/*
 * Builds the rows that share incoming money among the accounts, and redoes that share when an
 * amount is corrected. New rows are only returned, for the caller to write; a re-split is planned
 * by the domain code and then written here, inside the caller's transaction.
 */
#include "shell/actions/split_actions.h"

#include "domain/ids.h"
#include "domain/money/new_records.h"
#include "domain/money/resplit.h"

namespace quelvo::shell {
namespace {

// The plan's step as the row to write: the existing row with its new share, or a new row.
boost::json::object step_row(const AppStore& store, std::string_view origen_tipo,
                             std::string_view origen_id, const domain::ResplitStep& step) {
  if (!step.existing)
    return domain::split_record(origen_tipo, origen_id, step.cuenta, step.monto, domain::new_id(),
                                store.now_stamp());
  // Starting from the existing row keeps its id and its other fields; only the share changes, and
  // the old row serves as the previous one for the marker.
  boost::json::object row = step.existing.to_object();
  row["monto"] = step.monto;
  return store.marked(std::move(row), &step.existing);
}

}  // namespace

std::vector<boost::json::object> new_split_rows(std::string_view origen_tipo,
                                                std::string_view origen_id,
                                                const domain::Split& split, std::string_view now) {
  std::vector<boost::json::object> rows;
  // Accounts count from 1 and shares from 0, so account 1 takes `shares[0]` and account 4 takes
  // `shares[3]`.
  for (int n = 1; n <= domain::kAccountCount; ++n)
    rows.push_back(domain::split_record(origen_tipo, origen_id, n, split.shares[n - 1],
                                        domain::new_id(), now));
  return rows;
}

Resplit repartir_de_nuevo(AppStore& store, std::string_view origen_tipo, std::string_view origen_id,
                          double monto, const boost::json::object& settings) {
  auto repartos = store.tables()["repartos"];
  const domain::ResplitPlan plan =
      domain::plan_resplit(origen_tipo, origen_id, monto, repartos, domain::percentages(settings));
  // The plan is complete before the first write, so an error here leaves the split rows as they
  // were.
  if (!plan.error.empty()) return {std::string(plan.error), {}};
  std::vector<boost::json::object> rows;
  for (const domain::ResplitStep& step : plan.steps)
    rows.push_back(step_row(store, origen_tipo, origen_id, step));
  repartos.bulk_put(rows);
  repartos.bulk_delete(plan.deletions);
  // Deleting a local row does not by itself tell the server, so each id is queued with its table
  // name.
  std::vector<std::pair<std::string, std::string>> queued;
  for (const std::string& id : plan.deletions) queued.emplace_back("repartos", id);
  store.queue_pending_deletions(queued);
  return {"", plan.deletions};
}

}  // namespace quelvo::shell
