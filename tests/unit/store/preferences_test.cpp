/*
 * Tests the Preferences class against its file on disk, reading the file directly as well as
 * through a second object that stands for a restart. A change is written before set or remove
 * returns, so memory and file are expected to agree after each call. The tests also cover damaged
 * files, values that are not texts, a file that cannot be replaced and changes from several
 * threads.
 */
#include "store/preferences.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "store/files.h"
#include "support/temp_folder.h"

namespace quelvo::store {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

class PreferencesTest : public ::testing::Test {
 protected:
  fs::path file() const { return folder_ / "preferencias.json"; }
  // A missing file reads as JSON null, which equals none of the expected objects. Comparing parsed
  // values keeps spacing and key order out of the tests.
  json::value stored() const { return json::parse(read_file(file()).value_or("null")); }
  // Writes the raw bytes past Preferences, to prepare a file it would not produce itself. It must
  // run before the object under test is made.
  void put_file(std::string_view bytes) const {
    fs::create_directories(folder_);
    ASSERT_FALSE(write_file(file(), bytes));
  }
  // Only the preferences file: no temporary file is left behind by a replacement.
  std::vector<fs::path> folder_entries() const {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder_)) entries.push_back(entry.path());
    return entries;
  }

  // Declared before folder_, whose initial value is built from it.
  test::TempFolder temp_;
  // Missing parents on purpose: the first change creates them.
  const fs::path folder_ = temp_.path() / "config" / "ar.quelvo.escritorio";
};

TEST_F(PreferencesTest, ChangesAreSavedAtOnceAndReadAfterARestart) {
  Preferences preferences(folder_);
  preferences.remove("quelvo_rol");
  EXPECT_FALSE(fs::exists(folder_)) << "removing a missing key changes nothing";

  preferences.set("quelvo_cloud", "{\"url\":\"https://a\"}");
  preferences.set("quelvo_rol", "tesoreria");
  // Replaces the value set just above; the file must hold the key once, with the later text.
  preferences.set("quelvo_rol", "administrador");
  preferences.set("quelvo_nota", "ñandú");
  preferences.remove("quelvo_nota");
  EXPECT_EQ(preferences.get("quelvo_rol"), "administrador");
  EXPECT_EQ(preferences.get("quelvo_nota"), std::nullopt);

  EXPECT_EQ(stored(), json::parse(R"({"quelvo_cloud":"{\"url\":\"https://a\"}",
                                      "quelvo_rol":"administrador"})"));
  EXPECT_EQ(folder_entries(), std::vector<fs::path>{file()});
  const Preferences restarted(folder_);
  EXPECT_EQ(restarted.get("quelvo_cloud"), "{\"url\":\"https://a\"}");
  EXPECT_EQ(restarted.get("quelvo_rol"), "administrador");
}

TEST_F(PreferencesTest, ADamagedFileReadsAsEmptyAndStaysUntilAChangeReplacesIt) {
  // Covers empty, not JSON, cut short, valid JSON that is not an object, and an object whose text
  // holds the byte 0xFF, which is not valid UTF-8.
  const std::string_view damaged[] = {"",
                                      "no es json",
                                      "{\"quelvo_rol\":",
                                      "[\"quelvo_rol\"]",
                                      "\"quelvo_rol\"",
                                      "{\"quelvo_rol\":\"a\xff\"}"};
  for (std::string_view bytes : damaged) {
    SCOPED_TRACE(bytes);
    put_file(bytes);
    Preferences preferences(folder_);
    EXPECT_EQ(preferences.get("quelvo_rol"), std::nullopt);
    // Loading must not repair or rewrite the file, so the damaged bytes are still there to be
    // rescued until the first change.
    EXPECT_EQ(read_file(file()), bytes);

    // Starts from an empty set, so the new file holds this key alone.
    preferences.set("quelvo_cloud", "local");
    EXPECT_EQ(stored(), json::parse(R"({"quelvo_cloud":"local"})"));
  }
}

TEST_F(PreferencesTest, ValuesThatAreNotTextsAreNotAnsweredButKept) {
  put_file(R"({"cuenta":5,"quelvo_rol":"repartidor"})");
  Preferences preferences(folder_);
  EXPECT_EQ(preferences.get("cuenta"), std::nullopt);
  // Saving replaces the file, so the number 5 survives only if it was kept from loading, although
  // get() answers nothing for it.
  preferences.set("quelvo_cloud", "local");
  EXPECT_EQ(stored(),
            json::parse(R"({"cuenta":5,"quelvo_rol":"repartidor","quelvo_cloud":"local"})"));
}

// preferencias.json taken by a folder: it cannot be read nor replaced.
TEST_F(PreferencesTest, AFileThatCannotBeWrittenChangesNothing) {
  put_file(R"({"quelvo_rol":"repartidor"})");
  Preferences preferences(folder_);
  // Done after loading: the object still holds "repartidor" in memory while its file can no longer
  // be replaced.
  fs::remove(file());
  fs::create_directories(file());

  // A new object finds a folder where the file should be and starts empty instead of throwing.
  EXPECT_EQ(Preferences(folder_).get("quelvo_rol"), std::nullopt);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      // The first pass tries set and the second remove; both must throw, and ADD_FAILURE reports a
      // call that returns.
      attempt == 0 ? preferences.set("quelvo_rol", "tesoreria") : preferences.remove("quelvo_rol");
      ADD_FAILURE() << "the change should have been refused";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "No se pudieron guardar las preferencias: " +
                                  std::make_error_code(std::errc::is_a_directory).message());
    }
  }
  // Neither refused change may stay in memory, or the program would show a value that is gone
  // after a restart.
  EXPECT_EQ(preferences.get("quelvo_rol"), "repartidor");
  EXPECT_TRUE(fs::is_directory(file()));
  // The folder is still the only entry, so the failed replacements cleaned up their temporary
  // files.
  EXPECT_EQ(folder_entries(), std::vector<fs::path>{file()});
}

TEST_F(PreferencesTest, ChangesFromSeveralThreadsAreAllKept) {
  // Four threads with ten keys each make 40 separate keys. Since a save writes the whole set, two
  // unguarded changes could each drop the other's key.
  constexpr int kThreads = 4;
  constexpr int kKeys = 10;
  Preferences preferences(folder_);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&preferences, t] {
      for (int k = 0; k < kKeys; ++k)
        preferences.set("clave_" + std::to_string(t) + "_" + std::to_string(k), std::to_string(k));
    });
  // All writers must have finished before the file is read again below.
  for (std::thread& thread : threads) thread.join();

  const Preferences restarted(folder_);
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(restarted.get("clave_" + std::to_string(t) + "_" + std::to_string(k)),
                std::to_string(k));
}

}  // namespace
}  // namespace quelvo::store
