/*
 * Writes the JSON that names an event, with its value if there is one, and the htmx attributes of
 * a field that posts while it is being edited. The quotes here are JSON's own; escaping for the
 * HTML attribute happens later, when the tag is written.
 */
#include "ui/event_values.h"

namespace quelvo::ui {

std::string event_values(std::string_view event, std::string_view value) {
  std::string json = "{\"_evento\":\"" + std::string(event) + "\"";
  if (!value.empty()) {
    json += ",\"_valor\":\"";
    for (char c : value) {
      // A value of 5" becomes 5\" so that the quote does not end the JSON string early.
      if (c == '"' || c == '\\') json += '\\';
      json += c;
    }
    json += '"';
  }
  return json + "}";
}

std::vector<Attr> live_field_attributes(std::string_view event, std::string_view trigger,
                                        std::string_view part) {
  std::vector<Attr> attrs = {{"hx-post", "/_/evento"},
                             {"hx-trigger", std::string(trigger)},
                             {"hx-sync", "this:replace"},
                             {"hx-vals", event_values(event, {})}};
  // With no part, target and swap are left to whatever the surrounding page sets.
  if (!part.empty()) {
    attrs.push_back({"hx-target", "#" + std::string(part)});
    attrs.push_back({"hx-swap", "morph:outerHTML"});
  }
  return attrs;
}

}  // namespace quelvo::ui
