// Registering deliveries as the office does: a new customer partly paid, a phone order delivered
// from its prefilled form, a catalog product and the focus while the amounts are typed, a double
// click on the last button, and a name that looks like markup.
// What was saved is read back from quelvo.db once the program has stopped.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./support/quelvo.mjs";
import { createAdministrator, newProfile, openQuelvo, sql } from "./support/session.mjs";
import { todayInBuenosAires } from "./support/days.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const kSaved = "Entrega guardada. El importe cobrado se distribuyó en las cuentas.";

// The rows of one table in the file, parsed.
function filas(profile, tabla) {
  const answer = sql(profile, `SELECT datos FROM filas WHERE tabla = '${tabla}'`);
  return answer.trim() ? JSON.parse(answer).map(({ datos }) => JSON.parse(datos)) : [];
}

// Writes records (or keyed documents) into the file as another device would have left them.
function store(profile, tabla, records) {
  for (const record of records) {
    const datos = JSON.stringify({ updated_at: "2026-01-01T00:00:00.000Z", sync_state: "synced", ...record });
    const clave = record.id ?? record.key;
    sql(profile, `INSERT INTO filas (tabla, clave, datos) VALUES ('${tabla}', '${clave}', '${datos.replaceAll("'", "''")}')`);
  }
}

// The first start creates the administrator; the program is then stopped so that the test can
// write what other devices would have sent, and started again on the same profile.
async function startWith(session, records) {
  let { quelvo, page } = await openQuelvo(browser, session);
  await createAdministrator(page);
  await page.close();
  await quelvo.stop();
  for (const [tabla, rows] of Object.entries(records)) store(session.profile, tabla, rows);
  ({ quelvo, page } = await openQuelvo(browser, session));
  await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  return { quelvo, page };
}

const today = todayInBuenosAires;

async function openNewDelivery(page, quelvo, query = "") {
  await page.goto(`${quelvo.origin}/entrega/nueva${query}`);
  await page.getByRole("heading", { name: "Nueva entrega" }).waitFor();
}

// From the form to the summary: the result (with its reason), then the payment button.
async function chooseResultAndPayment(page, { result, reason, payment }) {
  await page.getByRole("button", { name: new RegExp(`^${result}`) }).click();
  if (reason) await page.getByLabel("Motivo").fill(reason);
  await page.getByRole("button", { name: new RegExp(`^${payment}`) }).click();
}

async function newCustomer(page, nombre) {
  await page.getByRole("button", { name: "Cliente nuevo" }).click();
  await page.getByRole("heading", { name: "Cliente nuevo" }).waitFor();
  await page.getByLabel("Nombre", { exact: true }).fill(nombre);
}

// A first start, an administrator created, and the delivery registration open on a new customer.
async function newDeliveryForNewCustomer(session, nombre) {
  const { quelvo, page } = await openQuelvo(browser, session);
  await createAdministrator(page);
  await openNewDelivery(page, quelvo);
  await newCustomer(page, nombre);
  return { quelvo, page };
}

const summaryRow = (page, caption) =>
  page.locator(".resumen .fila", { has: page.locator("dt", { hasText: new RegExp(`^${caption}$`) }) }).locator("dd");

test("a new customer partly paid: the split rows add up to what was collected", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await newDeliveryForNewCustomer(session, "Kiosco Sol");
    await page.getByLabel("Teléfono").fill("11 2222 3333");
    await page.getByLabel("Descripción").fill("Queso cremoso x 2");
    await page.getByLabel("Monto antes del descuento").fill("1.000,00");
    await page.getByText("Equivale a $ 1.000,00").waitFor();
    await chooseResultAndPayment(page, { result: "Parcial", reason: "Faltó un queso", payment: "Falta diferencia" });

    const collected = page.getByLabel("Importe cobrado");
    await collected.fill("1000");
    await page.getByText("Tiene que ser mayor a cero y menor que el total.").waitFor();
    await page.getByRole("button", { name: "Revisar y guardar" }).click();
    await page.getByRole("alert").filter({ hasText: "Si pagó el total, seleccione Pagado." }).waitFor();
    await collected.fill("600,00");
    await page.getByText("Falta $ 400,00").waitFor();
    await page.getByRole("button", { name: "Revisar y guardar" }).click();

    assert.equal(await summaryRow(page, "Cliente").textContent(), "Kiosco Sol");
    assert.equal(await summaryRow(page, "Cobrado").textContent(), "$ 600,00");
    assert.equal(await summaryRow(page, "Falta").textContent(), "$ 400,00");
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page.getByRole("status").filter({ hasText: kSaved }).waitFor();
    assert.equal(new URL(page.url()).pathname, "/hoy");
    await page.getByText("Cobrado $ 600,00 · Falta $ 400,00").waitFor();
    await quelvo.stop();

    const [entrega] = filas(session.profile, "entregas");
    assert.equal(entrega.resultado, "parcial");
    assert.equal(entrega.motivo, "Faltó un queso");
    assert.equal(entrega.estado, "falta_diferencia");
    assert.equal(entrega.monto_total, 100000);
    assert.equal(entrega.monto_cobrado, 60000);
    const [cliente] = filas(session.profile, "clientes");
    assert.equal(cliente.nombre, "Kiosco Sol");
    assert.equal(entrega.cliente_id, cliente.id);
    const split = filas(session.profile, "repartos").filter((row) => row.origen_id === entrega.id);
    assert.equal(split.length, 4);
    assert.equal(split.reduce((sum, row) => sum + row.monto, 0), 60000);
  } finally {
    await session.remove();
  }
});

