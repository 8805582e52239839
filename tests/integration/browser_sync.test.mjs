// Offices that share one server, used through their screens in Chromium against a real PostgreSQL
// behind the test gateway: the developer moving a device to the company's server, a second device
// finding the accounts and the deliveries of the first, a server that stops and comes back, and a
// change of server reaching the other devices through the old one.
// Run under tools/gateway/run_with_backend.mjs with the program built (QUELVO_PROGRAM or build/quelvo).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { assertAccessible } from "../e2e/support/accessibility.mjs";
import { openWithAdministrator } from "../e2e/support/first_administrator.mjs";
import { launchBrowser } from "../e2e/support/quelvo.mjs";
import { accessDigest, addUsers, newProfile, openQuelvo, signIn, sql } from "../e2e/support/session.mjs";
import { faults, key, newServer, pointAt, serverDoor, serverRows } from "./support/hosted_backend.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const kSaved = "Entrega guardada. El importe cobrado se distribuyó en las cuentas.";
const kLocalOnly = "Los datos se encuentran únicamente en este dispositivo.";
const kNoConnection = "No hay conexión con la base compartida. Quedó guardado en este dispositivo.";
const kServerNote = "Los datos quedan en esta computadora y en el servidor de la empresa.";

// The records of one table in a profile's file, parsed (the program may be running).
function records(profile, tabla) {
  const answer = sql(profile, `SELECT datos FROM filas WHERE tabla = '${tabla}'`);
  return answer.trim() ? JSON.parse(answer).map(({ datos }) => JSON.parse(datos)) : [];
}

const connectionNotice = (page) => page.locator(".contenido > .conexion");

// Registers a delivery to a new customer through the registration screen, partly paid.
async function registerDelivery(page, quelvo, { cliente, total, cobrado }) {
  await page.goto(`${quelvo.origin}/entrega/nueva`);
  await page.getByRole("heading", { name: "Nueva entrega" }).waitFor();
  await page.getByRole("button", { name: "Cliente nuevo" }).click();
  await page.getByLabel("Nombre", { exact: true }).fill(cliente);
  await page.getByLabel("Descripción").fill("Queso cremoso x 2");
  await page.getByLabel("Monto antes del descuento").fill(total);
  // The amount is read back while typed; the result buttons come after that answer.
  await page.getByText(/^Equivale a \$/).waitFor();
  await page.getByRole("button", { name: /^Completa/ }).click();
  await page.getByRole("button", { name: /^Falta diferencia/ }).click();
  await page.getByLabel("Importe cobrado").fill(cobrado);
  await page.getByRole("button", { name: "Revisar y guardar" }).click();
  await page.getByRole("button", { name: "Confirmar y guardar" }).click();
  await page.getByRole("status").filter({ hasText: kSaved }).waitFor();
}

// The frame's "Actualizar datos": pressed, and its answer shown. Gives whether it said
// "Datos actualizados.".
async function refresh(page) {
  const answered = page.waitForResponse((answer) => answer.request().postData()?.includes("marco.actualizar"));
  await page.locator(".actualizar button").click();
  await answered;
  await page.waitForFunction(() => !document.querySelector(".htmx-request"));
  return (await page.locator(".actualizar small").allTextContents()).includes("Datos actualizados.");
}

// The split rows of one delivery in a profile, as account → cents.
function splitOf(profile, entregaId) {
  const rows = records(profile, "repartos").filter((row) => row.origen_id === entregaId);
  return Object.fromEntries(rows.map((row) => [row.cuenta, row.monto]));
}

const developer = { id: "u-dev", nombre: "Dev", rol: "desarrollador", hash: accessDigest("2468") };
const kServerChanged =
  "Servidor cambiado. Los demás aparatos lo toman cuando abren el programa, si el servidor anterior sigue un momento en línea.";

// Signs the person out and the developer in, on the settings screen.
async function signInAsDeveloper(page, quelvo) {
  page.once("dialog", (dialog) => dialog.accept());
  await page.getByRole("button", { name: "Cerrar sesión" }).click();
  await signIn(page, "Dev", "2468");
  await page.goto(`${quelvo.origin}/config`);
  await page.getByRole("heading", { name: "Cambiar el servidor" }).waitFor();
}

async function changeServer(page, address) {
  await page.getByLabel("Dirección").fill(address);
  await page.getByLabel("Clave pública").fill(key);
  await page.getByRole("button", { name: "Cambiar el servidor para todos" }).click();
}

