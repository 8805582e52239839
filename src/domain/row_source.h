#pragma once
// The rules read tables where they are kept: the live mirror of a table, or the rows a lookup
// returned. A RowSource is a non-owning view over either, so a rule walks the rows in place, with
// no copy, whatever holds them. A live table also answers the narrower visits through its indexes;
// any other source answers them by walking its rows, with the same result.
#include <boost/json/value.hpp>
#include <concepts>
#include <memory>
#include <ranges>
#include <string_view>
#include <type_traits>

#include "domain/text_hash.h"
#include "store/ordered_index.h"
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

// A table that visits a range of a field's text through an index of its own.
template <class S>
concept RangeVisitable = requires(const S& source, const store::FieldKey& field) {
  source.for_each_between(field, std::string_view(), std::string_view(), [](const store::Row&) {});
};

// A table that may find the rows holding one value without a walk.
template <class S>
concept ValueLookup = requires(const S& source, const store::FieldKey& field) {
  source.for_each_equal(field, boost::json::value(), [](const store::Row&) {});
};

// A table that may find the rows holding one text without a walk.
template <class S>
concept TextLookup = requires(const S& source, const store::FieldKey& field) {
  { source.indexes(field) } -> std::convertible_to<bool>;
  source.for_each_with_text(field, std::string_view(), [](const store::Row&) {});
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
      : source_(std::addressof(source)), walks_(&kWalks<S>) {}

  // Calls visit(const Row&) for every row, skipping empty ones.
  template <class F>
  void for_each(F&& visit) const {
    if (walks_ != nullptr) walks_->all(source_, erased(visit));
  }

  // The rows whose field's text is from `from` to `to`, an empty bound being open and a value that
  // is not text reading as empty text (store::text_between), in the source's order.
  template <class F>
  void for_each_between(const store::FieldKey& field, std::string_view from, std::string_view to,
                        F&& visit) const {
    if (walks_ != nullptr) walks_->between(source_, field, from, to, erased(visit));
  }

  // The rows whose field holds exactly `value` (store::Value::equals), in the source's order.
  template <class F>
  void for_each_equal(const store::FieldKey& field, const boost::json::value& value,
                      F&& visit) const {
    if (walks_ != nullptr) walks_->equal(source_, field, value, erased(visit));
  }

  // The rows whose field reads as one of `texts`, a value that is not text reading as empty text;
  // in no particular order.
  template <class F>
  void for_each_with_text_in(const store::FieldKey& field, const ViewSet& texts, F&& visit) const {
    if (walks_ != nullptr) walks_->with_text_in(source_, field, texts, erased(visit));
  }

 private:
  // A visitor with its type erased, called through a plain function pointer.
  struct Visit {
    void* target;
    void (*call)(void*, const store::Row&);
    void operator()(const store::Row& row) const { call(target, row); }
  };
  struct Walks {
    void (*all)(const void*, Visit);
    void (*between)(const void*, const store::FieldKey&, std::string_view, std::string_view, Visit);
    void (*equal)(const void*, const store::FieldKey&, const boost::json::value&, Visit);
    void (*with_text_in)(const void*, const store::FieldKey&, const ViewSet&, Visit);
  };

  template <class F>
  static Visit erased(F& visit) {
    using Visitor = std::remove_reference_t<F>;
    return {const_cast<void*>(static_cast<const void*>(std::addressof(visit))),
            [](void* f, const store::Row& row) { (*static_cast<Visitor*>(f))(row); }};
  }

  template <class S, class V>
  static void each_row(const S& rows, V&& visit) {
    auto live = [&](const store::Row& row) {
      if (row) visit(row);
    };
    if constexpr (VisitableRows<S>) {
      rows.for_each(live);
    } else {
      for (const store::Row& row : rows) live(row);
    }
  }

  template <class S>
  static void walk_all(const void* source, Visit visit) {
    each_row(*static_cast<const S*>(source), visit);
  }

  template <class S>
  static void walk_between(const void* source, const store::FieldKey& field, std::string_view from,
                           std::string_view to, Visit visit) {
    const S& rows = *static_cast<const S*>(source);
    if constexpr (RangeVisitable<S>) {
      rows.for_each_between(field, from, to, visit);
    } else {
      each_row(rows, [&](const store::Row& row) {
        if (store::text_between(row[field].str(), from, to)) visit(row);
      });
    }
  }

  template <class S>
  static void walk_equal(const void* source, const store::FieldKey& field,
                         const boost::json::value& value, Visit visit) {
    const S& rows = *static_cast<const S*>(source);
    if constexpr (ValueLookup<S>) {
      rows.for_each_equal(field, value, visit);
    } else {
      each_row(rows, [&](const store::Row& row) {
        if (row[field].equals(value)) visit(row);
      });
    }
  }

  // An index holds text values only, so a wanted empty text (which a missing or non-text value
  // also reads as) needs the walk.
  template <class S>
  static void walk_with_text_in(const void* source, const store::FieldKey& field,
                                const ViewSet& texts, Visit visit) {
    const S& rows = *static_cast<const S*>(source);
    if constexpr (TextLookup<S>) {
      if (rows.indexes(field) && !texts.contains(std::string_view())) {
        for (std::string_view text : texts) rows.for_each_with_text(field, text, visit);
        return;
      }
    }
    each_row(rows, [&](const store::Row& row) {
      if (texts.contains(row[field].str())) visit(row);
    });
  }

  template <class S>
  static constexpr Walks kWalks = {&walk_all<S>, &walk_between<S>, &walk_equal<S>,
                                   &walk_with_text_in<S>};

  const void* source_ = nullptr;
  const Walks* walks_ = nullptr;
};

}  // namespace quelvo::domain
