// quelvo: opens the window, or with --servir serves the same interface to a browser.
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "host/command_line.h"
#include "host/commands/dispatcher.h"
#include "host/folders.h"
#include "host/platform/process.h"
#include "host/platform/window.h"
#include "host/server/loopback_server.h"
#include "shell/application.h"

namespace {

using namespace quelvo;

// The application and the server that shows it. The data opens on a worker thread so the first
// screen appears at once, showing that it is loading.
class Session {
 public:
  Session(int port, shell::HostServices services)
      : application_(host::config_folder() / "quelvo.db", std::move(services)),
        boot_([this] { boot(); }),
        server_(application_, port) {}

  std::string address() const { return server_.address(); }
  shell::Application& application() { return application_; }

 private:
  void boot() {
    try {
      application_.boot();
    } catch (const std::exception& error) {
      std::cerr << "Quelvo: " << error.what() << '\n';
    }
  }

  // Declared in this order so that the server stops first and the boot ends before the
  // application goes.
  shell::Application application_;
  std::jthread boot_;
  host::server::LoopbackServer server_;
};

// What the program itself offers the interface in both ways of showing it.
shell::HostServices program_services() {
  shell::HostServices services;
  services.daily_copy = [](std::string_view nombre, std::string_view contenido) {
    host::CommandAnswer answer = host::save_daily_copy(nombre, contenido, host::data_folder);
    if (answer.is_rejection()) return shell::HostAnswer{false, answer.rejection()};
    return shell::HostAnswer{true, std::string(answer.answer().as_string())};
  };
  services.open_installer = [](std::string_view ruta) {
    host::CommandAnswer answer = host::open_installer(ruta, host::start_detached);
    if (answer.is_rejection()) return shell::HostAnswer{false, answer.rejection()};
    return shell::HostAnswer{true, {}};
  };
  services.arca_relay =
      host::arca_relay_through({.arca_network = host::arca_network_from_environment()});
  services.version = std::string(host::application_version());
  return services;
}

// The window adds its native choosers.
shell::HostServices window_services(host::platform::Window& window) {
  shell::HostServices services = program_services();
  services.choose_folder = [&window] { return window.choose_folder(); };
  services.choose_installer = [&window] { return window.choose_file("Instalador", "exe"); };
  return services;
}

int show_window(const host::CommandLine& command) {
  // The window comes first: without a display nothing else should start.
  Session* shown = nullptr;
  auto window = host::platform::open_window(
      {.title = "Quelvo", .width = 1280, .height = 800, .on_connectivity = [&shown](bool online) {
         if (shown) shown->application().set_online(online);
       }});
  Session session(command.port, window_services(*window));
  shown = &session;
  window->run(session.address());
  return 0;
}

int serve(const host::CommandLine& command) {
  host::platform::catch_stop_requests();
  Session session(command.port, program_services());
  std::cout << session.address() << std::endl;
  host::platform::wait_for_stop_request();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::CommandLine command;
  try {
    command = host::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const host::UsageError& error) {
    std::cerr << "quelvo: " << error.what() << "\n\n" << host::kUsage;
    return 2;
  }
  host::platform::prepare_process();
  try {
    return command.serve_only ? serve(command) : show_window(command);
  } catch (const std::exception& error) {
    std::cerr << "No se pudo abrir Quelvo: " << error.what() << '\n';
    return 1;
  }
}
