#include "store/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

namespace quelvo::store {
namespace {

namespace fs = std::filesystem;

// A copy cut short by a kill leaves its new file beside the copy; the next copy removes it and
// nothing else.
TEST(ReplaceFileTest, RemovesTheNewFilesOfEarlierReplacementsCutShort) {
  test::TempFolder folder;
  const fs::path copy = folder.path() / "Quelvo-datos.quelvo";
  const std::vector<std::string> leftovers = {".Quelvo-datos.quelvo.Ab3xZ9",
                                              ".Quelvo-datos.quelvo.000000"};
  const std::vector<std::string> kept = {"Quelvo-datos.quelvo.Ab3xZ9",  // not hidden
                                         ".Quelvo-datos.quelvo.Ab3xZ",  // five characters
                                         ".Quelvo-datos.quelvo.guardar", ".Otra.quelvo.Ab3xZ9",
                                         "notas.txt"};
  for (const auto& names : {leftovers, kept})
    for (const std::string& name : names) std::ofstream(folder.path() / name) << "mitad";
  fs::create_directory(folder.path() / ".Quelvo-datos.quelvo.carpet");

  ASSERT_FALSE(replace_file(copy, "QUELVO 1\ncopia"));

  EXPECT_EQ(read_file(copy), "QUELVO 1\ncopia");
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder.path() / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder.path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder.path() / ".Quelvo-datos.quelvo.carpet"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, kept.size() + 2);  // the copy and the folder
}

}  // namespace
}  // namespace quelvo::store
