#pragma once
// The day's stops grouped by door: every order and every loose delivery goes to the group of its
// customer's trimmed address ("Sin domicilio" when there is none or the customer is unknown).
// Groups are in Spanish order of their address; entries keep the order they came in, orders first.
#include <string>
#include <vector>

#include "screens/route/route_day.h"

namespace quelvo::screens {

inline constexpr std::string_view kNoAddress = "Sin domicilio";

struct StopEntry {
  const store::Row* cliente = nullptr;  // null when the customer is not found
  std::string texto;                    // the order's or the delivery's description
  std::string preventa_id;              // empty for a loose delivery
};

struct StopGroup {
  std::string domicilio;  // the address key
  std::vector<StopEntry> entries;
};

std::vector<StopGroup> stop_groups(shell::AppStore& store, const RouteDay& day);

// The names of the group's known customers joined by ", ", or "Cliente" when none is known.
std::string stop_names(const StopGroup& group);

}  // namespace quelvo::screens
