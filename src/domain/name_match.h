#pragma once
// Tests texts against one name by comparison form. Nearly every name is plain ASCII, and those are
// compared in place, so a pass over a whole table builds no text per row.
#include <string>
#include <string_view>

namespace quelvo::domain {

class SameName {
 public:
  explicit SameName(std::string_view name);
  // True when the text's comparison form equals the name's.
  bool operator()(std::string_view text) const;
  // The name's comparison form.
  const std::string& form() const { return form_; }

 private:
  std::string form_;
};

}  // namespace quelvo::domain
