// The office screens as people use them: a purchase left to pay and then paid from the dashboard,
// a payment from Gastos, a customer's payment mode corrected, and a delivery traced from the
// orders list. Every screen passes the accessibility rules on the way.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { assertAccessible } from "./support/accessibility.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, sql } from "./support/session.mjs";
import { openWithRows } from "./support/stored_rows.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const storedRecords = (profile, tabla) =>
  JSON.parse(sql(profile, `SELECT datos FROM filas WHERE tabla = '${tabla}'`) || "[]").map((row) =>
    JSON.parse(row.datos),
  );

const merchandiseRow = (page) => page.getByRole("button", { name: /^Mercadería / });

test("a purchase left to pay is listed on the dashboard and paid from there", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithRows(browser, session, []);
    await page.getByRole("heading", { name: "Dashboard" }).waitFor();
    await page.getByText("No hay compras pendientes de pago.").waitFor();
    await assertAccessible(page, "/");

    await page.getByRole("button", { name: "Compras", exact: true }).click();
    await page.getByText("Se utiliza únicamente para compras de mercadería.").waitFor();
    await page.getByLabel("Detalle").fill("Harina 000");
    await page.getByLabel("Monto").fill("12100");
    await page.getByText("Equivale a $ 12.100,00").waitFor();
    await page.getByLabel("IVA de la compra").selectOption({ label: "Con IVA 21%" });
    await page.getByText("Sin IVA $ 10.000,00 · IVA $ 2.100,00").waitFor();
    await page.getByRole("button", { name: /^Queda por pagar/ }).click();
    await page.getByRole("button", { name: /^Queda por pagar/, pressed: true }).waitFor();
    await assertAccessible(page, "/compras");
    await page.getByRole("button", { name: "Revisar compra" }).click();
    await page.getByText("Queda en cuentas por pagar. El saldo de Mercadería baja cuando se registra el pago.").waitFor();
    await assertAccessible(page, "/compras, confirmation");
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page.getByText("Compra guardada. Queda por pagar.").waitFor();

    await page.getByRole("button", { name: "Cuenta con proveedores" }).click();
    await page.getByText("Total pendiente $ 12.100,00").waitFor();
    await assertAccessible(page, "/compras/cuenta");

    await page.getByRole("button", { name: "Dashboard" }).click();
    const payable = page.locator("li").filter({ hasText: "Harina 000" });
    await payable.waitFor();
    assert.match(await merchandiseRow(page).innerText(), /\$ 0,00/);
    // Refusing the question pays nothing; accepting it pays.
    page.once("dialog", (dialog) => dialog.dismiss());
    await payable.getByRole("button", { name: "Pagar" }).click();
    await page.waitForTimeout(300);
    assert.equal(await payable.count(), 1);
    page.once("dialog", (dialog) => {
      assert.equal(dialog.message(), "Al registrar el pago, el importe baja de Mercadería. ¿Continúa?");
      dialog.accept();
    });
    await payable.getByRole("button", { name: "Pagar" }).click();
    await page.getByText("No hay compras pendientes de pago.").waitFor();
    await merchandiseRow(page).filter({ hasText: "-$ 12.100,00" }).waitFor();
    await quelvo.stop();

    const [compra] = storedRecords(session.profile, "compras");
    assert.equal(compra.pagada, true);
    assert.equal(compra.neto, 1000000);
    assert.equal(compra.iva, 210000);
  } finally {
    await session.remove();
  }
});

