/*
 * Builds a choice button and a captioned drop-down list as Html fragments. The button posts its
 * event and value when pressed; the list posts on change, and only if it was given a live event.
 * In select_field one id, derived from the field's name, ties the label, the list and the help
 * text together.
 */
#include "ui/choice_controls.h"

#include "ui/event_values.h"

namespace quelvo::ui {

Html choice_button(const Choice& c) {
  std::string css = "eleccion";
  // Each piece brings its own leading space: a chosen option with tone "peligro" gets the class
  // "eleccion tono-peligro elegida".
  if (!c.tone.empty()) css += " tono-" + std::string(c.tone);
  if (c.chosen) css += " elegida";
  std::vector<Html> parts = {element("span", {{"class", "eleccion-titulo"}}, {text(c.label)})};
  if (!c.sub_label.empty())
    parts.push_back(element("small", {{"class", "eleccion-detalle"}}, {text(c.sub_label)}));
  return element("button",
                 std::vector<Attr>{{"type", "button"},
                                   {"class", css},
                                   {"aria-pressed", c.chosen ? "true" : "false"},
                                   {"hx-post", "/_/evento"},
                                   {"hx-vals", event_values(c.event, c.value)}},
                 parts);
}

Html select_field(std::string_view caption, std::string_view name,
                  const std::vector<SelectOption>& options, const SelectOptions& how) {
  const std::string id = "campo-" + std::string(name);
  std::vector<Html> items;
  // The third member of an Attr decides whether it is written at all, so "selected" appears only
  // on options whose value equals how.selected.
  for (const SelectOption& option : options)
    items.push_back(
        element("option", {{"value", option.value}, {"selected", "", option.value == how.selected}},
                {text(option.label)}));
  std::vector<Attr> attrs = {{"id", id},
                             {"name", std::string(name)},
                             {"aria-describedby", id + "-ayuda", !how.help.empty()}};
  if (!how.live_event.empty()) {
    for (Attr& attr : live_field_attributes(how.live_event, "change"))
      attrs.push_back(std::move(attr));
  }
  std::vector<Html> parts = {element("label", {{"for", id}}, {text(caption)}),
                             element("select", attrs, std::move(items))};
  // Same condition as aria-describedby above: the list must not point at a help text that is not
  // there.
  if (!how.help.empty())
    parts.push_back(element("small", {{"id", id + "-ayuda"}}, {text(how.help)}));
  return element("div", {{"class", "campo"}}, std::move(parts));
}

}  // namespace quelvo::ui
