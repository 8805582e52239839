// Taking orders at the office as a person does: an order for a new customer with a catalog product
// and a line written by hand, and orders sent from phones that are accepted or cancelled.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { holdEvent } from "./support/held_requests.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile, openQuelvo, sql } from "./support/session.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const synced = { updated_at: "2026-01-01T00:00:00.000Z", sync_state: "synced" };

// Writes a row as another device would have left it, while the program is stopped.
function putRow(profile, tabla, datos) {
  const clave = datos.id ?? datos.key;
  const text = JSON.stringify({ ...datos, ...synced }).replaceAll("'", "''");
  sql(
    profile,
    `INSERT OR REPLACE INTO filas (tabla, clave, datos) VALUES ('${tabla}', '${clave}', '${text}')`,
  );
}

const rowsOf = (profile, tabla) =>
  JSON.parse(sql(profile, `SELECT datos FROM filas WHERE tabla = '${tabla}'`) || "[]").map((row) =>
    JSON.parse(row.datos),
  );

// The first administrator, created through the first-time form; the program is stopped after it
// so that the test can write its data.
async function withAdministrator(session) {
  const { quelvo, page } = await openQuelvo(browser, session);
  await page.getByRole("heading", { name: "Primera vez" }).waitFor();
  await page.getByLabel("Nombre del administrador").fill("Ana Gómez");
  await page.getByLabel("Contraseña", { exact: true }).fill("1234");
  await page.getByLabel("Repetir contraseña").fill("1234");
  await page.getByRole("button", { name: "Crear administrador" }).click();
  await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  await page.close();
  await quelvo.stop();
}

async function openOrders(session) {
  const opened = await openQuelvo(browser, session);
  await opened.page.getByRole("button", { name: "Tomar pedido" }).click();
  await opened.page.getByRole("heading", { name: "Preventas" }).waitFor();
  return opened;
}

// The order form of a program whose catalog holds one product, Queso at 1.000,00, with this stock;
// the form is opened on a new customer of that name.
async function orderForNewCustomer(session, nombre, stock) {
  await withAdministrator(session);
  putRow(session.profile, "meta", {
    key: "catalogo",
    vendedores: [],
    proveedores: [],
    precios: [{ id: "p-queso", nombre: "Queso", precio: 100000, stock }],
  });
  const opened = await openOrders(session);
  await opened.page.getByRole("button", { name: "Nuevo cliente" }).click();
  await opened.page.getByLabel("Nombre", { exact: true }).fill(nombre);
  return opened;
}

test("an order taken at the computer for a new customer is among the accepted orders", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    const { quelvo, page } = await orderForNewCustomer(session, "<b>Rosa</b> Díaz", 10);
    await page.getByLabel("Teléfono").fill("341 555-0101");
    await page.getByRole("radio", { name: "Cuenta corriente" }).check();
    await page.getByRole("button", { name: "Continuar" }).click();

    await page.getByLabel("Cantidad de Queso").fill("12");
    await page.getByText("Supera lo disponible. El pedido se puede enviar igual.").waitFor();
    // Two quick presses take two off: the second reads what the first left.
    await page.getByRole("button", { name: "Uno menos de Queso" }).click();
    await page.getByRole("button", { name: "Uno menos de Queso" }).click();
    await page.locator('input[aria-label="Cantidad de Queso"][value="10"]').waitFor();
    await page.getByRole("button", { name: "Escribir un producto" }).click();
    await page.getByLabel("Producto", { exact: true }).fill("Pan");
    await page.getByLabel("Cant.").fill("3");
    await page.getByLabel("Precio").fill("350");
    await page.getByText("2 productos · 13 unid.").waitFor();
    assert.equal(await page.getByText("Supera lo disponible.").count(), 0);
    await page.getByRole("button", { name: "Continuar" }).click();

    await page.getByText("Queso x10").waitFor();
    await page.getByText("Pan x3").waitFor();
    await page.getByLabel("Observaciones").fill("Portón <verde>");
    await page.getByText("Total $ 11.050,00").waitFor();
    // "Guardar" pressed while the voucher just chosen is still being shown goes ahead with it.
    const choice = await holdEvent(page, "preventa.escribir");
    await page.getByRole("radio", { name: "Factura", exact: true }).check();
    await choice.arrived;
    await page.getByRole("button", { name: "Guardar", exact: true }).click();

    await page
      .getByRole("status")
      .filter({
        hasText: "Pedido aceptado. Queda reservado para el depósito y no vuelve a cargarse.",
      })
      .waitFor();
    choice.release();
    await page.getByRole("heading", { name: "Aceptados, para armar" }).waitFor();
    const row = page.getByRole("link", { name: /<b>Rosa<\/b> Díaz/ });
    assert.match(await row.textContent(), /Aceptado · Queso, Pan/);
    assert.match(await row.textContent(), /\$ 11\.050,00/);
    assert.ok(await page.getByLabel("Buscar cliente").isVisible(), "the form starts again");
    await quelvo.stop();

    const [order] = rowsOf(profile, "preventas");
    assert.equal(order.estado, "pendiente");
    assert.equal(order.total, 1105000);
    assert.equal(order.comprobante, "factura");
    assert.equal(order.observaciones, "Portón <verde>");
    assert.deepEqual(order.lineas, [
      { detalle: "Queso", cantidad: 10, precioCentavos: 100000, productoId: "p-queso" },
      { detalle: "Pan", cantidad: 3, precioCentavos: 35000, productoId: "" },
    ]);
    const customer = rowsOf(profile, "clientes").find((c) => c.id === order.cliente_id);
    assert.equal(customer.nombre, "<b>Rosa</b> Díaz");
    assert.equal(customer.modalidad, "cuenta_corriente");
  } finally {
    await session.remove();
  }
});

