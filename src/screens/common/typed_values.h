#pragma once
// What the office forms share about their working values: what the page sent is kept before the
// event acts, and the confirmation face ends in its error and "Confirmar y guardar".
#include <initializer_list>
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

// True once per stay on a screen: the first render after arriving, when the working values take
// their starting values (today's date, a preselection from the route).
bool first_opening(shell::WindowSession& window);

// Keeps in the working values each of the fields the page sent with the event, as typed.
void keep_typed(shell::EventContext& context, std::initializer_list<const char*> fields);

// The confirmation face's form: the error of the last attempt and "Confirmar y guardar".
ui::Html confirm_form(shell::ScreenContext& context, std::string_view event);

}  // namespace quelvo::screens
