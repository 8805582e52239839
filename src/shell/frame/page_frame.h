#pragma once
// The frame every screen uses: a head (Volver, title, detail, "Actualizar datos", the screen's
// action) and a content area that starts with the connection notice and the update banner.
#include <string>

#include "shell/screen.h"

namespace quelvo::shell {

struct PageFrame {
  std::string title{};
  std::string detail{};
  std::string back_event{};  // "Volver" is shown when set
  std::string action_text{};
  std::string action_event{};
};

ui::Html page_frame(ScreenContext& context, const PageFrame& frame, ui::Html content);

// The one-shot notice passed from the previous screen, with "Cerrar"; nothing when none.
ui::Html notice_banner(ScreenContext& context);

// Shell events of the page frame; true when handled.
bool handle_page_frame_event(std::string_view event, EventContext& context);

}  // namespace quelvo::shell
