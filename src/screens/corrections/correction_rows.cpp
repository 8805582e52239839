/*
 * Finds the records a person can pick for correction and words each as an id, a title and a small
 * line. Each record read is turned into a row, and the search is tested against the row's text, so
 * it matches what the person sees. A search that is a whole date goes through the index by day,
 * customers are read in table order, and the rest is read newest first until the limit is reached.
 */
#include "screens/corrections/correction_rows.h"

#include <regex>

#include "domain/comparison.h"
#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text_hash.h"
#include "screens/corrections/newest_first.h"
#include "screens/record_fields.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

// The order matters: correction_kind falls back on the second entry, so deliveries must stay
// there.
constexpr CorrectionKind kKinds[] = {
    {"cliente", "Clientes", "clientes"},
    {"entrega", "Entregas", "entregas"},
    {"cobro", "Cobros", "cobros"},
    {"compra", "Compras", "compras"},
    {"movimiento", "Movimientos", "movimientos"},
};

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    // Empty parts are skipped before a separator is added, so "05/03/2024", "" and "Cobro" give
    // "05/03/2024 · Cobro" with no doubled dot.
    if (part.empty()) continue;
    if (!out.empty()) out += " · ";
    out += part;
  }
  return out;
}

std::string money(const store::Row& row, const store::FieldKey& field) {
  return domain::format_money(domain::cents_of(row[field]));
}

// Customers' names by id, with their comparison form, looked up once each while the rows are read.
class CustomerNames {
 public:
  struct Named {
    std::string name, compared;
  };
  explicit CustomerNames(shell::AppStore& store) : clientes_(store.tables()["clientes"]) {}
  const Named& of(const store::Row& record) {
    const std::string_view id = record[key::cliente_id].str();
    // Many records share a customer, so a name found before saves both the table lookup and the
    // making of its comparison form.
    if (auto found = names_.find(id); found != names_.end()) return found->second;
    // A record without a customer, or whose customer is not in the table, is titled "Cliente".
    // That answer is kept under its id like any other.
    const store::Row* cliente = id.empty() ? nullptr : clientes_.get(id);
    std::string name = cliente ? std::string((*cliente)[key::nombre].str()) : "Cliente";
    // Must be made before the name is moved into the map on the next step.
    std::string compared = domain::comparison_form(name);
    return names_.emplace(std::string(id), Named{std::move(name), std::move(compared)})
        .first->second;
  }

 private:
  store::TableHandle clientes_;
  domain::TextMap<Named> names_;
};

CorrectionRow row_of(std::string_view kind, const store::Row& r, CustomerNames& names) {
  const std::string id(r[key::id].str());
  const std::string day = domain::display_date(r[key::fecha].str());
  if (kind == "cliente")
    return {id, std::string(r[key::nombre].str()),
            joined({r[field_key::telefono].str(),
                    domain::payment_mode_label(r[key::modalidad].str())})};
  if (kind == "entrega") {
    const std::string_view estado = r[key::estado].str();
    const std::string_view label = domain::payment_state_label(estado);
    // A state with no label is shown as stored, so it can still be seen and searched.
    return {id, names.of(r).name,
            joined({day, money(r, key::monto_total), label.empty() ? estado : label})};
  }
  if (kind == "cobro") {
    const std::string_view detalle = r[key::detalle].str();
    return {id, names.of(r).name,
            joined({day, money(r, key::monto), detalle.empty() ? "Cobro" : detalle})};
  }
  const std::string_view detalle = r[key::detalle].str();
  // The detail is the title here, and the kind's own word stands in when it is empty.
  return {id, std::string(detalle.empty() ? (kind == "compra" ? "Compra" : "Movimiento") : detalle),
          joined({day, money(r, key::monto)})};
}

// The day a search names when it is a whole date as the rows show it (dd/mm/yyyy), as year, month
// and day; empty otherwise.
std::string searched_day(std::string_view wanted) {
  // Static, so the pattern is compiled once and not at each search.
  static const std::regex kShownDate(R"((\d\d)/(\d\d)/(\d{4}))");
  std::match_results<std::string_view::const_iterator> parts;
  if (!std::regex_match(wanted.begin(), wanted.end(), parts, kShownDate)) return {};
  // Turned round into the order of the stored days: "05/03/2024" becomes "2024-03-05". A text of
  // the right shape that is_day_text refuses gives an empty result, and the search goes on as
  // ordinary text.
  const std::string day = parts.str(3) + "-" + parts.str(2) + "-" + parts.str(1);
  return domain::is_day_text(day) ? day : std::string();
}

}  // namespace

std::span<const CorrectionKind> correction_kinds() { return kKinds; }

const CorrectionKind& correction_kind(std::string_view id) {
  for (const CorrectionKind& kind : kKinds)
    if (kind.id == id) return kind;
  // An unknown id gets deliveries, so callers always have a valid table to read.
  return kKinds[1];
}

std::vector<CorrectionRow> correction_rows(shell::AppStore& store, std::string_view kind_id,
                                           std::string_view search, std::size_t limit) {
  const CorrectionKind& kind = correction_kind(kind_id);
  // The search and the row texts go through the same comparison form; comparing one of them raw
  // would miss matches.
  const std::string wanted = domain::comparison_form(search);
  CustomerNames names(store);
  std::vector<CorrectionRow> rows;
  const auto take = [&](const store::Row& record) {
    CorrectionRow row = row_of(kind.id, record, names);
    // The titles of deliveries and collections are their customers' names, compared once each.
    const auto holds = [&](std::string_view compared) {
      return compared.find(wanted) != std::string_view::npos;
    };
    // For these two kinds the title is the customer's name, so the form kept in names is used and
    // not made again for each row.
    const bool named = kind.id == "entrega" || kind.id == "cobro";
    if (wanted.empty() ||
        (named ? holds(names.of(record).compared) : holds(domain::comparison_form(row.title))) ||
        holds(domain::comparison_form(row.small)))
      rows.push_back(std::move(row));
    // False once the limit is reached, which tells the reader to stop.
    return rows.size() < limit;
  };
  store::TableHandle table = store.tables()[kind.table];
  bool more = true;
  // This wrapper returns nothing, so it cannot end the walk itself; the flag makes the calls after
  // the limit do no work.
  const auto take_while_more = [&](const store::Row& record) {
    if (more) more = take(record);
  };
  if (kind.id == "cliente") {
    table.for_each(take_while_more);
  } else if (const std::string day = searched_day(wanted); !day.empty()) {
    // A whole date finds that day's records through the index by day, not by reading years.
    table.for_each_between(key::fecha, day, day, take_while_more);
  } else {
    // Here take is passed directly, so its answer reaches the reader and no flag is needed.
    for_each_newest_first(table, take);
  }
  return rows;
}

}  // namespace quelvo::screens
