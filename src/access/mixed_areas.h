#pragma once
// The areas an existing account starts with when an administrator makes it `mixto`: the areas its
// former role already covered in full, so the change never opens more than the person had; when it
// covered none, the sales area a new account starts with. The administrator adjusts them with the
// area toggles that show as soon as the account is `mixto`.
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::access {

std::vector<std::string> areas_on_becoming_mixed(std::string_view former_role);

}  // namespace quelvo::access
