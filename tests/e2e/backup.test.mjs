// Saving and opening a backup from the foot of the module list, as the office does before moving
// to another computer: the saved file brings back the data as it was when it was saved.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launchBrowser } from "./support/quelvo.mjs";
import { createAdministrator, newProfile, openQuelvo, sql } from "./support/session.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const kSaved = "Entrega guardada. El importe cobrado se distribuyó en las cuentas.";

async function registerPaidDelivery(page, quelvo, nombre) {
  await page.goto(`${quelvo.origin}/entrega/nueva`);
  await page.getByRole("heading", { name: "Nueva entrega" }).waitFor();
  await page.getByRole("button", { name: "Cliente nuevo" }).click();
  await page.getByLabel("Nombre", { exact: true }).fill(nombre);
  await page.getByLabel("Descripción").fill("Harina x 10");
  await page.getByLabel("Monto antes del descuento").fill("500,00");
  await page.getByText("Equivale a $ 500,00").waitFor();
  await page.getByRole("button", { name: /^Completa/ }).click();
  await page.getByRole("button", { name: /^Pagado/ }).click();
  await page.getByRole("button", { name: "Confirmar y guardar" }).click();
  await page.getByRole("status").filter({ hasText: kSaved }).waitFor();
}

const count = (profile, tabla) =>
  JSON.parse(sql(profile, `SELECT count(*) AS n FROM filas WHERE tabla = '${tabla}'`))[0].n;

test("a saved backup, opened after a new delivery, brings the data back as it was", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    await registerPaidDelivery(page, quelvo, "Almacén Primero");

    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Guardar backup" }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^Quelvo-\d{4}-\d{2}-\d{2}\.quelvo$/);
    assert.equal(download.suggestedFilename(), `Quelvo-${new Date().toISOString().slice(0, 10)}.quelvo`);
    await page.getByText("Backup guardado.").waitFor();
    const saved = join(session.profile, download.suggestedFilename());
    await download.saveAs(saved);
    assert.ok(readFileSync(saved, "utf8").startsWith('QUELVO 1\n{"formato":"quelvo-respaldo"'));

    await registerPaidDelivery(page, quelvo, "Almacén Segundo");
    await page.getByText("Almacén Segundo").first().waitFor();

    // Declining the question changes nothing; accepting it opens the backup.
    page.once("dialog", (dialog) => dialog.dismiss());
    await page.getByLabel("Abrir backup").setInputFiles(saved);
    await page.waitForTimeout(300);
    await page.getByText("Almacén Segundo").first().waitFor();

    page.once("dialog", (dialog) => {
      assert.equal(dialog.message(), "Abrir este backup reemplaza los datos de esta computadora. ¿Continúa?");
      dialog.accept();
    });
    await page.getByLabel("Abrir backup").setInputFiles(saved);
    await page.getByText("Backup abierto.").waitFor();
    await page.getByText("Almacén Primero").first().waitFor();
    assert.equal(await page.getByText("Almacén Segundo").count(), 0);
    await quelvo.stop();

    assert.equal(count(session.profile, "entregas"), 1);
    assert.equal(count(session.profile, "clientes"), 1);
  } finally {
    await session.remove();
  }
});

test("a file that is not a backup is refused at the foot of the module list", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    page.on("dialog", (dialog) => dialog.accept());
    await page.getByLabel("Seleccionar").setInputFiles({
      name: "notas.txt",
      mimeType: "text/plain",
      buffer: Buffer.from("Lista de precios de marzo"),
    });
    await page.getByText("Este archivo no es de Quelvo.").waitFor();
    await page.getByRole("button", { name: "Proteger la computadora" }).click();
    await page
      .getByText("Esta computadora guarda los datos en la aplicación. El navegador no permite elegir una carpeta.")
      .waitFor();
    await page.goto(`${quelvo.origin}/archivo`);
    await page.getByRole("heading", { name: "Datos" }).waitFor();
    await page.getByText("Sin servidor no se comparten los datos.").waitFor();
  } finally {
    await session.remove();
  }
});