test("the developer moves a device to the company's server and its rows reach PostgreSQL", async () => {
  const server = await newServer();
  const session = newProfile();
  try {
    let { quelvo, page } = await openWithAdministrator(browser, session);
    await registerDelivery(page, quelvo, { cliente: "Kiosco Sol", total: "1000", cobrado: "600" });
    await connectionNotice(page).filter({ hasText: kLocalOnly }).waitFor();
    assert.equal(await page.getByRole("button", { name: "Actualizar datos" }).count(), 0);
    await quelvo.stop();
    addUsers(session.profile, [developer]);

    ({ quelvo, page } = await openQuelvo(browser, session));
    await signInAsDeveloper(page, quelvo);
    await page.getByText("Los datos quedan solo en esta computadora: no hay servidor cargado.").waitFor();

    await changeServer(page, server.replace("https://", "http://"));
    await page.getByRole("alert").filter({ hasText: "Revise la dirección y la clave. La dirección comienza con https://." }).waitFor();

    await changeServer(page, `${server}/`);
    await page.getByText(kServerChanged).waitFor();
    await page.getByText(kServerNote).waitFor();
    assert.equal(await page.getByLabel("Clave pública").inputValue(), "");
    await page.getByRole("button", { name: "Actualizar datos" }).waitFor();
    assert.equal(await connectionNotice(page).count(), 0, "everything was sent");
    assert.ok(!(await page.content()).includes(key), "the key is not shown");
    await assertAccessible(page, "/config on the company's server");

    const [entrega] = records(session.profile, "entregas");
    const [cliente] = await serverRows(server, "clientes");
    assert.equal(cliente.nombre, "Kiosco Sol");
    const [remota] = await serverRows(server, "entregas");
    assert.deepEqual([remota.id, remota.cliente_id, Number(remota.monto_total), Number(remota.monto_cobrado)],
                     [entrega.id, cliente.id, 1000, 600]);
    const split = await serverRows(server, "repartos", `&origen_id=eq.${entrega.id}`);
    assert.deepEqual(Object.fromEntries(split.map((row) => [row.cuenta, Math.round(Number(row.monto) * 100)])),
                     splitOf(session.profile, entrega.id));
    const documents = Object.fromEntries((await serverRows(server, "documentos")).map((row) => [row.id, row.datos]));
    assert.equal(documents.servidor.url, server);
    assert.deepEqual(documents.usuarios.lista.map((user) => user.nombre).sort(), ["Ana Gómez", "Dev"]);
  } finally {
    await session.remove();
  }
});

test("a second device finds the accounts and the deliveries of the first on the same server", async () => {
  const server = await newServer();
  const office = newProfile();
  const other = newProfile();
  try {
    // The new device starts first: the server has no accounts yet.
    pointAt(other.profile, server);
    const second = await openQuelvo(browser, other);
    await second.page.getByRole("heading", { name: "Primera vez" }).waitFor();
    await second.page.getByText("Este aparato está enlazado al servidor. Las cuentas se crean en una sola computadora y les llegan a los demás. Si no aparecen, revise internet y busque de nuevo.").waitFor();
    assert.equal(await second.page.getByLabel("Nombre del administrador").count(), 0);
    await assertAccessible(second.page, "login of a linked device without accounts");

    const first = await openWithAdministrator(browser, office);
    await first.quelvo.stop();
    pointAt(office.profile, server);
    Object.assign(first, await openQuelvo(browser, office));
    await first.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
    assert.ok(await refresh(first.page), "the office's first exchange");

    await second.page.getByRole("button", { name: "Buscar de nuevo" }).click();
    await second.page.getByRole("heading", { name: "Ingreso" }).waitFor();
    await assertAccessible(second.page, "login once the accounts arrived");
    await signIn(second.page, "Ana Gómez", "1234");
    await second.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();

    // New percentages on the office, then a delivery split by them.
    await first.page.goto(`${first.quelvo.origin}/config`);
    const shares = (page) => page.getByLabel("Porcentaje", { exact: true });
    for (const [n, value] of ["40", "30", "20", "10"].entries()) await shares(first.page).nth(n).fill(value);
    await first.page.getByText("Suma: 100%. Tiene que dar 100%.").waitFor();
    await first.page.getByRole("button", { name: "Guardar porcentajes" }).click();
    await first.page.getByText("Porcentajes guardados. Lo ya cobrado no cambia.").waitFor();
    await registerDelivery(first.page, first.quelvo, { cliente: "Almacén Norte", total: "2.500,50", cobrado: "1.000,25" });
    assert.ok(await refresh(first.page));
    await first.page.getByText("Datos actualizados.").waitFor();
    assert.equal(await connectionNotice(first.page).count(), 0);
    await assertAccessible(first.page, "/hoy after Actualizar datos");

    // A slow answer keeps the run going long enough to be seen.
    await faults(server, [{ tipo: "demora", ms: 1500 }]);
    await second.page.goto(`${second.quelvo.origin}/hoy`);
    await second.page.getByRole("heading", { name: "Entregas" }).waitFor();
    await second.page.locator(".actualizar button").click();
    await second.page.getByRole("button", { name: "Actualizando…" }).waitFor();
    assert.ok(await second.page.getByRole("button", { name: "Actualizando…" }).isDisabled());
    await second.page.getByText("Datos actualizados.").waitFor();
    await second.page.getByText("Almacén Norte").first().waitFor();
    await assertAccessible(second.page, "/hoy on the second device");

    const [entrega] = records(office.profile, "entregas");
    const [recibida] = records(other.profile, "entregas");
    assert.deepEqual([recibida.id, recibida.monto_total, recibida.monto_cobrado], [entrega.id, 250050, 100025]);
    const split = splitOf(office.profile, entrega.id);
    assert.deepEqual(splitOf(other.profile, entrega.id), split);
    assert.deepEqual(split, { 1: 40011, 2: 30007, 3: 20005, 4: 10002 });
    const [config] = await serverRows(server, "config");
    assert.deepEqual([1, 2, 3, 4].map((n) => Number(config[`porcentaje_${n}`])), [40, 30, 20, 10]);
    await second.page.goto(`${second.quelvo.origin}/config`);
    await second.page.getByText("Suma: 100%. Tiene que dar 100%.").waitFor();
    assert.equal(await shares(second.page).first().inputValue(), "40");

    const balances = async ({ page, quelvo }) => {
      await page.goto(`${quelvo.origin}/cuentas`);
      await page.getByRole("heading", { name: "Contabilidad" }).waitFor();
      return page.locator(".contenido").innerText();
    };
    assert.equal(await balances(second), await balances(first));
  } finally {
    await Promise.all([office.remove(), other.remove()]);
  }
});

