// Electronic invoicing as the office does it, against the ARCA stand-in over HTTPS: the fiscal
// data with a test certificate and key, production, a Factura B that gets its CAE and its PDF, a
// second one on the same ticket, and a rejected one that does not block the next; and the secrets
// this takes kept out of everything the program shows or writes out.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { openWithAdministrator } from "./support/first_administrator.mjs";
import { admittedHeaders, launchBrowser, rawRequest } from "./support/quelvo.mjs";
import { everyScreen, openScreen } from "./support/screens.mjs";
import { newProfile, openQuelvo, sql } from "./support/session.mjs";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const standinProgram =
  process.env.QUELVO_ARCA_STANDIN ?? join(dirname(process.env.QUELVO_PROGRAM ?? join(repository, "build/quelvo")), "arca_standin");

let browser;
let standin;
let folder;
let control;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), "quelvo-arca-"));
  standin = spawn(standinProgram, [folder, "20123456786"], { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((done) => createInterface({ input: standin.stdout }).once("line", done));
  control = `http://127.0.0.1:${port}`;
  // The program under test reaches ARCA's hosts at the stand-in and trusts its authority.
  process.env.QUELVO_ARCA_PRUEBA = join(folder, "prueba.json");
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  standin?.kill();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const logins = async () => (await (await fetch(`${control}/registro`)).json()).logins;

async function issueFacturaB(page, origin, precio) {
  await page.goto(`${origin}/facturas/nueva/B`);
  await page.getByLabel("Nombre o razón social").fill("Kiosco La Esquina");
  await page.getByLabel("Descripción").fill("Yerba");
  await page.getByLabel("Precio con IVA").fill(precio);
  await page.getByRole("button", { name: "Revisar factura" }).click();
  await page.getByText("Al guardar, Quelvo le pide el CAE a ARCA. Hace falta internet.", { exact: false }).waitFor();
}

// The fiscal data of production, with the stand-in's certificate and key for this CUIT.
async function enterFiscalData(page, origin) {
  await page.goto(`${origin}/facturas/datos`);
  await page.getByRole("heading", { name: "Datos para facturar" }).waitFor();
  await page.getByLabel("CUIT del emisor").fill("20-12345678-6");
  await page.getByLabel("Razón social").fill("Distribuidora del Sur");
  await page.getByLabel("Domicilio").fill("Av. San Martín 1234");
  await page.getByLabel("Punto de venta").fill("3");
  await page.getByLabel("Certificado digital").setInputFiles(join(folder, "contribuyente.crt"));
  await page.getByLabel("Clave privada").setInputFiles(join(folder, "contribuyente.key"));
  await page.getByLabel("Producción: facturas reales con CAE").check();
  await page.getByLabel("Brelum ya no factura en este punto de venta").check();
  await page.getByLabel("Contraseña de administrador").fill("1234");
  await page.getByRole("button", { name: "Guardar datos para facturar" }).click();
  await page.getByText("Datos guardados. El certificado y la clave no se vuelven a mostrar.").waitFor();
}

test("fiscal data in production, then invoices authorised by the stand-in", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithAdministrator(browser, session);
    await enterFiscalData(page, quelvo.origin);
    await page.getByText("El certificado está vigente y corresponde a este CUIT.").waitFor();
    assert.equal(await page.getByLabel("Contraseña de administrador").inputValue(), "");
    assert.equal(await page.content().then((html) => html.includes("PRIVATE KEY")), false);

    await issueFacturaB(page, quelvo.origin, "121");
    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Guardar factura" }).click();
    await page.getByText("Factura autorizada. El PDF se descargó con el CAE.").waitFor();
    assert.equal((await download).suggestedFilename(), "Factura-B-0003-00000001.pdf");
    await page.getByText(/CAE \d{14}\. Esta factura fue autorizada por ARCA\./).waitFor();
    assert.equal(await logins(), 1);

    await issueFacturaB(page, quelvo.origin, "50");
    await page.getByRole("button", { name: "Guardar factura" }).click();
    await page.getByText("Factura autorizada. El PDF se descargó con el CAE.").waitFor();
    await page.getByText("0003-00000002").first().waitFor();
    assert.equal(await logins(), 1);

    await fetch(`${control}/reglas`, {
      method: "POST",
      body: JSON.stringify({ tipo: "rechazo", codigo: "10015", mensaje: "El DocNro informado no es valido" }),
    });
    await issueFacturaB(page, quelvo.origin, "70");
    await page.getByRole("button", { name: "Guardar factura" }).click();
    await page.getByRole("alert").getByText("El DocNro informado no es valido").waitFor();
    await page.getByRole("button", { name: "Guardar factura" }).click();
    await page.getByText("Factura autorizada. El PDF se descargó con el CAE.").waitFor();
    await page.getByText("0003-00000003").first().waitFor();
    assert.equal(await logins(), 1);

    await page.goto(`${quelvo.origin}/facturacion`);
    await page.getByRole("button", { name: /Factura B 0003-00000003/ }).waitFor();
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});

// Sets one of the program's preferences while it is stopped, as an earlier session would have.
function setPreference(profile, name, value) {
  const file = join(profile, "ar.quelvo.escritorio", "preferencias.json");
  writeFileSync(file, JSON.stringify({ ...JSON.parse(readFileSync(file, "utf8")), [name]: value }));
}

test("the server's key, the certificate's key and ARCA's ticket never show in a page, log, backup or copy", async () => {
  const session = newProfile();
  try {
    const first = await openWithAdministrator(browser, session);
    await first.quelvo.stop();
    // The hosted backend this device syncs with; nothing answers at its address.
    const publishable = `clave-publica-${randomBytes(16).toString("hex")}`;
    setPreference(session.profile, "quelvo_cloud", JSON.stringify({ url: "https://127.0.0.1:9", anonKey: publishable }));
    const { quelvo, page } = await openQuelvo(browser, session);
    // A ticket of an earlier test would keep WSAA from granting this program its own.
    await fetch(`${control}/vencer`, { method: "POST" });
    await enterFiscalData(page, quelvo.origin);
    await issueFacturaB(page, quelvo.origin, "121");
    await page.getByRole("button", { name: "Guardar factura" }).click();
    await page.getByText("Factura autorizada. El PDF se descargó con el CAE.").waitFor();

    const { secretos: ticket } = await (await fetch(`${control}/registro`)).json();
    assert.ok(ticket.length >= 2);
    const keyLines = readFileSync(join(folder, "contribuyente.key"), "utf8")
      .split("\n")
      .filter((line) => line.length >= 40);
    assert.ok(keyLines.length > 0);
    const secrets = { "the publishable key": [publishable], "ARCA's ticket": ticket, "the certificate's key": keyLines };

    const places = [];
    for (const route of await everyScreen(page)) {
      await openScreen(page, quelvo.origin, route);
      places.push([route, await page.content()]);
    }
    const backup = await rawRequest(quelvo.port, "/_/respaldo", { headers: admittedHeaders(quelvo) });
    places.push(["the backup", backup.body.toString()]);
    // The security copies follow the last change by a second and a half.
    const copies = join(session.profile, "ar.quelvo.escritorio", "copias");
    await new Promise((wait) => setTimeout(wait, 2500));
    places.push(["the copy in the store", sql(session.profile, "SELECT datos FROM filas WHERE clave = 'copia_seguridad'")]);
    for (const name of readdirSync(copies)) places.push([name, readFileSync(join(copies, name), "utf8")]);
    await quelvo.stop();
    places.push(["the program's output", quelvo.output()]);

    for (const [where, text] of places)
      for (const [what, values] of Object.entries(secrets))
        assert.ok(!values.some((value) => text.includes(value)), `${where} shows ${what}`);
  } finally {
    await session.remove();
  }
});
