/*
 * Builds the buttons, forms, inputs and banners of a screen as Html fragments. What a press or a
 * submit sends is settled here in attributes: the event controls carry the post address and the
 * JSON from event_values, while route_button carries only its route. Captions and messages are
 * escaped by text and attribute values when element writes the tag, so callers pass them raw.
 */
#include "ui/controls.h"

#include <vector>

#include "ui/event_values.h"

namespace quelvo::ui {
namespace {

std::string field_id(std::string_view name) { return "campo-" + std::string(name); }

}  // namespace

Html event_button(std::string_view caption, std::string_view event, std::string_view value,
                  std::string_view css_class, std::initializer_list<Attr> extra) {
  std::vector<Attr> attrs = {{"type", "button"},
                             {"class", std::string(css_class)},
                             {"hx-post", "/_/evento"},
                             {"hx-vals", event_values(event, value)}};
  // Extras are appended, not merged. An extra named "class" would be written a second time, and
  // HTML parsers keep the first of two equal attributes, so extras can add but not override.
  attrs.insert(attrs.end(), extra.begin(), extra.end());
  return element("button", attrs, {text(caption)});
}

Html busy_event_button(std::string_view caption, std::string_view busy_caption,
                       std::string_view event, std::string_view css_class, bool running) {
  // Work already under way gets a disabled button holding only the busy caption. Otherwise both
  // captions are in the markup, told apart by their span classes, and htmx disables the button
  // itself while its request runs.
  if (running) return event_button(busy_caption, event, {}, css_class, {{"disabled", ""}});
  return element("button",
                 {{"type", "button"},
                  {"class", std::string(css_class)},
                  {"hx-post", "/_/evento"},
                  {"hx-vals", event_values(event, {})},
                  {"hx-disabled-elt", "this"}},
                 {element("span", {{"class", "si-libre"}}, {text(caption)}),
                  element("span", {{"class", "si-ocupado"}}, {text(busy_caption)})});
}

Html route_button(std::string_view caption, std::string_view route, std::string_view css_class,
                  bool active) {
  return element("button",
                 {{"type", "button"},
                  {"class", std::string(css_class) + (active ? " activo" : "")},
                  {"data-ruta", std::string(route)},
                  {"aria-current", "page", active}},
                 {text(caption)});
}

// While a submit is under way its button is disabled and a further request from the form is
// dropped, so pressing twice sends one event. The children are copied, because the elements of an
// initializer_list are const and cannot be moved out.
Html event_form(std::string_view event, std::initializer_list<Html> children,
                std::string_view css_class) {
  return element("form",
                 std::vector<Attr>{{"class", std::string(css_class)},
                                   {"hx-post", "/_/evento"},
                                   {"hx-vals", event_values(event, {})},
                                   {"hx-disabled-elt", "find button[type=submit]"},
                                   {"hx-sync", "this:drop"}},
                 std::vector<Html>(children));
}

Html field(std::string_view caption, std::string_view name, const InputOptions& o,
           std::string_view help) {
  std::string id = field_id(name);
  // A new version gives the input a new id, which is what makes the page treat it as another
  // element: "pin" is "campo-pin" at version 0 and "campo-pin-2" at version 2. The label and the
  // help text below use the same id, while the name sent to the program stays "pin".
  if (o.version > 0) id += "-" + std::to_string(o.version);
  std::vector<Attr> attrs = {{"id", id},
                             {"name", std::string(name)},
                             {"type", std::string(o.type)},
                             {"value", std::string(o.value)},
                             {"placeholder", std::string(o.placeholder), !o.placeholder.empty()},
                             {"maxlength", std::to_string(o.max_length), o.max_length > 0},
                             {"inputmode", std::string(o.input_mode), !o.input_mode.empty()},
                             {"autocomplete", std::string(o.autocomplete)},
                             {"autocapitalize", "off"},
                             {"spellcheck", "false"},
                             {"autofocus", "", o.autofocus},
                             {"data-solo-numeros", "", o.digits_only},
                             {"aria-describedby", id + "-ayuda", !help.empty()}};
  // Without a live event the input has no htmx attributes and its value travels only with its
  // form.
  if (!o.live_event.empty()) {
    for (Attr& attr : live_field_attributes(o.live_event, kTypingTrigger, o.live_part))
      attrs.push_back(std::move(attr));
  }
  std::vector<Html> parts = {element("label", {{"for", id}}, {text(caption)}),
                             element("input", attrs, {})};
  if (!help.empty()) parts.push_back(element("small", {{"id", id + "-ayuda"}}, {text(help)}));
  return element("div", {{"class", "campo"}}, std::move(parts));
}

Html error_banner(std::string_view message) {
  // An empty message gives an empty fragment, which adds nothing to the element around it, so a
  // caller can place the banner without testing first.
  if (message.empty()) return {};
  return element("div", {{"class", "aviso aviso-error"}, {"role", "alert"}}, {text(message)});
}

Html ok_banner(std::string_view message) {
  if (message.empty()) return {};
  return element("div", {{"class", "aviso aviso-ok"}, {"role", "status"}}, {text(message)});
}

}  // namespace quelvo::ui
