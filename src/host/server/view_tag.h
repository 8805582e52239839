#pragma once
// A short tag of a view's markup. The page sends back the tag of the view it shows, so a view
// asked for again after a change that left it as it was is answered without its markup.
#include <string>
#include <string_view>

namespace quelvo::host::server {

std::string view_tag(std::string_view html);

}  // namespace quelvo::host::server
