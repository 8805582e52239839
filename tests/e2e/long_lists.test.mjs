// Lists on a store of thousands of rows: the order form's customers are a picker that finds one by
// part of its name written without accents, a long list grows with "Mostrar más", and a save in
// one window costs another window showing an unchanged screen no new markup.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { fillPaidDelivery } from "./support/delivery_form.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { createAdministrator, newProfile, openQuelvo, sql } from "./support/session.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const kCustomers = 3000;
const synced = "'updated_at', '2026-01-01T00:00:00.000Z', 'sync_state', 'synced'";

// Thousands of customers and one delivery each, written by SQLite itself while the program is
// stopped, as years of syncing would have left them.
function fillStore(profile) {
  sql(
    profile,
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${kCustomers - 1})
     INSERT INTO filas (tabla, clave, datos)
       SELECT 'clientes', 'c' || i, json_object('id', 'c' || i,
         'nombre', printf('Cliente %04d', i), 'modalidad', 'contrarreembolso', ${synced}) FROM n
       UNION ALL
       SELECT 'entregas', 'e' || i, json_object('id', 'e' || i, 'cliente_id', 'c' || i,
         'fecha', printf('2025-%02d-%02d', 1 + i % 12, 1 + i % 28),
         'descripcion', printf('Pedido %04d', i), 'monto_total', 1000, 'monto_cobrado', 1000,
         'estado', 'pagado', ${synced}) FROM n;`,
  );
  const catalog = JSON.stringify({
    key: "catalogo",
    vendedores: [],
    proveedores: [],
    precios: [
      { id: "p-queso", nombre: "Queso", precio: 100000 },
      { id: "p-yerba", nombre: "Yerba", precio: 50000 },
    ],
  });
  sql(
    profile,
    `INSERT INTO filas (tabla, clave, datos) VALUES
       ('clientes', 'c-jose', json_object('id', 'c-jose', 'nombre', 'José Núñez',
          'domicilio', 'Belgrano 10', 'modalidad', 'contrarreembolso', ${synced})),
       ('meta', 'catalogo', json_set('${catalog}', '$.updated_at', '2026-01-01T00:00:00.000Z'))`,
  );
}

async function openOnLargeStore(session) {
  const first = await openQuelvo(browser, session);
  await createAdministrator(first.page);
  await first.page.close();
  await first.quelvo.stop();
  fillStore(session.profile);
  return openQuelvo(browser, session);
}

// The markup answered to the next keystroke's request.
const searchAnswer = (page) =>
  page.waitForResponse((answer) => answer.url().endsWith("/_/evento")).then((answer) => answer.text());

const rowsOf = (profile, tabla) =>
  JSON.parse(sql(profile, `SELECT datos FROM filas WHERE tabla = '${tabla}'`) || "[]").map((row) =>
    JSON.parse(row.datos),
  );

test("the order form finds a customer among thousands by part of its name and saves with it", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openOnLargeStore(session);
    await page.getByRole("button", { name: "Tomar pedido" }).click();
    await page.getByText("Se muestran 50 de 3.001.").waitFor();
    assert.equal(await page.locator(".filas li").count(), 50);
    await page.getByRole("button", { name: "Mostrar más" }).click();
    await page.getByText("Se muestran 100 de 3.001.").waitFor();
    assert.equal(await page.locator(".filas li").count(), 100);

    // Typing answers with the picker alone: the rest of the page is as it was.
    const searched = searchAnswer(page);
    await page.getByLabel("Buscar cliente").fill("jose nu");
    const jose = page.getByRole("button", { name: /José Núñez/ });
    await jose.waitFor();
    assert.match(await searched, /^<div id="selector-clientes">/);
    assert.equal(await page.locator(".filas li").count(), 1);
    assert.equal(await page.getByRole("button", { name: "Mostrar más" }).count(), 0);
    await jose.click();

    await page.getByRole("button", { name: "Cambiar cliente" }).waitFor();
    const productSearched = searchAnswer(page);
    await page.getByLabel("Buscar producto").fill("QUE");
    await page.getByLabel("Cantidad de Yerba").waitFor({ state: "detached" });
    assert.match(await productSearched, /^<div id="selector-productos">/);
    await page.getByLabel("Cantidad de Queso").fill("2");
    await page.getByText("1 productos · 2 unid.").waitFor();
    await page.getByRole("button", { name: "Continuar" }).click();
    await page.getByText("Queso x2").waitFor();
    await page.getByRole("button", { name: "Guardar", exact: true }).click();
    await page
      .getByRole("status")
      .filter({ hasText: "Pedido aceptado. Queda reservado para el depósito" })
      .waitFor();
    await quelvo.stop();

    const [order] = rowsOf(session.profile, "preventas");
    assert.equal(order.cliente_id, "c-jose");
    assert.equal(order.total, 200000);
  } finally {
    await session.remove();
  }
});

test("a save elsewhere sends no markup to a window whose screen it leaves unchanged, and one view to a window whose screen it changes", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openOnLargeStore(session);
    await page.getByRole("button", { name: "Pedidos", exact: true }).click();
    await page.getByText("Se muestran 50 de 3.000.").waitFor();
    const markup = await page.locator("#root").innerHTML();
    assert.ok(markup.length < 300_000, `the page holds ${markup.length} bytes`);

    // Another window of the same browser: it shares the program's cookie.
    const context = await browser.newContext();
    await context.addCookies(await page.context().cookies());
    const other = await context.newPage();
    await other.goto(`${quelvo.origin}/precios`);
    await other.getByRole("heading", { name: "Lista de productos" }).waitFor();
    // The window may not ask at all (its screen reads nothing the save wrote); when it asks, the
    // answer holds no markup.
    const statuses = [];
    page.on("response", (answer) => {
      if (answer.url().includes("/_/vista")) statuses.push(answer.status());
    });
    await other.getByLabel("Producto", { exact: true }).fill("Pan");
    await other.getByLabel("Precio").fill("350");
    await other.getByRole("button", { name: "Agregar" }).click();
    await other.getByText("Pan", { exact: true }).waitFor();
    await page.waitForTimeout(1000);
    assert.ok(
      statuses.every((status) => status === 204),
      `the orders list did not change: ${statuses}`,
    );

    // A delivery changes the list: the window gets its new view once.
    statuses.length = 0;
    await fillPaidDelivery(other, quelvo.origin, "cliente");
    await other.getByRole("button", { name: "Confirmar y guardar" }).click();
    await other.getByText("Entrega guardada.").waitFor();
    await page.getByText("Se muestran 50 de 3.001.").waitFor();
    await page.waitForTimeout(1000);
    assert.equal(statuses.filter((status) => status === 200).length, 1, `answers: ${statuses}`);
    assert.match(await page.locator(".fila-pedido").first().textContent(), /Yerba 1 kg x 10/);
    await context.close();
  } finally {
    await session.remove();
  }
});
