#pragma once
// The values a control sends with its request: the event's name and, when given, one value. They
// travel as htmx's hx-vals JSON.
#include <string>
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::ui {

std::string event_values(std::string_view event, std::string_view value);

// A field that tells the program as the person types or chooses. Its requests go in their own
// lane, a newer one replacing the one under way, so that they never hold up nor drop a press of the
// form's buttons made meanwhile (the form's lane drops a second request while one is under way).
// A field whose typing changes one element only (a picker's list) names its id as `part`: the
// answer is then that element alone when nothing else changed, and the page morphs just it.
std::vector<Attr> live_field_attributes(std::string_view event, std::string_view trigger,
                                        std::string_view part = {});

// A typed field tells the program after a short pause in the typing: long enough that a word typed
// at speed sends one request rather than one per letter, short enough that the answer shows within
// a tenth of a second of the last key.
inline constexpr std::string_view kTypingTrigger = "input changed delay:50ms";

}  // namespace quelvo::ui