test("a phone order opens prefilled and takes the state its delivery's result gives", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    const order = (id, estado) => ({
      id,
      fecha: today(),
      cliente_id: "c-tel",
      descripcion: "Yerba 1 kg x 10",
      subtotal: 250000,
      descuento: 25000,
      descuento_tipo: "porcentaje",
      descuento_valor: 10,
      total: 225000,
      estado,
      entrega_id: "",
    });
    const { quelvo, page } = await startWith(session, {
      clientes: [{ id: "c-tel", nombre: "Almacén Don Tito", modalidad: "contrarreembolso" }],
      preventas: [order("p-parcial", "pendiente"), order("p-completa", "pendiente"), order("p-enviada", "enviada")],
    });

    await openNewDelivery(page, quelvo, "?preventa=p-enviada");
    await page.getByText("La oficina todavía no aceptó este pedido. No se puede registrar la entrega hasta que lo acepte.").waitFor();
    await chooseResultAndPayment(page, { result: "Completa", payment: "Pagado" });
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page.getByRole("alert").filter({ hasText: "La oficina todavía no aceptó ese pedido." }).waitFor();

    for (const { id, result, reason } of [
      { id: "p-parcial", result: "Parcial", reason: "Faltaron dos" },
      { id: "p-completa", result: "Completa" },
    ]) {
      await openNewDelivery(page, quelvo, `?preventa=${id}`);
      assert.equal(await page.getByLabel("Descripción").inputValue(), "Yerba 1 kg x 10");
      assert.equal(await page.getByLabel("Monto antes del descuento").inputValue(), "2500");
      assert.equal(await page.getByLabel("Porcentaje").inputValue(), "10");
      await page.getByText("Queda $ 2.250,00").waitFor();
      await page.locator(".cliente-elegido").getByText("Almacén Don Tito").waitFor();
      await chooseResultAndPayment(page, { result, reason, payment: "Pagado" });
      assert.equal(await summaryRow(page, "Descuento").textContent(), "$ 250,00");
      assert.equal(await summaryRow(page, "Total").textContent(), "$ 2.250,00");
      await page.getByRole("button", { name: "Confirmar y guardar" }).click();
      await page.getByRole("status").filter({ hasText: kSaved }).waitFor();
    }
    await quelvo.stop();

    const orders = Object.fromEntries(filas(profile, "preventas").map((row) => [row.id, row]));
    const deliveries = filas(profile, "entregas");
    assert.equal(deliveries.length, 2);
    assert.equal(orders["p-parcial"].estado, "parcial");
    assert.equal(orders["p-completa"].estado, "entregada");
    assert.equal(orders["p-enviada"].estado, "enviada");
    for (const id of ["p-parcial", "p-completa"]) {
      const delivery = deliveries.find((row) => row.preventa_id === id);
      assert.equal(orders[id].entrega_id, delivery.id);
      assert.equal(delivery.monto_total, 225000);
      assert.equal(delivery.descuento, 25000);
    }
  } finally {
    await session.remove();
  }
});

test("a double click on Confirmar y guardar stores one delivery; a markup-like name shows as typed", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await newDeliveryForNewCustomer(session, "<b>x</b>");
    await page.getByLabel("Descripción").fill("Pan");
    await page.getByLabel("Monto antes del descuento").fill("4500,5");
    await page.getByText("Equivale a $ 4.500,50").waitFor();
    await chooseResultAndPayment(page, { result: "Completa", payment: "Pagado" });
    assert.equal(await summaryRow(page, "Cliente").textContent(), "<b>x</b>");
    await page.getByRole("button", { name: "Confirmar y guardar" }).dblclick();
    await page.getByRole("status").filter({ hasText: kSaved }).waitFor();
    await page.getByRole("heading", { name: "<b>x</b>" }).waitFor();
    assert.equal(await page.locator(".contenido b").count(), 0);
    await quelvo.stop();

    const deliveries = filas(session.profile, "entregas");
    assert.equal(deliveries.length, 1);
    assert.equal(deliveries[0].monto_cobrado, 450050);
    assert.deepEqual(filas(session.profile, "clientes").map((row) => row.nombre), ["<b>x</b>"]);
  } finally {
    await session.remove();
  }
});

