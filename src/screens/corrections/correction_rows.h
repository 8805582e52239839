#pragma once
// The records offered for correction, by kind: customers as the store holds them, the dated kinds
// newest first. Each row shows a title and a small text, and a search keeps the rows whose title or
// small text contains the searched text, both in comparison form.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store/app_store.h"

namespace quelvo::screens {

struct CorrectionKind {
  std::string_view id;     // cliente, entrega, cobro, compra, movimiento
  std::string_view title;  // "Clientes"
  std::string_view table;  // where its records live
};

std::span<const CorrectionKind> correction_kinds();
const CorrectionKind& correction_kind(std::string_view id);  // `entrega` for an unknown id

struct CorrectionRow {
  std::string id;
  std::string title;
  std::string small;
};

inline constexpr std::size_t kCorrectionRowsShown = 40;

// The first `limit` rows of the kind that match the search (all of them while it is empty).
std::vector<CorrectionRow> correction_rows(shell::AppStore& store, std::string_view kind,
                                           std::string_view search,
                                           std::size_t limit = kCorrectionRowsShown);

}  // namespace quelvo::screens