test("a payment from Gastos on /tesoreria, and the finance report", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithRows(browser, session, []);
    await page.goto(`${quelvo.origin}/tesoreria`);
    await page.getByRole("heading", { name: "Tesorería" }).waitFor();
    await assertAccessible(page, "/tesoreria");
    await page.getByRole("button", { name: "Registrar un pago" }).click();
    await page.getByLabel("Monto").fill("2500");
    await page.getByText("Equivale a $ 2.500,00").waitFor();
    await page.getByLabel("Detalle").fill("nafta");
    await assertAccessible(page, "/tesoreria, form");
    await page.getByRole("button", { name: "Revisar movimiento" }).click();
    await page.getByText("Este movimiento baja el saldo y no se puede modificar.").waitFor();
    await assertAccessible(page, "/tesoreria, confirmation");
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page.getByText("Movimiento guardado.").waitFor();
    await page.getByText("Gastos · Administrador · nafta").waitFor();

    await page.getByRole("button", { name: "Finanzas" }).click();
    await page.getByRole("button", { name: "Todo" }).click();
    await page.locator("article").filter({ hasText: "Total gastado" }).getByText("$ 2.500,00").waitFor();
    await assertAccessible(page, "/reporte");
    await page.getByRole("button", { name: "Contabilidad" }).click();
    await page.getByRole("heading", { name: "Contabilidad" }).waitFor();
    await assertAccessible(page, "/cuentas");
    await quelvo.stop();

    const [movimiento] = storedRecords(session.profile, "movimientos");
    assert.equal(movimiento.tipo, "pago");
    assert.equal(movimiento.cuenta, 2);
    assert.equal(movimiento.monto, 250000);
  } finally {
    await session.remove();
  }
});

test("a customer moved from Cuenta corriente to Contrarreembolso loses the term", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithRows(browser, session, [
      ["clientes", { id: "c1", nombre: "Almacén Don Tito", telefono: "11 4444 5555", modalidad: "cuenta_corriente", plazo_dias: 30 }],
    ]);
    await page.getByRole("button", { name: "Clientes", exact: true }).click();
    await page.getByLabel("Buscar por nombre").fill("tito");
    await assertAccessible(page, "/clientes");
    await page.getByRole("button", { name: /Almacén Don Tito/ }).click();
    await page.getByRole("heading", { name: "Almacén Don Tito" }).waitFor();
    await assertAccessible(page, "/clientes/c1");
    await page.getByRole("button", { name: "Corregir datos del cliente" }).click();
    assert.equal(await page.getByLabel("Plazo en días").inputValue(), "30");
    await assertAccessible(page, "/clientes/c1, correction");
    await page.getByRole("button", { name: /^Contrarreembolso/ }).click();
    await page.getByLabel("Plazo en días").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Guardar datos" }).click();
    await page.getByText("Datos del cliente actualizados.").waitFor();
    await page.getByText("Contrarreembolso · 11 4444 5555").waitFor();

    await page.getByRole("button", { name: "Portal de clientes" }).click();
    await page.getByRole("button", { name: "Almacén Don Tito $ 0,00" }).waitFor();
    await assertAccessible(page, "/portal");
    await quelvo.stop();

    const [cliente] = storedRecords(session.profile, "clientes");
    assert.equal(cliente.modalidad, "contrarreembolso");
    assert.ok(cliente.plazo_dias === undefined || cliente.plazo_dias === null, "the term is cleared");
  } finally {
    await session.remove();
  }
});

test("a delivery is traced from the orders list, and the seller views open", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithRows(browser, session, [
      ["clientes", { id: "c1", nombre: "Bar Sol", telefono: "11 4444 5555" }],
      ["entregas", { id: "e&1", fecha: "2026-03-05", cliente_id: "c1", descripcion: "Pan", monto_total: 150000, monto_cobrado: 100000, estado: "falta_diferencia", resultado: "completa" }],
    ]);
    await page.getByRole("button", { name: "Pedidos", exact: true }).click();
    await page.getByRole("button", { name: /Bar Sol/ }).click();
    await page.getByText("Estado del pago").waitFor();
    assert.equal(new URL(page.url()).searchParams.get("entrega"), "e&1");
    await page.getByText("Elegida: 05/03/2026 · Bar Sol · Pan").waitFor();
    await assertAccessible(page, "/trazabilidad");

    for (const [entry, heading] of [
      ["Pedidos cargados", "Mis pedidos"],
      ["Deudas de clientes", "Deudas"],
      ["Comisiones", "Comisiones"],
      ["Visitas", "Visitas y llamados"],
    ]) {
      await page.getByRole("button", { name: entry, exact: true }).click();
      await page.getByRole("heading", { name: heading, exact: true }).waitFor();
      await assertAccessible(page, entry);
    }
    await page.getByLabel("Cliente").fill("sol");
    await page.getByRole("button", { name: "Bar Sol" }).click();
    await page.getByLabel("Qué se habló").fill("Pide pan");
    await page.getByRole("button", { name: "Guardar", exact: true }).click();
    await page.getByText("Visita registrada.").waitFor();
    await page.getByText("Pide pan").waitFor();
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});
