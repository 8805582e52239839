// What people type is shown as text everywhere: names and details that look like markup appear
// literally in every screen and in the printed PDF, and no script of theirs runs.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, test } from "node:test";
import { admittedHeaders, launchBrowser, rawRequest } from "./support/quelvo.mjs";
import { openWithAdministrator } from "./support/first_administrator.mjs";
import { everyScreen, openScreen } from "./support/screens.mjs";
import { addUsers, newProfile, openQuelvo, sql } from "./support/session.mjs";
import { storeRows } from "./support/stored_rows.mjs";
import { todayInBuenosAires } from "./support/days.mjs";

const markup = "<img src=x onerror=alert(1)>";
const quoted = `"><svg onload=alert(2)>`;
const today = todayInBuenosAires();

const splitOf = (origen_tipo, origen_id, monto) =>
  [1, 2, 3, 4].map((cuenta) => ["repartos", { id: `${origen_id}-${cuenta}`, origen_tipo, origen_id, cuenta, monto: monto / 4 }]);

const rows = [
  ["clientes", { id: "c-x", nombre: markup, domicilio: quoted, telefono: quoted, modalidad: "cuenta_corriente" }],
  ["entregas", {
    id: "e-x", fecha: today, cliente_id: "c-x", descripcion: `${markup} ${quoted}`, monto_total: 100000,
    subtotal: 100000, descuento: 0, estado: "falta_diferencia", resultado: "completa", motivo: "", monto_cobrado: 40000,
  }],
  ...splitOf("entrega", "e-x", 40000),
  ["cobros", { id: "k-x", fecha: today, cliente_id: "c-x", monto: 2000, detalle: markup }],
  ...splitOf("cobro", "k-x", 2000),
  ["compras", {
    id: "p-x", fecha: today, detalle: markup, monto: 5000, cuenta: 1, pagada: false, con_iva: false,
    neto: 5000, iva: 0, proveedor_id: "s-x", proveedor_nombre: markup,
  }],
  ["movimientos", { id: "m-x", fecha: today, cuenta: 2, tipo: "egreso", monto: 300, detalle: markup, registrado_por: markup }],
  ["preventas", {
    id: "o-x", fecha: today, cliente_id: "c-x", descripcion: markup,
    lineas: [{ detalle: markup, cantidad: 1, precioCentavos: 1000, productoId: "" }], subtotal: 1000, descuento: 0,
    total: 1000, observaciones: quoted, comprobante: "remito", vendedor_id: "v-x", vendedor_nombre: markup, estado: "pendiente",
  }],
  ["comprobantes", {
    id: "f-x", tipo: "P", numero: 7, fecha: today, cliente_id: "c-x", razon_social: `${markup} (a) \\ b`,
    lineas: [{ detalle: quoted, cantidad: 1, precioCentavos: 1000, miles: 0, neto: 1000, iva: 0, total: 1000 }],
    total: 1000,
  }],
];


let browser;
let session;
let opened;

before(async () => {
  browser = await launchBrowser();
  session = newProfile();
  const first = await openWithAdministrator(browser, session);
  await first.quelvo.stop();
  storeRows(session.profile, rows);
  const catalog = { key: "catalogo", vendedores: [{ id: "v-x", nombre: markup }],
    proveedores: [{ id: "s-x", nombre: markup }], precios: [{ id: "q-x", nombre: markup, precio: 1000 }] };
  const company = { key: "info_empresa", nombre: markup, telefono: quoted, zona: markup, horario: quoted };
  const documents = [catalog, company].map((d) => `('meta', '${d.key}', '${JSON.stringify(d).replaceAll("'", "''")}')`);
  sql(session.profile, `INSERT OR REPLACE INTO filas (tabla, clave, datos) VALUES ${documents.join(", ")}`);
  addUsers(session.profile, [{ id: "u-x", nombre: markup, rol: "vendedor", hash: "0".repeat(64) }]);
  opened = await openQuelvo(browser, session);
  await opened.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
});

after(async () => {
  await browser?.close();
  await session?.remove();
});

// Anything the typed texts could have made the page grow: an element of theirs or a handler.
const injected = (page) =>
  page.evaluate(() => document.querySelectorAll("img[src='x'], svg[onload], [onerror], [onload]").length);

test("names that look like markup are text in every screen, and nothing of theirs runs", async () => {
  const { quelvo, page } = opened;
  const dialogs = [];
  page.on("dialog", (dialog) => {
    dialogs.push(`${page.url()}: ${dialog.message()}`);
    dialog.dismiss();
  });
  const shownIn = [];
  // Every screen, those of the customer and of the printed budget included.
  for (const route of [...(await everyScreen(page)), "/clientes/c-x", "/facturas/f-x"]) {
    await openScreen(page, quelvo.origin, route);
    assert.equal(await injected(page), 0, route);
    if ((await page.locator("#root").innerText()).includes(markup)) shownIn.push(route);
  }
  assert.deepEqual(dialogs, []);
  for (const route of ["/clientes", "/clientes/c-x", "/hoy", "/cobros/cuenta", "/compras/cuenta", "/precios",
    "/proveedores", "/vendedores", "/config/usuarios", "/preventas", "/facturas"])
    assert.ok(shownIn.includes(route), `${route} shows the typed name as text`);
});

test("the printed PDF holds the typed names literally", async () => {
  const { quelvo } = opened;
  const answer = await rawRequest(quelvo.port, "/_/descarga?que=comprobante&id=f-x", { headers: admittedHeaders(quelvo) });
  assert.equal(answer.status, 200);
  assert.equal(answer.headers["content-type"], "application/pdf");
  const text = execFileSync("pdftotext", ["-layout", "-", "-"], { input: answer.body, encoding: "utf8" });
  assert.ok(text.includes(`${markup} (a) \\ b`), text);
  assert.ok(text.includes(quoted), text);
});
