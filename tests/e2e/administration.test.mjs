// The administration screens as the office uses them: people's accounts, the accounts'
// percentages, the day's route sheet and the corrections of stored records.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { assertAccessible } from "./support/accessibility.mjs";
import { administrator, openWithAdministrator } from "./support/first_administrator.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, signIn, sql } from "./support/session.mjs";
import { openWithRows as openWith } from "./support/stored_rows.mjs";
import { todayInBuenosAires } from "./support/days.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const menu = (page, name) => page.getByRole("button", { name, exact: true });
const today = todayInBuenosAires();

test("an administrator creates a sales account and that person enters only their modules", async () => {
  const session = newProfile();
  try {
    const { page } = await openWithAdministrator(browser, session);
    await menu(page, "Usuarios").click();
    await page.getByRole("heading", { name: "Nueva cuenta" }).waitFor();
    await assertAccessible(page, "/config/usuarios");

    const form = page.locator("form", { has: page.getByRole("heading", { name: "Nueva cuenta" }) });
    await form.getByLabel("Nombre").fill("Luisa");
    await form.getByLabel("Contraseña", { exact: true }).pressSequentially("12ab34");
    assert.equal(await form.getByLabel("Contraseña", { exact: true }).inputValue(), "1234");
    await form.getByLabel("Repetir contraseña").fill("1235");
    await form.getByRole("button", { name: "Guardar cuenta" }).click();
    await page.getByText("Los dos códigos no coinciden.").waitFor();
    // A refused save empties both passwords: they are typed again, never shown back.
    assert.equal(await form.getByLabel("Contraseña", { exact: true }).inputValue(), "");
    await form.getByLabel("Contraseña", { exact: true }).fill("1234");
    await form.getByLabel("Repetir contraseña").fill("1234");
    await form.getByRole("button", { name: "Guardar cuenta" }).click();
    await page.getByText("Cuenta guardada. Entra con su nombre y su contraseña.").waitFor();
    assert.equal(await form.getByLabel("Nombre").inputValue(), "");

    const ana = page.getByRole("article", { name: administrator.nombre });
    await ana.getByRole("button", { name: "Dar de baja" }).click();
    await page.getByText("Tiene que quedar al menos un administrador activo.").waitFor();

    page.once("dialog", (dialog) => dialog.accept());
    await page.getByRole("button", { name: "Cerrar sesión" }).click();
    await signIn(page, "Luisa", "1234");
    await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
    const entries = await page.locator("nav button[data-ruta]").allTextContents();
    assert.ok(entries.some((entry) => entry.includes("Hoja de ruta")), entries.join(" | "));
    for (const hidden of ["Configuración", "Usuarios", "Contabilidad", "Compras"])
      assert.ok(!entries.some((entry) => entry.startsWith(hidden)), `${hidden} in ${entries.join(" | ")}`);
  } finally {
    await session.remove();
  }
});

test("the sum line follows the typed percentages and a shortcut's Volver comes back", async () => {
  const session = newProfile();
  try {
    const { page } = await openWithAdministrator(browser, session);
    await menu(page, "Configuración").click();
    await page.getByText("Suma: 100%. Tiene que dar 100%.").waitFor();
    await assertAccessible(page, "/config");
    const shares = page.getByLabel("Porcentaje", { exact: true });
    for (const [n, value] of ["40", "30", "20", "12,345"].entries()) await shares.nth(n).fill(value);
    await page.getByText("Revise los porcentajes.").waitFor();
    await page.getByRole("button", { name: "Guardar porcentajes" }).click();
    await page.getByText("Los porcentajes tienen que sumar 100%.").waitFor();
    await shares.nth(3).fill("10");
    await page.getByText("Suma: 100%. Tiene que dar 100%.").waitFor();
    await page.getByRole("button", { name: "Guardar porcentajes" }).click();
    await page.getByText("Porcentajes guardados. Lo ya cobrado no cambia.").waitFor();
    const [{ datos }] = JSON.parse(sql(session.profile, "SELECT datos FROM filas WHERE tabla = 'config'"));
    assert.equal(JSON.parse(datos).porcentaje_1, 40);

    await page.getByRole("button", { name: /^Empresa/ }).click();
    await page.getByRole("heading", { name: "Información", exact: true }).waitFor();
    await page.getByRole("button", { name: "Volver" }).click();
    await page.getByRole("heading", { name: "Configuración", level: 1 }).waitFor();
  } finally {
    await session.remove();
  }
});

const acceptedOrder = [
  ["clientes", { id: "c1", nombre: "Almacén Sol", domicilio: "Mitre 100", modalidad: "contrarreembolso" }],
  [
    "preventas",
    {
      id: "p1", cliente_id: "c1", fecha: today, estado: "pendiente", descripcion: "Pedido de Sol",
      lineas: [{ detalle: "Yerba", cantidad: 2 }, { detalle: "Azúcar", cantidad: 0.5 }],
    },
  ],
];

