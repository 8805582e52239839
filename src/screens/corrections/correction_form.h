#pragma once
// "Datos a corregir": the chosen record's fields in a form, prefilled from it, the confirmation box
// and the save through the store's correction action of its kind.
#include "shell/screen.h"

namespace quelvo::screens {

// Prefills the working values from the record `id` of the kind.
void load_correction(shell::EventContext& context, std::string_view kind, std::string_view id);
ui::Html correction_form(shell::ScreenContext& context, std::string_view kind);
// Takes the fields the page sent into the working values.
void keep_correction_typed(shell::EventContext& context, std::string_view kind);
// Calls the store; true when the correction was saved.
bool save_correction(shell::EventContext& context, std::string_view kind, std::string_view id);

}  // namespace quelvo::screens
