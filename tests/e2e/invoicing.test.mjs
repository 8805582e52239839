// Electronic invoicing as the office does it, against the ARCA stand-in over HTTPS: the fiscal
// data with a test certificate and key, production, a Factura B that gets its CAE and its PDF, a
// second one on the same ticket, and a rejected one that does not block the next.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { openWithAdministrator } from "./support/first_administrator.mjs";
import { launchBrowser } from "./support/quelvo.mjs";
import { newProfile } from "./support/session.mjs";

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

test("fiscal data in production, then invoices authorised by the stand-in", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openWithAdministrator(browser, session);
    await page.goto(`${quelvo.origin}/facturas/datos`);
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
