#pragma once
// Fields a screen empties itself (after a save) carry a round number in their names: a new round
// gives the page new inputs instead of keeping what was typed into the old ones.
#include <string>
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

// `name` in the current round of `round_key`.
std::string in_round(const shell::WindowSession& window, std::string_view round_key,
                     std::string_view name);
// Starts the next round: every field of it starts empty.
void next_round(shell::WindowSession& window, std::string_view round_key);

}  // namespace quelvo::screens
