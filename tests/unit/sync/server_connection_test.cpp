/*
 * Checks which server the application ends up using, which addresses and keys may be set, and
 * which sentence is shown when a sync fails. The factory cases write into a Preferences store on a
 * fresh folder, run apply_factory_server and read the outcome back with settings_in_force. The
 * other two tests work on plain values and need no storage.
 */
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "sync/server_settings.h"
#include "sync/sync_failure.h"

namespace quelvo::sync {
namespace {

// The marker holds the factory address applied before. Stored settings give way only when there
// are none or when their address equals the marker; one that differs is kept, and so is one stored
// without a marker, even with the factory key. In "clave nueva" the address is already right, but
// the key differs, so it still counts as replaced.
TEST(ServerConnection, TheFactoryServerFollowsTheMarker) {
  struct Case {
    const char* name;
    const char* stored_url;  // empty: nothing stored
    const char* stored_key;
    const char* marker;
    bool replaced;
  };
  const char* kKey = "sb_publishable_factory_key_of_this_build_000";
  const Case cases[] = {
      {"nada guardado", "", "", "", true},
      {"fábrica anterior", "https://vieja.example", kKey, "https://vieja.example", true},
      {"clave nueva", "https://nueva.example", "otra-clave-de-mas-de-veinte",
       "https://nueva.example", true},
      {"servidor propio", "https://propio.example", kKey, "https://vieja.example", false},
      {"sin marca", "https://vieja.example", kKey, "", false},
  };
  for (const auto& c : cases) {
    // A folder for each case keeps settings from leaking into the next. It is declared before the
    // preferences so that it is removed after they are destroyed.
    test::TempFolder folder;
    store::Preferences preferences(folder.path());
    if (*c.stored_url) store_settings(preferences, c.stored_url, c.stored_key);
    if (*c.marker) preferences.set("quelvo_cloud_fabrica", c.marker);
    // The address is passed with a final slash and expected back without it, both in the marker
    // and in the settings.
    EXPECT_EQ(apply_factory_server(preferences, "https://nueva.example/", kKey), c.replaced)
        << c.name;
    // The marker moves to the new factory address in every case, also when the stored server was
    // kept.
    EXPECT_EQ(preferences.get("quelvo_cloud_fabrica"), "https://nueva.example") << c.name;
    EXPECT_EQ(settings_in_force(preferences)->url,
              c.replaced ? "https://nueva.example" : c.stored_url)
        << c.name;
  }
}

// Blanks around the address and one final slash are removed; of two slashes one remains. The
// scheme may be in capitals but must be followed by a host. Twenty characters is the shortest key
// accepted, so nineteen fail.
TEST(ServerConnection, OnlyHttpsAddressesAndLongKeysAreAccepted) {
  const std::string key20(20, 'k');
  EXPECT_EQ(acceptable_server(" https://x.example/ ", key20)->url, "https://x.example");
  EXPECT_EQ(acceptable_server("https://x.example//", key20)->url, "https://x.example/");
  EXPECT_TRUE(acceptable_server("HTTPS://X.example", key20));
  EXPECT_FALSE(acceptable_server("http://x.example", key20));
  EXPECT_FALSE(acceptable_server("https://", key20));
  EXPECT_FALSE(acceptable_server("https://x.example", std::string(19, 'k')));
}

// The kind and the message both count. A server code is recognised inside a longer message, as
// codigo_incorrecto is after "new row violates:", while a bad_answer shows the general text even
// though its own message is already readable.
TEST(SyncErrorText, EachFailureShowsItsText) {
  struct Case {
    FailureKind kind;
    const char* message;
    const char* text;
  };
  const Case cases[] = {
      {FailureKind::server, "new row violates: codigo_incorrecto",
       "El código de administrador no es correcto."},
      {FailureKind::server, "PORCENTAJES: no suman", "Los porcentajes tienen que sumar 100%."},
      {FailureKind::server, "pin_corto", "El código nuevo tiene que tener entre 4 y 8 números."},
      {FailureKind::abort, "The operation was aborted",
       "El servidor tardó demasiado en responder. Quedó guardado en este dispositivo."},
      {FailureKind::network, "Couldn't connect",
       "No hay conexión con la base compartida. Quedó guardado en este dispositivo."},
      {FailureKind::server, "Invalid API key", "La clave de la base compartida no es válida."},
      {FailureKind::bad_answer, "El servidor respondió algo que no es JSON.",
       "No se pudo sincronizar. Quedó guardado en este dispositivo. Use Actualizar datos cuando "
       "tenga señal."},
  };
  for (const auto& c : cases) EXPECT_EQ(sync_error_text(c.kind, c.message), c.text) << c.message;
}

}  // namespace
}  // namespace quelvo::sync
