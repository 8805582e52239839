// Every screen of the program, as the administrator opens it from the menu and from the screens'
// own buttons, passes the accessibility rules; so do the first-time form and the login screen.
import { after, before, test } from "node:test";
import { assertAccessible } from "./support/accessibility.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, openQuelvo, signIn } from "./support/session.mjs";
import { administrator } from "./support/first_administrator.mjs";
import { openWithRows } from "./support/stored_rows.mjs";
import { todayInBuenosAires } from "./support/days.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const today = todayInBuenosAires();

// A little of everything, so that lists, cards and rows are drawn rather than their empty lines.
const rows = [
  ["clientes", { id: "c1", nombre: "Almacén Sol", domicilio: "Mitre 100", telefono: "11 4444 5555" }],
  ["entregas", { id: "e1", fecha: today, cliente_id: "c1", descripcion: "Yerba 1 kg x 10", monto_total: 150000, monto_cobrado: 100000, estado: "falta_diferencia", resultado: "completa" }],
  ["preventas", { id: "o1", fecha: today, cliente_id: "c1", estado: "pendiente", descripcion: "Yerba", lineas: [{ detalle: "Yerba 1 kg", cantidad: 2 }] }],
  ["compras", { id: "k1", fecha: today, detalle: "Harina", monto: 12100, cuenta: 1, pagada: false }],
];

// Waits for the screen at `path` to be shown and its content to stay still for a moment.
async function shown(page, path) {
  await page.waitForURL((url) => url.pathname === path);
  await page.waitForLoadState("networkidle");
  await page.waitForTimeout(250);
}

test("the first-time form and the login screen pass the accessibility rules", async () => {
  const session = newProfile();
  try {
    const { page } = await openQuelvo(browser, session);
    await page.getByRole("heading", { name: "Primera vez" }).waitFor();
    await assertAccessible(page, "first-time form");
    await page.getByLabel("Nombre del administrador").fill(administrator.nombre);
    await page.getByLabel("Contraseña", { exact: true }).fill(administrator.codigo);
    await page.getByLabel("Repetir contraseña").fill(administrator.codigo);
    await page.getByRole("button", { name: "Crear administrador" }).click();
    page.once("dialog", (dialog) => dialog.accept());
    await page.getByRole("button", { name: "Cerrar sesión" }).click();
    await page.getByRole("heading", { name: "Ingreso" }).waitFor();
    await assertAccessible(page, "login");
    await signIn(page, administrator.nombre, "9999");
    await page.getByRole("alert").first().waitFor();
    await assertAccessible(page, "login, refused");
  } finally {
    await session.remove();
  }
});

test("every screen of the menu and the screens reached from them pass the accessibility rules", async () => {
  const session = newProfile();
  try {
    const { page } = await openWithRows(browser, session, rows);
    const routes = await page.evaluate(() =>
      [...document.querySelectorAll(".entrada[data-ruta]")].map((entry) => entry.dataset.ruta),
    );
    for (const route of routes) {
      await page.locator(`.entrada[data-ruta="${route}"]`).click();
      await shown(page, route);
      await assertAccessible(page, route);
    }
    // Screens with no menu entry of their own, opened by their address as their buttons do.
    for (const route of [
      "/informacion",
      "/archivo",
      "/facturas/datos",
      "/facturas/nueva/P",
      "/facturas/nueva/B",
      "/clientes/c1",
      `/entrega/nueva?preventa=o1`,
    ]) {
      await page.goto(new URL(route, page.url()).href);
      await shown(page, new URL(route, page.url()).pathname);
      await assertAccessible(page, route);
    }
    // The customer picker open with its choices.
    await page.goto(new URL("/entrega/nueva", page.url()).href);
    await page.getByLabel("Cliente", { exact: true }).fill("sol");
    await page.locator(".elecciones button").first().waitFor();
    await assertAccessible(page, "/entrega/nueva, customer picker");
  } finally {
    await session.remove();
  }
});
