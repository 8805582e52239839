#pragma once
// Pieces the office screens share: a block that moves to a route, amounts that turn red below
// zero, a caption with its value in a summary, the save button of a confirmation face and the
// lines of a list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::domain {
struct CustomerState;
}

namespace quelvo::screens {

// The customer's state as a pill: green when up to date, blue on current account, amber for a
// difference left unpaid.
ui::Html customer_state_pill(const domain::CustomerState& state);

// A button made of other parts that moves to `route` when pressed.
ui::Html route_block(std::string_view route, std::string_view css_class,
                     std::vector<ui::Html> parts);

// The amount as money in `tag`, marked negative (red) when below 0.
ui::Html money(std::int64_t cents, std::string_view tag = "strong",
               std::string_view css_class = {});

// One caption and its value in a confirmation summary (<dl class="resumen">).
ui::Html summary_row(std::string_view caption, std::string_view value);

// "Confirmar y guardar", which reads "Guardando…" while the form's request is under way.
ui::Html save_button();

// A paragraph in the quiet tone of notes.
ui::Html note(std::string_view content, std::string_view css_class = "nota");

// A heading and its list, or the note that says there is nothing in it.
ui::Html titled_list(std::string_view heading, std::vector<ui::Html> items,
                     std::string_view empty_note);

// One line of a list: a main text, a small line under it, and something on the right.
ui::Html list_line(std::string_view main, std::string_view small, ui::Html right);

}  // namespace quelvo::screens