test("a catalog product fills the form, and the collected amount takes the focus only on arrival", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await startWith(session, {
      clientes: [{ id: "c-sol", nombre: "Kiosco Sol", modalidad: "contrarreembolso" }],
      meta: [{ key: "catalogo", vendedores: [], proveedores: [], precios: [{ id: "p-q", nombre: "Queso", precio: 150050 }] }],
    });
    await openNewDelivery(page, quelvo);

    // What was typed before is replaced by the product's name and price.
    await page.getByLabel("Descripción").fill("Escrito a mano");
    await page.getByLabel("Monto antes del descuento").fill("100");
    await page.getByText("Equivale a $ 100,00").waitFor();
    const product = page.getByLabel("Producto");
    await product.focus();
    await product.selectOption({ label: "Queso · $ 1.500,50" });
    await page.getByText("Equivale a $ 1.500,50").waitFor();
    assert.equal(await page.getByLabel("Descripción").inputValue(), "Queso");
    assert.equal(await page.getByLabel("Monto antes del descuento").inputValue(), "1500,50");
    assert.equal(await product.inputValue(), "", "the selector shows its first option again");

    await page.getByRole("button", { name: /^Kiosco Sol/ }).click();
    await page.getByRole("button", { name: "Cambiar cliente" }).waitFor();
    await page.getByRole("button", { name: /^Falta diferencia/ }).click();
    const collected = page.getByLabel("Importe cobrado");
    await collected.waitFor();
    await page.waitForFunction(() => document.activeElement?.name === "cobrado");

    // Correcting the amount in this step re-renders the form between the keys; what is typed
    // stays in the amount.
    const amount = page.getByLabel("Monto antes del descuento");
    await amount.fill("");
    await page.getByText("Ejemplo: 4500 o 4500,50").waitFor();
    await amount.pressSequentially("20", { delay: 400 });
    await page.getByText("Equivale a $ 20,00").waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.name), "monto");
    assert.equal(await collected.inputValue(), "");
  } finally {
    await session.remove();
  }
});

test("a pressed button is drawn again with what it does next", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await startWith(session, {
      clientes: [{ id: "c-sol", nombre: "Kiosco Sol", modalidad: "contrarreembolso" }],
    });
    await openNewDelivery(page, quelvo);
    const buttons = async () => {
      const names = await page.locator("#root button").allTextContents();
      return ["Cliente nuevo", "Seleccionar un cliente existente", "Cambiar cliente"].filter(
        (name) => names.some((shown) => shown.trim() === name),
      );
    };
    // Each press leaves the focus on the pressed button, which the answer must relabel.
    const steps = [
      { press: "Cliente nuevo", shown: () => page.getByLabel("Teléfono"), then: ["Seleccionar un cliente existente"] },
      { press: "Seleccionar un cliente existente", shown: () => page.getByText("Ingrese el nombre para buscarlo."), then: ["Cliente nuevo"] },
      { press: "Kiosco Sol", shown: () => page.locator(".cliente-elegido"), then: ["Cambiar cliente"] },
      { press: "Cambiar cliente", shown: () => page.getByText("Ingrese el nombre para buscarlo."), then: ["Cliente nuevo"] },
    ];
    for (const { press, shown, then } of steps) {
      await page.getByRole("button", { name: new RegExp(`^${press}`) }).click();
      await shown().waitFor();
      assert.deepEqual(await buttons(), then, `after ${press}`);
    }
  } finally {
    await session.remove();
  }
});

test("a customer stored with half an emoji by the earlier edition is listed and can be chosen", async () => {
  const session = newProfile();
  try {
    // JSON.stringify writes the lone half as the escape "\ud83d", as the earlier edition did.
    const { quelvo, page } = await startWith(session, {
      clientes: [{ id: "c-ana", nombre: "Ana \ud83d", modalidad: "contrarreembolso" }],
    });
    await openNewDelivery(page, quelvo);
    await page.getByLabel("Cliente").fill("Ana");
    await page.getByRole("button", { name: /^Ana \uFFFD/ }).click();
    await page.locator(".cliente-elegido").getByText("Ana \uFFFD").waitFor();
  } finally {
    await session.remove();
  }
});
