#pragma once
// The working values of the order form, kept in the window's values while the person stays on
// /preventas. Every event posts the fields on show; they are taken in before the event acts, so a
// step never loses what was typed in it.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/screen.h"

namespace quelvo::screens::orders {

namespace json = boost::json;

// Names of the plain text values (also the names of their fields).
namespace value {
inline constexpr std::string_view paso = "paso";  // cliente, productos, confirmar
inline constexpr std::string_view busqueda_cliente = "busqueda_cliente";
inline constexpr std::string_view cliente_id = "cliente_id";
inline constexpr std::string_view creando = "creando";  // "1" while the new-customer card is open
inline constexpr std::string_view nuevo_nombre = "nuevo_nombre";
inline constexpr std::string_view nuevo_telefono = "nuevo_telefono";
inline constexpr std::string_view nuevo_domicilio = "nuevo_domicilio";
inline constexpr std::string_view nuevo_localidad = "nuevo_localidad";
inline constexpr std::string_view nuevo_modalidad = "nuevo_modalidad";
inline constexpr std::string_view busqueda_producto = "busqueda_producto";
inline constexpr std::string_view fecha = "fecha";
inline constexpr std::string_view comprobante = "comprobante";
inline constexpr std::string_view observaciones = "observaciones";
inline constexpr std::string_view descuento_tipo = "descuento_tipo";
inline constexpr std::string_view descuento_valor = "descuento_valor";
inline constexpr std::string_view vendedor = "vendedor";
inline constexpr std::string_view error = "error";
inline constexpr std::string_view error_en_lista = "error_en_lista";  // "1": shown above the lists
inline constexpr std::string_view ajuste = "ajuste";  // counts the quantities the program changed
}  // namespace value

inline constexpr std::string_view kQuantityField = "cantidad:";                // + the product id
inline constexpr std::string_view kWrittenProductField = "escrita_producto:";  // + the line number
inline constexpr std::string_view kWrittenQuantityField = "escrita_cantidad:";
inline constexpr std::string_view kWrittenPriceField = "escrita_precio:";

struct WrittenLine {
  std::string producto;
  std::string cantidad;
  std::string precio;
};

// A text value, or `fallback` when it was never set.
std::string text_value(const json::object& values, std::string_view name,
                       std::string_view fallback = {});
void set_text(json::object& values, std::string_view name, std::string_view text);

std::string step(const json::object& values);
bool creating_customer(const json::object& values);

// The quantity typed for a catalog product.
std::string catalog_quantity(const json::object& values, std::string_view producto_id);
void set_catalog_quantity(json::object& values, std::string_view producto_id,
                          std::string_view text);

// How many times the program itself changed a quantity (with "+" or "−").
std::int64_t adjustments(const json::object& values);
void count_adjustment(json::object& values);

std::vector<WrittenLine> written_lines(const json::object& values);
// Adds an empty written line and answers its number.
std::size_t add_written_line(json::object& values);

// Takes in every field of the form that was posted.
void take_form(json::object& values, const shell::Form& form);

// After an order is saved the form starts again; the day, the voucher and the seller stay.
void start_again(json::object& values);

}  // namespace quelvo::screens::orders
