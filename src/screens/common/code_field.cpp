/*
 * Builds a masked code input by passing ui::field a fixed set of options, so that callers choose
 * the caption, name, help and autocomplete but not the limits.
 */
#include "screens/common/code_field.h"

namespace quelvo::screens {

ui::Html code_field(std::string_view caption, std::string_view name, std::string_view help,
                    std::string_view autocomplete) {
  return ui::field(caption, name,
                   {.type = "password",
                    .max_length = 8,
                    .input_mode = "numeric",
                    .autocomplete = autocomplete,
                    .digits_only = true},
                   help);
}

}  // namespace quelvo::screens
