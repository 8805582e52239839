#pragma once
// A chart of one bar per day, drawn as inline SVG so it reads without script and stays sharp at
// any zoom. Each bar carries its day and value as a hover text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::screens {

struct ChartBar {
  std::string fecha;   // YYYY-MM-DD
  std::int64_t value;  // a count, or cents
  std::string shown;   // the value as people read it: "3", "$ 1.200,00"
};

// A bar's height in percent of the chart: value / largest × 100, the largest being at least 1;
// at least 8 for a day with a value, and a stub of 2 for an empty day.
double bar_height(std::int64_t value, std::int64_t largest);

ui::Html daily_chart(std::string_view title, std::string_view colour,
                     const std::vector<ChartBar>& bars);

}  // namespace quelvo::screens