test("with the server stopped work is kept here, and Actualizar datos sends it once it is back", async () => {
  const door = await serverDoor();
  const server = await newServer();
  const session = newProfile();
  const newDevice = newProfile();
  try {
    let { quelvo, page } = await openWithAdministrator(browser, session);
    await quelvo.stop();
    pointAt(session.profile, door.server(server));
    ({ quelvo, page } = await openQuelvo(browser, session));
    await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
    assert.ok(await refresh(page));

    await door.shut();
    // A new device set up meanwhile waits for its first exchange before showing the login.
    pointAt(newDevice.profile, door.server(server));
    const arriving = await openQuelvo(browser, newDevice);
    assert.equal(await refresh(page), false);
    await connectionNotice(page).filter({ hasText: kNoConnection }).waitFor();
    await assertAccessible(page, "the dashboard with the server stopped");
    await arriving.page.getByText("Hace falta internet la primera vez.").waitFor();
    await arriving.page.getByText(`${kNoConnection} Revise la conexión a internet y vuelva a buscar.`).waitFor();
    await assertAccessible(arriving.page, "login of a new device without the server");

    await registerDelivery(page, quelvo, { cliente: "Despensa Sur", total: "800", cobrado: "300" });
    await connectionNotice(page).filter({ hasText: "Hay 6 registros pendientes de sincronización." }).waitFor();
    assert.equal((await serverRows(server, "entregas")).length, 0);

    await door.open();
    assert.ok(await refresh(page));
    await page.getByText("Datos actualizados.").waitFor();
    assert.equal(await connectionNotice(page).count(), 0);
    const [entrega] = records(session.profile, "entregas");
    assert.equal(entrega.sync_state, "synced");
    const [remota] = await serverRows(server, "entregas");
    assert.deepEqual([remota.id, Number(remota.monto_cobrado)], [entrega.id, 300]);
    assert.equal((await serverRows(server, "repartos", `&origen_id=eq.${entrega.id}`)).length, 4);

    await arriving.page.getByRole("button", { name: "Buscar de nuevo" }).click();
    await arriving.page.getByText("Escriba el usuario y la contraseña.").waitFor();
    await signIn(arriving.page, "Ana Gómez", "1234");
    await arriving.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  } finally {
    await Promise.all([session.remove(), newDevice.remove()]);
    await door.shut();
  }
});

test("a change of server made on one device reaches the other through the old server", async () => {
  const [before, after] = [await newServer(), await newServer()];
  const office = newProfile();
  const other = newProfile();
  try {
    const first = await openWithAdministrator(browser, office);
    await first.quelvo.stop();
    addUsers(office.profile, [developer]);
    pointAt(office.profile, before);
    Object.assign(first, await openQuelvo(browser, office));
    assert.ok(await refresh(first.page));

    pointAt(other.profile, before);
    const second = await openQuelvo(browser, other);
    await signIn(second.page, "Ana Gómez", "1234");
    await registerDelivery(second.page, second.quelvo, { cliente: "Rotisería Este", total: "500", cobrado: "200" });
    assert.ok(await refresh(second.page));

    await signInAsDeveloper(first.page, first.quelvo);
    await changeServer(first.page, after);
    await first.page.getByText(kServerChanged).waitFor();

    assert.ok(await refresh(second.page));
    const [entrega] = records(other.profile, "entregas");
    const [remota] = await serverRows(after, "entregas");
    assert.deepEqual([remota.id, Number(remota.monto_cobrado)], [entrega.id, 200]);
    assert.equal((await serverRows(after, "repartos", `&origen_id=eq.${entrega.id}`)).length, 4);
    assert.equal(await connectionNotice(second.page).count(), 0);
    const [{ datos }] = await serverRows(after, "documentos", "&id=eq.servidor");
    assert.equal(datos.url, after);
  } finally {
    await Promise.all([office.remove(), other.remove()]);
  }
});