test("an accepted order is checked line by line and the sheet prints clean", async () => {
  const session = newProfile();
  try {
    const { page } = await openWith(browser, session, acceptedOrder);
    await menu(page, "Hoja de ruta").click();
    await page.getByRole("heading", { name: "Control por cliente" }).waitFor();
    await assertAccessible(page, "/rutas");
    const card = page.getByRole("article").filter({ has: page.getByRole("heading", { name: "Almacén Sol" }) });
    await card.getByRole("button", { name: "Sin marcar" }).first().click();
    await card.getByRole("button", { name: "Preparado", exact: true }).waitFor();
    await card.getByRole("button", { name: "Controlado para salir" }).click();
    await page.getByText("Marque cada producto o anote el faltante.").waitFor();
    await card.getByLabel("Faltante o cambio de Azúcar").fill("falta medio kilo");
    await card.getByRole("button", { name: "Controlado para salir" }).click();
    await page.getByText("Controlado para salir").first().waitFor();
    await page.getByText("Marque cada producto o anote el faltante.").waitFor({ state: "detached" });
    const [{ datos }] = JSON.parse(sql(session.profile, "SELECT datos FROM filas WHERE tabla = 'preventas'"));
    const stored = JSON.parse(datos);
    assert.equal(stored.estado, "controlado");
    assert.equal(stored.lineas[1].faltante, "falta medio kilo");

    await page.evaluate(() => {
      window.printed = 0;
      window.print = () => (window.printed += 1);
    });
    await page.getByRole("button", { name: "Imprimir" }).click();
    assert.equal(await page.evaluate(() => window.printed), 1);
    await page.emulateMedia({ media: "print" });
    assert.equal(await page.locator("aside.menu").isVisible(), false);
    assert.equal(await page.getByRole("heading", { name: "Control por cliente" }).isVisible(), false);
    assert.ok(await page.getByRole("heading", { name: "Armado de depósito" }).isVisible());
    assert.ok(await page.getByText("Mitre 100").isVisible());
  } finally {
    await session.remove();
  }
});

const paidDelivery = [
  ["clientes", { id: "c1", nombre: "Almacén Sol", modalidad: "contrarreembolso" }],
  [
    "entregas",
    {
      id: "e1", cliente_id: "c1", fecha: "2026-03-05", descripcion: "Yerba", monto_total: 400000,
      monto_cobrado: 400000, estado: "pagado", resultado: "completa",
    },
  ],
  ...[1, 2, 3, 4].map((cuenta) => [
    "repartos",
    { id: `r${cuenta}`, origen_tipo: "entrega", origen_id: "e1", cuenta, monto: 100000 },
  ]),
];

test("a paid delivery corrected to unpaid leaves its split rows at zero", async () => {
  const session = newProfile();
  try {
    const { page } = await openWith(browser, session, paidDelivery);
    await menu(page, "Configuración").click();
    await page.getByRole("button", { name: /^Corregir registros/ }).click();
    await page.getByRole("heading", { name: "Corregir registros" }).waitFor();
    await page.getByLabel("Buscar").fill("05/03/2026");
    await page.getByRole("button", { name: /Almacén Sol/ }).click();
    await page.getByRole("heading", { name: "Datos a corregir" }).waitFor();
    await assertAccessible(page, "/config/correcciones");
    const save = page.getByRole("button", { name: "Guardar corrección" });
    assert.equal(await save.isDisabled(), true);
    await page.getByLabel("Estado").selectOption("no_abono");
    await page.getByLabel("Confirmo que quiero corregir este registro.").check();
    await page.waitForFunction(() => !document.querySelector("button[type=submit][disabled]"));
    await save.click();
    await page.getByText("Corrección guardada.").waitFor();
    const rows = JSON.parse(sql(session.profile, "SELECT datos FROM filas WHERE tabla = 'repartos'"));
    assert.deepEqual(rows.map(({ datos }) => JSON.parse(datos).monto), [0, 0, 0, 0]);

    await page.getByRole("button", { name: "Volver" }).click();
    await page.getByRole("button", { name: /^Base de datos/ }).click();
    await page.getByText("Ingrese la contraseña para ver y modificar los datos registrados.").waitFor();
    await assertAccessible(page, "/config/base");
    await page.getByLabel("Contraseña").fill("0000");
    await page.getByRole("button", { name: "Ingresar" }).click();
    await page.getByText("La contraseña no es correcta.").waitFor();
  } finally {
    await session.remove();
  }
});
