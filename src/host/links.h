#pragma once
// Which addresses leave the program: those open in the person's own browser, not in Quelvo's
// window, which holds only the program's own pages.
#include <string>
#include <string_view>

namespace quelvo::host {

// "http://127.0.0.1:8123" for "http://127.0.0.1:8123/?clave=…": scheme, host and port.
std::string origin_of(std::string_view address);

// Web, mail and phone addresses, which the system's browser or mail program can open. Addresses
// the web view handles in place (about:, data:, blob:) are not.
bool opens_in_browser(std::string_view address);

// True for an address of that kind outside `origin`, the program's own pages.
bool leaves_program(std::string_view address, std::string_view origin);

}  // namespace quelvo::host
