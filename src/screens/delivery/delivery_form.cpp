#include "screens/delivery/delivery_form.h"

namespace quelvo::screens {
namespace {

// The fields a person types or picks in the page, by the name they travel with.
constexpr std::string_view kTypedFields[] = {
    "fecha",           "busqueda",    "nombre",      "telefono", "domicilio",
    "referencia",      "observacion", "descripcion", "monto",    "descuento_tipo",
    "descuento_valor", "motivo",      "cobrado"};

std::string text_of(const boost::json::object& values, std::string_view key) {
  const auto* value = values.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

}  // namespace

DeliveryForm read_form(const boost::json::object& values) {
  const auto text = [&](std::string_view key) { return text_of(values, key); };
  const auto* creando = values.if_contains("creando");
  return {.fecha = text("fecha"),
          .busqueda = text("busqueda"),
          .cliente_id = text("cliente_id"),
          .creando = creando && creando->is_bool() && creando->get_bool(),
          .nombre = text("nombre"),
          .telefono = text("telefono"),
          .domicilio = text("domicilio"),
          .referencia = text("referencia"),
          .observacion = text("observacion"),
          .modalidad = text("modalidad"),
          .descripcion = text("descripcion"),
          .monto = text("monto"),
          .descuento_tipo = text("descuento_tipo"),
          .descuento_valor = text("descuento_valor"),
          .resultado = text("resultado"),
          .motivo = text("motivo"),
          .estado = text("estado"),
          .cobrado = text("cobrado"),
          .paso = text("paso"),
          .error = text("error")};
}

void start_form_once(boost::json::object& values, std::string_view today) {
  if (values.contains("paso")) return;
  values["fecha"] = today;
  values["modalidad"] = "contrarreembolso";
  values["resultado"] = "completa";
  values["paso"] = "datos";
}

void take_typed_fields(boost::json::object& values, const shell::Form& form) {
  for (std::string_view name : kTypedFields)
    if (auto found = form.find(name); found != form.end()) values[name] = found->second;
}

void go_to_step(boost::json::object& values, std::string_view paso, std::string_view error) {
  values["paso"] = paso;
  values["error"] = error;
  // The part collected takes the focus when its step opens (or refuses it), not on every view:
  // the page focuses a field marked so each time a view arrives, and a live update while another
  // field is typed in would pull the keys away into the amount collected.
  if (paso == "falta") values["_enfocar_cobrado"] = true;
}

bool take_collected_focus(boost::json::object& values) {
  return values.erase("_enfocar_cobrado") > 0;
}

}  // namespace quelvo::screens
