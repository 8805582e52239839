#pragma once
// The rules read tables where they are kept: the live mirror of a table, or the rows a lookup
// returned. A RowSource is a non-owning view over either, so a rule walks the rows in place, with
// no copy, whatever holds them.
#include <concepts>
#include <memory>
#include <ranges>
#include <type_traits>

#include "store/row.h"

namespace quelvo::domain {

// Anything with `for_each(visit)` calling `visit(const Row&)`: a table handle, a mirror table.
template <class S>
concept VisitableRows = requires(const S& source) {
  source.for_each([](const store::Row&) {});
};

// Anything iterable yielding rows: a vector or span of rows.
template <class S>
concept RowRange = requires(const S& source) {
  { *std::ranges::begin(source) } -> std::convertible_to<const store::Row&>;
  std::ranges::end(source);
};

class RowSource {
 public:
  // No rows at all.
  RowSource() = default;
  // Borrows the source, which must outlive every use of the view: pass tables and vectors straight
  // to a rule, do not keep the view.
  template <class S>
  requires(!std::same_as<S, RowSource> && (VisitableRows<S> || RowRange<S>))
      RowSource(const S& source)  // NOLINT(google-explicit-constructor): a view is taken implicitly
      : source_(std::addressof(source)), walk_(&walk<S>) {}

  // Calls visit(const Row&) for every row, skipping empty ones.
  template <class F>
  void for_each(F&& visit) const {
    if (walk_ == nullptr) return;
    using Visitor = std::remove_reference_t<F>;
    void* target = const_cast<void*>(static_cast<const void*>(std::addressof(visit)));
    walk_(source_, target,
          [](void* f, const store::Row& row) { (*static_cast<Visitor*>(f))(row); });
  }

 private:
  using Call = void (*)(void*, const store::Row&);
  using Walk = void (*)(const void*, void*, Call);

  template <class S>
  static void walk(const void* source, void* visit, Call call) {
    const S& rows = *static_cast<const S*>(source);
    auto each = [&](const store::Row& row) {
      if (row) call(visit, row);
    };
    if constexpr (VisitableRows<S>) {
      rows.for_each(each);
    } else {
      for (const store::Row& row : rows) each(row);
    }
  }

  const void* source_ = nullptr;
  Walk walk_ = nullptr;
};

}  // namespace quelvo::domain