test("phone orders are accepted or cancelled, and an accepted one leads to its delivery", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    await withAdministrator(session);
    const modalidad = "contrarreembolso";
    putRow(profile, "clientes", { id: "c-juan", nombre: "Juan <i>Pérez</i>", modalidad });
    putRow(profile, "clientes", { id: "c-luisa", nombre: "Luisa Sosa", modalidad });
    const sent = { estado: "enviada", vendedor_nombre: "Carla", lineas: [], total: 120000 };
    putRow(profile, "preventas", {
      ...sent,
      id: "o-juan",
      fecha: "2026-03-11",
      cliente_id: "c-juan",
      descripcion: "Queso",
      observaciones: "<img src=x onerror=alert(1)>",
    });
    putRow(profile, "preventas", {
      ...sent,
      id: "o-luisa",
      fecha: "2026-03-12",
      cliente_id: "c-luisa",
      descripcion: "Pan",
    });
    const { quelvo, page } = await openOrders(session);

    await page.getByRole("heading", { name: "Para aceptar" }).waitFor();
    const juan = page.locator("article", { hasText: "Juan <i>Pérez</i>" });
    assert.match(await juan.textContent(), /11\/03\/2026 · Carla · Queso/);
    await juan.getByText("<img src=x onerror=alert(1)>").waitFor();
    await juan.getByRole("button", { name: "Aceptar pedido" }).click();
    await page
      .getByRole("status")
      .filter({
        hasText:
          "Pedido aceptado. Entra en la hoja del depósito. La existencia física no se borra: " +
          "baja lo disponible.",
      })
      .waitFor();

    const luisa = page.locator("article", { hasText: "Luisa Sosa" });
    await luisa.getByRole("button", { name: "Cancelar" }).click();
    await page.getByRole("heading", { name: "Para aceptar" }).waitFor({ state: "detached" });
    assert.equal(await page.locator("article", { hasText: "Luisa Sosa" }).count(), 0);

    const accepted = page.getByRole("link", { name: /Juan <i>Pérez<\/i>/ });
    assert.equal(await accepted.getAttribute("href"), "/entrega/nueva?preventa=o-juan");
    await accepted.click();
    await page.waitForURL(
      (url) => url.pathname === "/entrega/nueva" && url.search === "?preventa=o-juan",
    );
    await quelvo.stop();

    const states = Object.fromEntries(rowsOf(profile, "preventas").map((o) => [o.id, o.estado]));
    assert.deepEqual(states, { "o-juan": "pendiente", "o-luisa": "cancelada" });
  } finally {
    await session.remove();
  }
});

