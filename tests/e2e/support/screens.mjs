// Every screen a person can open, by its route, and a way to open one and wait for its view.
export const everyScreen = [
  "/", "/informacion", "/archivo", "/entrega/nueva", "/hoy", "/despachos", "/pedidos", "/preventas", "/cobros",
  "/cobros/cuenta", "/vendedores", "/precios", "/proveedores", "/compras", "/compras/cuenta", "/cuentas",
  "/tesoreria", "/reporte", "/clientes", "/portal", "/trazabilidad", "/venta/pedidos", "/venta/deudas",
  "/venta/comisiones", "/venta/visitas", "/rutas", "/config", "/config/correcciones", "/config/base",
  "/config/usuarios", "/facturas", "/facturacion", "/facturas/datos", "/facturas/nueva/B", "/impuestos",
];

export async function openScreen(page, origin, route) {
  const view = page.waitForResponse((answer) => answer.url().includes("/_/vista") && answer.status() === 200);
  await page.goto(`${origin}${route}`);
  await view;
  await page.locator("#root main, #root h1").first().waitFor();
}
