/*
 * Turns a list of daily values into an SVG figure with a caption. `daily_chart` finds the largest
 * value first, since each bar's height is relative to it, then places the bars left to right in
 * the order given. The days are not sorted or filled in here, so the caller supplies them complete
 * and in order.
 */
#include "screens/dashboard/daily_chart.h"

#include <algorithm>
#include <cstdio>

#include "domain/days.h"

namespace quelvo::screens {

using namespace ui;

namespace {

// Bars are 10 units wide with a gap of 2, in a box 100 units high stretched to the chart's size.
constexpr int kStep = 10;
constexpr double kWidth = 8;

std::string number(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%.2f", value);
  return out;
}

// Bar 3 starts at x = 31 and ends at 39, leaving 1 unit free on each side of its step. SVG's y
// grows downwards, so a bar of height 25 starts at y = 75 to stand on the bottom edge.
Html bar(const ChartBar& day, std::size_t position, std::int64_t largest, std::string_view colour) {
  const double height = bar_height(day.value, largest);
  return element(
      "rect",
      {{"x", number(static_cast<double>(position) * kStep + 1)},
       {"y", number(100 - height)},
       {"width", number(kWidth)},
       {"height", number(height)},
       {"fill", std::string(colour)}},
      {element("title", {}, {text(domain::display_date(day.fecha) + " · " + day.shown)})});
}

}  // namespace

// With a largest of 50, a value of 25 gives 50, a value of 1 would give 2 but is raised to 8, and
// 0 gives 2.
double bar_height(std::int64_t value, std::int64_t largest) {
  const double top = static_cast<double>(std::max<std::int64_t>(largest, 1));
  return std::max(value != 0 ? 8.0 : 2.0, static_cast<double>(value) / top * 100.0);
}

Html daily_chart(std::string_view title, std::string_view colour,
                 const std::vector<ChartBar>& bars) {
  std::int64_t largest = 1;
  for (const ChartBar& day : bars) largest = std::max(largest, day.value);
  std::vector<Html> rects;
  for (std::size_t i = 0; i < bars.size(); ++i) rects.push_back(bar(bars[i], i, largest, colour));
  // 31 days make a box 310 wide; with no bars it is 10, because an SVG view box of zero width
  // draws nothing.
  const std::string width = std::to_string(std::max<std::size_t>(bars.size(), 1) * kStep);
  return element("figure", {{"class", "grafico"}},
                 {element("figcaption", {}, {text(title)}),
                  element("svg",
                          std::vector<Attr>{{"viewBox", "0 0 " + width + " 100"},
                                            {"preserveAspectRatio", "none"},
                                            {"role", "img"},
                                            {"aria-label", std::string(title)}},
                          std::move(rects))});
}

}  // namespace quelvo::screens