test("an order taken at the computer is delivered in part, 600,00 of 1.000,00 collected", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    const { quelvo, page } = await orderForNewCustomer(session, "Kiosco Luna", 4);
    await page.getByRole("button", { name: "Continuar" }).click();
    await page.getByLabel("Cantidad de Queso").fill("1");
    await page.getByText("1 productos · 1 unid.").waitFor();
    await page.getByRole("button", { name: "Continuar" }).click();
    await page.getByText("Total $ 1.000,00").waitFor();
    await page.getByRole("button", { name: "Guardar", exact: true }).click();

    await page.getByRole("link", { name: /Kiosco Luna/ }).click();
    await page.getByRole("heading", { name: "Nueva entrega" }).waitFor();
    assert.equal(await page.getByLabel("Monto antes del descuento").inputValue(), "1000");
    await page.getByRole("button", { name: /^Parcial/ }).click();
    await page.getByLabel("Motivo").fill("Se llevó medio queso");
    await page.getByRole("button", { name: /^Falta diferencia/ }).click();
    await page.getByLabel("Importe cobrado").fill("600,00");
    await page.getByText("Falta $ 400,00").waitFor();
    await page.getByRole("button", { name: "Revisar y guardar" }).click();
    await page.getByRole("button", { name: "Confirmar y guardar" }).click();
    await page
      .getByRole("status")
      .filter({ hasText: "Entrega guardada. El importe cobrado se distribuyó en las cuentas." })
      .waitFor();
    await quelvo.stop();

    const [order] = rowsOf(profile, "preventas");
    const [delivery] = rowsOf(profile, "entregas");
    assert.equal(order.estado, "parcial");
    assert.equal(order.entrega_id, delivery.id);
    assert.equal(delivery.monto_cobrado, 60000);
    const split = rowsOf(profile, "repartos").filter((row) => row.origen_id === delivery.id);
    assert.equal(split.reduce((sum, row) => sum + row.monto, 0), 60000);
  } finally {
    await session.remove();
  }
});

// On a short window, as on a laptop with the browser's bars: each new step starts at the top, where
// its heading and notice are; the field to type in next has the focus; quantities read in Spanish.
test("the order form starts each step at the top, focuses the next field and shows 12,5 unid.", async () => {
  const session = newProfile();
  try {
    await withAdministrator(session);
    putRow(session.profile, "meta", {
      key: "catalogo",
      vendedores: [],
      proveedores: [],
      precios: [{ id: "p-queso", nombre: "Queso", precio: 100000, stock: 30 }],
    });
    // An accepted order keeps 4,5 of them.
    putRow(session.profile, "preventas", {
      id: "o-otro",
      fecha: "2026-03-11",
      estado: "pendiente",
      cliente_id: "c-otro",
      descripcion: "Queso",
      lineas: [{ detalle: "Queso", cantidad: 4.5, precioCentavos: 100000, productoId: "p-queso" }],
      total: 450000,
    });
    const { quelvo, page } = await openOrders(session);
    await page.setViewportSize({ width: 1280, height: 360 });
    const atTop = () => page.waitForFunction(() => window.scrollY === 0);
    const press = async (name) => {
      await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
      await page.getByRole("button", { name, exact: true }).click();
    };

    await press("Nuevo cliente");
    await page.waitForFunction(() => document.activeElement?.name === "nuevo_nombre");
    await page.keyboard.type("Kiosco Luna");
    await press("Continuar");
    await page.getByText("Disponibles 25,5").waitFor();
    await atTop();

    await press("Escribir un producto");
    await page.waitForFunction(() => document.activeElement?.name === "escrita_producto:0");
    await page.keyboard.type("Pan");
    await page.getByLabel("Precio", { exact: true }).fill("350");
    await page.getByLabel("Cantidad de Queso").fill("11,5");
    await page.getByText("2 productos · 12,5 unid.").waitFor();
    await press("Continuar");
    await page.getByText("Queso x11,5").waitFor();
    await atTop();

    // The pressed buttons are drawn again with what they do on the step they lead to.
    await press("Modificar productos");
    await page.getByText("2 productos · 12,5 unid.").waitFor();
    assert.equal(await page.getByRole("button", { name: "Modificar productos" }).count(), 0);
    await press("Cambiar cliente");
    await page.getByLabel("Buscar cliente").waitFor();
    assert.equal(await page.getByRole("button", { name: "Cambiar cliente" }).count(), 0);

    await press("Continuar");
    await page.getByText("2 productos · 12,5 unid.").waitFor();
    await press("Continuar");
    await page.getByText("Queso x11,5").waitFor();
    await press("Guardar");
    const saved = page.getByRole("status").filter({ hasText: "Pedido aceptado." });
    await saved.waitFor();
    await atTop();
    assert.ok(await saved.isVisible());
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});
