/*
 * Builds the order form's controls as HTML whose htmx attributes send events to the program.
 * Controls that act on their own take those attributes from one helper, so the address and the way
 * an event and its value are packed are set in a single place. Radios and selectors post as soon
 * as they change and give way to a submit of the same form; the date and text area carry no event
 * and are sent along with the form. Ids are derived from field names, which ties labels and help
 * texts to their inputs.
 */
#include "screens/orders/order_controls.h"

#include "ui/event_values.h"

namespace quelvo::screens::orders {

using namespace ui;

namespace {

// The label's "for", the input's id and the help text's id all come from here and must stay in
// step. Two fields with the same name on one page would share an id.
std::string field_id(std::string_view name) { return "campo-" + std::string(name); }

Html caption_label(std::string_view caption, std::string_view name) {
  return element("label", {{"for", field_id(name)}}, {text(caption)});
}

// A choice re-renders the form; "Guardar" pressed meanwhile goes ahead and that request is dropped.
const Attr kGivesWay = {"hx-sync", "closest form:abort"};

// The "-ayuda" suffix has to match the aria-describedby written by select_field, which is
// conditional on the same test: no help, no element and no reference to it.
Html help_text(std::string_view name, std::string_view help) {
  if (help.empty()) return {};
  return element("small", {{"id", field_id(name) + "-ayuda"}}, {text(help)});
}

}  // namespace

std::vector<Attr> posting(std::string_view event, std::string_view value,
                          std::string_view trigger) {
  std::vector<Attr> attrs = {{"hx-post", "/_/evento"}, {"hx-vals", event_values(event, value)}};
  // With no hx-trigger, htmx uses the element's natural event: a click for content_button and a
  // submit for live_form. An empty attribute would not mean the same, so it is left out.
  if (!trigger.empty()) attrs.push_back({"hx-trigger", std::string(trigger)});
  return attrs;
}

// The caller's extra attributes come last, after the type, the class and those that post the
// event.
Html content_button(std::vector<Html> content, std::string_view event, std::string_view value,
                    std::string_view css_class, std::vector<Attr> extra) {
  // Inside a form a button without a type submits it; "button" keeps a press to its own event.
  std::vector<Attr> attrs = {{"type", "button"}, {"class", std::string(css_class)}};
  // The loop keeps the returned vector alive until it ends, so moving its elements out is sound.
  for (Attr& attr : posting(event, value)) attrs.push_back(std::move(attr));
  for (Attr& attr : extra) attrs.push_back(std::move(attr));
  return element("button", attrs, content);
}

// Carries no hx-sync setting, and its event goes out with an empty value because the fields
// themselves hold the data.
Html live_form(std::string_view event, std::vector<Html> children, std::string_view css_class) {
  std::vector<Attr> attrs = {{"class", std::string(css_class)}};
  for (Attr& attr : posting(event)) attrs.push_back(std::move(attr));
  return element("form", attrs, std::move(children));
}

Html submit_button(std::string_view caption, std::string_view busy) {
  return element("button", {{"type", "submit"}, {"class", "boton principal"}},
                 {element("span", {{"class", "si-libre"}}, {text(caption)}),
                  element("span", {{"class", "si-ocupado"}}, {text(busy)})});
}

Html choice(std::string_view caption, std::string_view small, std::string_view name,
            std::string_view value, bool checked, std::string_view event) {
  // Named by its caption alone; the small text describes it.
  const std::string help_id = "opcion-" + std::string(name) + "-" + std::string(value);
  std::vector<Attr> attrs = {{"type", "radio"},
                             {"name", std::string(name)},
                             {"value", std::string(value)},
                             {"checked", "", checked},
                             {"aria-label", std::string(caption)},
                             {"aria-describedby", help_id}};
  // The event's own value stays empty since the picked option is already posted as the radio's
  // field. The trigger is spelled out as "change" in both choice and select_field.
  for (Attr& attr : posting(event, {}, "change")) attrs.push_back(std::move(attr));
  attrs.push_back(kGivesWay);
  return element("label", {{"class", checked ? "opcion elegida" : "opcion"}},
                 {element("input", attrs, {}), element("span", {}, {text(caption)}),
                  element("small", {{"id", help_id}}, {text(small)})});
}

// At most the options equal to `selected` are marked. When none is, a browser shows the first one,
// so a caller that needs a "nothing chosen" state should put an option with an empty value first,
// as the seller field does.
Html select_field(std::string_view caption, std::string_view name,
                  const std::vector<Option>& options, std::string_view selected,
                  std::string_view event, std::string_view help) {
  std::vector<Html> items;
  for (const Option& option : options)
    items.push_back(element("option",
                            {{"value", option.value}, {"selected", "", option.value == selected}},
                            {text(option.text)}));
  std::vector<Attr> attrs = {{"id", field_id(name)},
                             {"name", std::string(name)},
                             {"aria-describedby", field_id(name) + "-ayuda", !help.empty()}};
  for (Attr& attr : posting(event, {}, "change")) attrs.push_back(std::move(attr));
  attrs.push_back(kGivesWay);
  return element("div", {{"class", "campo"}},
                 {caption_label(caption, name), element("select", attrs, std::move(items)),
                  help_text(name, help)});
}

// Both `value` and `earliest` must be in the YYYY-MM-DD form that HTML date inputs accept. The
// "min" limit acts in the browser; this function does not compare the two days.
Html date_field(std::string_view caption, std::string_view name, std::string_view value,
                std::string_view earliest) {
  return element("div", {{"class", "campo"}},
                 {caption_label(caption, name), element("input",
                                                        {{"id", field_id(name)},
                                                         {"name", std::string(name)},
                                                         {"type", "date"},
                                                         {"value", std::string(value)},
                                                         {"min", std::string(earliest)}},
                                                        {})});
}

// The current text goes in as the element's content because a textarea has no value attribute.
Html text_area_field(std::string_view caption, std::string_view name, std::string_view value,
                     std::string_view placeholder, int rows) {
  return element("div", {{"class", "campo"}},
                 {caption_label(caption, name), element("textarea",
                                                        {{"id", field_id(name)},
                                                         {"name", std::string(name)},
                                                         {"rows", std::to_string(rows)},
                                                         {"placeholder", std::string(placeholder)}},
                                                        {text(value)})});
}

}  // namespace quelvo::screens::orders
