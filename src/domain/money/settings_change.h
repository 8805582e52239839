#pragma once
// Changing the names and percentages of the four accounts. Purposes are not changed here: they
// come only with settings from the server or a backup.
#include <array>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "domain/settings.h"

namespace quelvo::domain {

inline constexpr std::size_t kAccountNameLimit = 40;

struct SettingsChange {
  std::string_view error;                          // empty when the change may be saved
  std::array<std::string, kAccountCount> nombres;  // trimmed; a blank one is its default name
};

// The percentages, each from 0 to 100, must add up to 100 ("Los porcentajes tienen que sumar
// 100%."); each name is trimmed, a blank one becomes the default name of its position, and none
// may be longer than 40 characters ("El nombre de una cuenta es demasiado largo.").
SettingsChange check_settings_change(const std::array<std::string_view, kAccountCount>& nombres,
                                     const std::array<double, kAccountCount>& porcentajes);

// The settings row to write: the stored row normalised, with id 1, the new names, the percentages
// as given, stamped `now`, `origen` local, and `sync_state` update when a server is configured
// (synced otherwise, as there is nothing to send it to).
boost::json::object changed_settings(const boost::json::object& stored,
                                     const std::array<std::string, kAccountCount>& nombres,
                                     const std::array<double, kAccountCount>& porcentajes,
                                     std::string_view now, bool server_configured);

// The `meta` document `pending_config` that carries a change to the server: no pin, the names and
// percentages of the changed row and the purposes of its accounts.
boost::json::object pending_config(const boost::json::object& changed);

}  // namespace quelvo::domain
