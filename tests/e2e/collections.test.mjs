// Collections as the office records them: a customer who still owes part of a delivery pays it on
// /cobros, and /cobros/cuenta no longer lists them.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { holdEvent } from "./support/held_requests.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, sql } from "./support/session.mjs";
import { openWithRows } from "./support/stored_rows.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const openWith = (session, rows) => openWithRows(browser, session, rows);

const owingCustomer = (nombre) => [
  ["clientes", { id: "c1", nombre, telefono: "", modalidad: "contrarreembolso" }],
  [
    "entregas",
    {
      id: "e1", fecha: "2026-03-01", cliente_id: "c1", descripcion: "Yerba y azúcar",
      monto_total: 100000, monto_cobrado: 60000, estado: "falta_diferencia", resultado: "completa",
    },
  ],
];

test("a customer who owes 400,00 pays them on /cobros and owes nothing on /cobros/cuenta", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWith(session, owingCustomer("Almacén Don Tito"));
    await page.getByRole("button", { name: "Cuenta de cobro", exact: true }).click();
    await page.getByText("Total a cobrar $ 400,00").waitFor();
    await page.getByText("01/03/2026 · Yerba y azúcar · Saldo $ 400,00").waitFor();
    // The row that opens the customer reads on its card, unlike a button's white lettering.
    const debtor = page.getByRole("button", { name: "Almacén Don Tito $ 400,00" });
    const [ink, paper] = await debtor.evaluate((row) => [
      getComputedStyle(row).color,
      getComputedStyle(row.closest("article")).backgroundColor,
    ]);
    assert.notEqual(ink, paper);

    await page.getByRole("button", { name: "Registrar cobro" }).click();
    await page.getByRole("heading", { name: "Cobros", exact: true }).waitFor();
    await page.getByRole("button", { name: /Almacén Don Tito/ }).click();
    await page.getByText("Deuda actual").waitFor();
    await page.getByLabel("Importe cobrado").fill("400");
    await page.getByText("Equivale a $ 400,00").waitFor();
    await page.getByLabel("Detalle").fill("pagó en efectivo");
    await page.getByRole("button", { name: "Revisar cobro" }).click();
    await page.getByText("Este cobro no se puede modificar. Se distribuye entre las 4 cuentas.").waitFor();
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page.getByText("Cobro guardado. El importe se distribuyó en las cuentas.").waitFor();
    await page.getByText("pagó en efectivo").waitFor();

    await page.getByRole("button", { name: "Cuenta de cobro", exact: true }).click();
    await page.getByText("Total a cobrar $ 0,00").waitFor();
    await page.getByText("No hay clientes con saldo pendiente.").waitFor();
    await quelvo.stop();

    const cobros = JSON.parse(sql(session.profile, "SELECT datos FROM filas WHERE tabla = 'cobros'"));
    assert.equal(cobros.length, 1);
    const cobro = JSON.parse(cobros[0].datos);
    assert.equal(cobro.cliente_id, "c1");
    assert.equal(cobro.monto, 40000);
    assert.equal(cobro.detalle, "pagó en efectivo");
    const [{ filas }] = JSON.parse(
      sql(session.profile, "SELECT count(*) AS filas FROM filas WHERE tabla = 'repartos'"),
    );
    assert.equal(filas, 4, "the amount is split among the four accounts");
  } finally {
    await session.remove();
  }
});

test("a refused amount keeps what was typed, and typed texts show as text", async () => {
  const session = newProfile();
  try {
    const odd = "<img src=x onerror=alert(1)>";
    const { quelvo, page } = await openWith(session, owingCustomer(odd));
    await page.goto(`${quelvo.origin}/cobros`);
    await page.getByRole("button", { name: "Revisar cobro" }).click();
    await page.getByRole("alert").filter({ hasText: "Seleccione un cliente." }).waitFor();

    await page.getByLabel("Cliente").fill("IMG");
    await page.getByRole("button", { name: odd }).click();
    await page.getByLabel("Importe cobrado").fill("0");
    await page.getByLabel("Detalle").fill(`<b>${odd}</b>`);
    await page.getByRole("button", { name: "Revisar cobro" }).click();
    await page.getByRole("alert").filter({ hasText: "El monto tiene que ser mayor a cero." }).waitFor();
    assert.equal(await page.getByLabel("Importe cobrado").inputValue(), "0");

    await page.getByLabel("Importe cobrado").fill("1.500");
    await page.getByText("Equivale a $ 1.500,00").waitFor();
    await page.getByText("El importe supera la deuda. El excedente queda a favor del cliente.").waitFor();
    await page.getByRole("button", { name: "Revisar cobro" }).click();
    await page.getByText(`<b>${odd}</b>`).waitFor();
    assert.equal(await page.locator("#root img, #root b").count(), 0, "no markup from typed text");
    await page.getByRole("button", { name: "Volver" }).click();
    assert.equal(await page.getByLabel("Detalle").inputValue(), `<b>${odd}</b>`);
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});

test("Revisar cobro pressed while the typed amount is still on its way goes ahead", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWith(session, owingCustomer("Almacén Don Tito"));
    await page.goto(`${quelvo.origin}/cobros`);
    await page.getByRole("button", { name: /Almacén Don Tito/ }).click();
    await page.getByText("Deuda actual").waitFor();

    // The re-render the typing asks for is held back until the press has been answered.
    const typing = await holdEvent(page, "cobros.escribir");
    await page.getByLabel("Importe cobrado").fill("400");
    await typing.arrived;
    await page.getByRole("button", { name: "Revisar cobro" }).click();
    await page.getByText("Este cobro no se puede modificar. Se distribuye entre las 4 cuentas.").waitFor();
    await page.getByText("$ 400,00").waitFor();
    typing.release();
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});
