/*
 * Checks which files open_installer accepts and how the program is started. The first fixture
 * passes a callback that records the program and its arguments, so a table of paths can be judged
 * without running anything. The second passes start_detached and a real shell script, which proves
 * that the host neither waits for the installer nor keeps it as a child. The script and the test
 * talk through two files in the temporary folder: one lets the script go on, the other holds what
 * it received.
 */
#include "host/commands/installer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "store/files.h"
#include "host/process.h"
#include "support/temp_folder.h"

namespace quelvo::host {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// A file of that size without writing its bytes: the size is all the command looks at.
fs::path sparse_file(const fs::path& file, std::uintmax_t size) {
  // Some cases name a file inside a subfolder, which does not exist yet.
  fs::create_directories(file.parent_path());
  if (store::write_file(file, "")) throw std::runtime_error("no se pudo crear " + file.string());
  fs::resize_file(file, size);
  return file;
}

class InstallerTest : public ::testing::Test {
 protected:
  // Records what would be started instead of starting it.
  CommandAnswer open(std::string_view ruta, bool starts = true) {
    return open_installer(ruta, [&](const fs::path& program, const Arguments& arguments) {
      started_.emplace_back(program, arguments);
      return starts;
    });
  }

  test::TempFolder temp_;
  // Refers to the path inside temp_, so it must be declared after it.
  const fs::path& dir_ = temp_.path();
  std::vector<std::pair<fs::path, Arguments>> started_;
};

struct Case {
  const char* what;
  // Runs only once the folder has been emptied for its case, since it creates the files there.
  std::function<std::string(const fs::path& dir)> prepare;  // answers the ruta
  std::optional<std::string> rejection;                     // none: started
};

TEST_F(InstallerTest, JudgesTheFileNameThenTheFileAndStartsOnlyAnInstaller) {
  const std::string not_installer = "Ese archivo no es el instalador de Quelvo.";
  const std::string not_found = "No se encontró el archivo.";
  const std::string not_like = "Ese archivo no parece el instalador de Quelvo.";
  // Returns a function that creates the file later; it copies name and size because these
  // parameters are gone by then.
  const auto file = [](const char* name, std::uintmax_t size) {
    return [=](const fs::path& dir) { return sparse_file(dir / name, size).string(); };
  };
  // The name is judged before the disk is looked at: it must contain quelvo and end in .exe in any
  // letter case, and a match in the folder does not count. A good name with nothing behind it is
  // "not found", and the size must lie between 1,000,000 and 40,000,000 bytes, both included.
  const Case cases[] = {
      {"nombre en mayúsculas", file("QUELVO-SETUP-1.2.33.EXE", 5'000'000), std::nullopt},
      {"tamaño mínimo", file("quelvo-setup.exe", 1'000'000), std::nullopt},
      {"tamaño máximo", file("Instalar Quelvo.Exe", 40'000'000), std::nullopt},
      {"enlace a un instalador",
       [](const fs::path& dir) {
         // The name comes from the link and the size from its target, so a target called
         // descarga.bin is accepted.
         fs::create_symlink(sparse_file(dir / "descarga.bin", 5'000'000), dir / "quelvo.exe");
         return (dir / "quelvo.exe").string();
       },
       std::nullopt},
      {"ruta vacía", [](const fs::path&) { return std::string(); }, not_installer},
      {"quelvo sólo en la carpeta", file("quelvo/setup.exe", 5'000'000), not_installer},
      {"otra terminación", file("quelvo-setup.exe.zip", 5'000'000), not_installer},
      {"sin .exe al final", file("quelvo.exe.part", 5'000'000), not_installer},
      {"con ..", file("quelvo..exe", 5'000'000), not_installer},
      {"UTF-8 no válido", file("quelvo-\xff.exe", 5'000'000), not_installer},
      {"archivo que no existe",
       [](const fs::path& dir) { return (dir / "quelvo-setup.exe").string(); }, not_found},
      {"enlace roto",
       [](const fs::path& dir) {
         fs::create_symlink(dir / "no-existe", dir / "quelvo-setup.exe");
         return (dir / "quelvo-setup.exe").string();
       },
       not_found},
      {"NUL que acortaría la ruta",
       [](const fs::path& dir) {
         // The last part reads quelvo.exe, but a system call would stop at the NUL and find
         // otro-programa, whose size would pass.
         return sparse_file(dir / "otro-programa", 5'000'000).string() + std::string(1, '\0') +
                "/quelvo.exe";
       },
       not_found},
      {"999.999 bytes", file("quelvo-setup.exe", 999'999), not_like},
      {"40.000.001 bytes", file("quelvo-setup.exe", 40'000'001), not_like},
      {"vacío", file("quelvo-setup.exe", 0), not_like},
      {"carpeta",
       [](const fs::path& dir) {
         fs::create_directories(dir / "quelvo-setup.exe");
         return (dir / "quelvo-setup.exe").string();
       },
       not_like},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases use the same name with another size or as a link or folder, so each starts
    // from an empty one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    started_.clear();
    const std::string ruta = c.prepare(dir_);
    const CommandAnswer answer = open(ruta);
    if (c.rejection) {
      ASSERT_TRUE(answer.is_rejection());
      EXPECT_EQ(answer.rejection(), *c.rejection);
      EXPECT_TRUE(started_.empty());
    } else {
      ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
      EXPECT_TRUE(answer.answer().is_null());
      ASSERT_EQ(started_.size(), 1u);
      // The path is started as given: for the link case that is the link, not its target.
      EXPECT_EQ(started_[0].first, fs::path(ruta));
      EXPECT_EQ(started_[0].second, Arguments{"/UPDATE"});
    }
  }
}

TEST_F(InstallerTest, AProgramThatCannotStartIsReported) {
  const fs::path installer = sparse_file(dir_ / "quelvo-setup.exe", 5'000'000);
  const CommandAnswer answer = open(installer.string(), /*starts=*/false);
  ASSERT_TRUE(answer.is_rejection());
  EXPECT_EQ(answer.rejection(), "No se pudo abrir el instalador.");
}

// A real installer stand-in: a shell script of the smallest accepted size that appends its
// arguments to a file, waiting first for a signal file so the test can see it was not waited for.
class RealInstallerTest : public ::testing::Test {
 protected:
  fs::path write_installer(fs::perms permissions) {
    // The script waits at most 400 rounds of 0.05 seconds, about 20 seconds, so it ends even if
    // the test never creates the signal file. It then appends the number of arguments and the
    // arguments, as in "1|/UPDATE".
    std::string script =
        "#!/bin/sh\n"
        "dir=$(dirname \"$0\")\n"
        "i=0\n"
        "while [ ! -e \"$dir/seguir\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
        "printf '%s|%s\\n' \"$#\" \"$*\" >> \"$dir/argumentos\"\n"
        "exit 0\n";
    const std::string filler = "# relleno para alcanzar el tamaño de un instalador\n";
    while (script.size() + filler.size() <= kMinInstallerBytes) script += filler;
    // Whole comment lines fill the script while they fit, and this last run of # brings it to
    // exactly the minimum size.
    script += std::string(kMinInstallerBytes - script.size(), '#');
    const fs::path installer = temp_.path() / "Quelvo-Setup.exe";
    if (store::write_file(installer, script)) throw std::runtime_error("no se pudo escribir el script");
    fs::permissions(installer, permissions);
    return installer;
  }

  // The script writes in its own time, so the file is polled. After 20 seconds the text so far is
  // returned, and the caller's comparison shows what is lacking.
  std::string received_after(std::size_t lines) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      text = store::read_file(temp_.path() / "argumentos").value_or("");
      if (std::count(text.begin(), text.end(), '\n') >= static_cast<long>(lines)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
  }

  // waitpid gives 0 for a child still running and its id for one that has ended but was not
  // collected; only ECHILD means there is none at all.
  static bool has_children() {
    int status = 0;
    return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
  }

  test::TempFolder temp_;
};

TEST_F(RealInstallerTest, StartsWithUpdateWithoutWaitingOrKeepingAChild) {
  const fs::path installer = write_installer(fs::perms::owner_all);
  ASSERT_EQ(fs::file_size(installer), kMinInstallerBytes);

  CommandAnswer answer = open_installer(installer.string(), start_detached);
  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  EXPECT_TRUE(answer.answer().is_null());
  // The script is still waiting for its signal, so this file can exist only if the signal was not
  // needed.
  EXPECT_FALSE(fs::exists(temp_.path() / "argumentos")) << "the installer was waited for";
  EXPECT_FALSE(has_children());

  // The signal file stays in place, so the second installer below goes on without waiting.
  ASSERT_FALSE(store::write_file(temp_.path() / "seguir", ""));
  EXPECT_EQ(received_after(1), "1|/UPDATE\n");

  // The host keeps running and can start another one.
  answer = open_installer(installer.string(), start_detached);
  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  EXPECT_EQ(received_after(2), "1|/UPDATE\n1|/UPDATE\n");
  EXPECT_FALSE(has_children());
}

TEST_F(RealInstallerTest, AFileThatIsNotExecutableIsNotStarted) {
  // The name and size are accepted, so the refusal comes from start_detached, which must report
  // the failed start to its caller.
  const fs::path installer = write_installer(fs::perms::owner_read | fs::perms::owner_write);
  const CommandAnswer answer = open_installer(installer.string(), start_detached);
  ASSERT_TRUE(answer.is_rejection());
  EXPECT_EQ(answer.rejection(), "No se pudo abrir el instalador.");
  EXPECT_FALSE(has_children());
}

}  // namespace
}  // namespace quelvo::host
