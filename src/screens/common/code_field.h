#pragma once
// A numeric password input: masked, numeric keyboard, at most 8 characters, every non-digit
// dropped as it is typed, never filled in by the program.
#include <string_view>

#include "ui/controls.h"

namespace quelvo::screens {

ui::Html code_field(std::string_view caption, std::string_view name, std::string_view help = {},
                    std::string_view autocomplete = "off");

}  // namespace quelvo::screens
