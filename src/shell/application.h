#pragma once
// The application as the transport sees it: boot once, render a route into the page's root
// element for a window, handle the events its forms send, and tell waiting clients when something
// they show has changed.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "shell/downloads.h"
#include "shell/store/host_services.h"
#include "store/table_set.h"

namespace quelvo::shell {

using FormFields = std::map<std::string, std::string, std::less<>>;

// A view and the tables it was rendered from: a change to none of them leaves it as it is.
struct View {
  std::string html{};
  store::TableSet read = store::TableSet::all();
};

struct EventAnswer {
  std::string html{};                             // the new content of the root element
  store::TableSet read = store::TableSet::all();  // the tables the view shows
  std::string location{};                         // a route to move to, or empty
  bool replace = false;                           // move without a new history entry
  bool to_top = false;                            // show the page from its top
  std::string focus{};     // the name of the field that takes the keyboard focus, if any
  std::string download{};  // an address the page downloads once the answer is shown, or empty
};

// A file the page downloads: its name and content.
struct Download {
  std::string name{};
  std::string content{};
};

class Application {
 public:
  // The preferences live beside the database file, in the configuration folder.
  // The host's services, ARCA's relay among them; none means a browser without a host.
  explicit Application(std::filesystem::path database_file, HostServices host = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the table store, writes the opening defaults and starts the application store. Meant
  // for a worker thread: until it ends, every render shows the loading screen.
  void boot();

  // The HTML that goes inside the page's root element for a route (a URL path with its query).
  View render_view(std::string_view route, std::string_view window = {});
  std::string render(std::string_view route, std::string_view window = {}) {
    return render_view(route, window).html;
  }
  EventAnswer handle_event(std::string_view route, std::string_view window, const FormFields& form);

  // A file to hand to the download, asked for by the parameters of its address.
  std::optional<DownloadFile> download(const DownloadParameters& parameters);
  // The backup of the data as it is now, to be saved by the page ("Guardar backup").
  Download backup_download();
  // Opens a backup file the page sent ("Abrir backup"): the answer is the window's new view, with
  // "Backup abierto." or the reason at the foot of the module list.
  EventAnswer open_backup(std::string_view route, std::string_view window, std::string_view file);

  // The system's connectivity and the window's visibility, as the host or the page report them.
  void set_online(bool online);
  void set_visible(bool visible);

  // Grows with every change a screen may show; wait_for_change blocks until it passes `seen` or
  // the timeout ends, and answers the current value.
  std::uint64_t change_count() const;
  std::uint64_t wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout);
  // The tables the changes after `seen` up to `upto` wrote; all of them when one of those
  // changes was not a write (a sync run's progress, the connection) or is too old to be known.
  store::TableSet tables_changed(std::uint64_t seen, std::uint64_t upto) const;

 private:
  EventAnswer protect_computer(std::string_view route, std::string_view window);
  EventAnswer open_installer(std::string_view route, std::string_view window);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quelvo::shell
