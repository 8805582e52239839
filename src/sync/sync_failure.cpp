/*
 * Classifies a server's refusal by its code and turns a failure into the Spanish sentence a person
 * sees. The exception overload of sync_error_text unpacks a SyncFailure and hands kind and message
 * to the other overload, where the first matching test wins, so the order of the tests is part of
 * the result.
 */
#include "sync/sync_failure.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quelvo::sync {
namespace {

bool contains(std::string_view text, std::string_view word) {
  // The cast matters: tolower is undefined for negative values, which the bytes of accented UTF-8
  // letters are where char is signed.
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool is_data_rejection(const ServerError& error) {
  static constexpr std::array<std::string_view, 4> kCodes = {"PGRST102", "PGRST204", "42703",
                                                             "42804"};
  return starts_with(error.code, "22") || starts_with(error.code, "23") ||
         std::find(kCodes.begin(), kCodes.end(), error.code) != kCodes.end();
}

// Overlaps with is_data_rejection: 42703 and PGRST204 satisfy both tests, so a caller asking both
// has to decide which answer comes first.
bool is_missing_feature(const ServerError& error) {
  return starts_with(error.code, "PGRST") || starts_with(error.code, "42");
}

std::string sync_error_text(FailureKind kind, std::string_view message) {
  // Messages with a known word are tested before the kind, so one holding "porcentajes" gives its
  // own text even when the kind is network.
  if (contains(message, "codigo_incorrecto")) return "El código de administrador no es correcto.";
  if (contains(message, "porcentajes")) return "Los porcentajes tienen que sumar 100%.";
  if (contains(message, "pin_corto") || contains(message, "pin_invalido"))
    return "El código nuevo tiene que tener entre 4 y 8 números.";
  if (kind == FailureKind::abort || contains(message, "abort"))
    return "El servidor tardó demasiado en responder. Quedó guardado en este dispositivo.";
  if (kind == FailureKind::network || contains(message, "Failed to fetch") ||
      contains(message, "NetworkError") || contains(message, "network") ||
      contains(message, "Load failed"))
    return "No hay conexión con la base compartida. Quedó guardado en este dispositivo.";
  if (contains(message, "Invalid API key") || contains(message, "JWT") ||
      contains(message, "apikey"))
    return "La clave de la base compartida no es válida.";
  return "No se pudo sincronizar. Quedó guardado en este dispositivo. Use Actualizar datos cuando "
         "tenga señal.";
}

std::string sync_error_text(const std::exception& failure) {
  if (const auto* sync = dynamic_cast<const SyncFailure*>(&failure))
    return sync_error_text(sync->kind(), sync->error().message);
  // No test above looks for bad_answer, so for other exceptions the words of what() alone choose
  // the text.
  return sync_error_text(FailureKind::bad_answer, failure.what());
}

}  // namespace quelvo::sync
