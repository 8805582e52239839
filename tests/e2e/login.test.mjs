// Signing in as the office does: the first administrator, the menu of each role, the module
// search, and the lock after repeated wrong codes, which survives a restart.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser } from "./support/quelvo.mjs";
import {
  accessDigest,
  addUsers,
  createAdministrator,
  newProfile,
  openQuelvo,
  signIn,
} from "./support/session.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const menuGroups = (page) => page.locator(".menu .grupo h2").allTextContents();

async function signOut(page) {
  page.once("dialog", (dialog) => dialog.accept());
  await page.getByRole("button", { name: "Cerrar sesión" }).click();
  await page.getByRole("heading", { name: "Ingreso" }).waitFor();
}

test("the first administrator is created, sees every group, and a purchases user sees only theirs", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    let { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    assert.deepEqual(await menuGroups(page), [
      "Operación", "Ventas", "Logística", "Comercial", "Compras", "Administración", "Configuración",
    ]);
    assert.equal(await page.getByText("Ana Gómez").count(), 0, "the name is not needed in the menu");
    await signOut(page);
    await quelvo.stop();

    addUsers(profile, [{ id: "u-compras", nombre: "Carlos", rol: "compras", hash: accessDigest("5678") }]);
    ({ quelvo, page } = await openQuelvo(browser, session));
    await signIn(page, "carlos", "5678");
    await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
    assert.deepEqual(await menuGroups(page), ["Operación", "Compras"]);
    assert.deepEqual(await page.locator(".menu .entrada").allTextContents(), [
      "Dashboard", "Proveedores", "Compras", "Cuenta con proveedores",
    ]);

    await page.goto(`${quelvo.origin}/cobros`);
    await page.getByRole("heading", { name: "Acceso no autorizado" }).waitFor();
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});

test("Ctrl+K finds a module by its name without accents and Enter opens it", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    const { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    await page.keyboard.press("Control+k");
    const search = page.getByRole("dialog", { name: "Buscar módulo" });
    await search.waitFor();
    await page.keyboard.type("tesoreria");
    await page.waitForFunction(() => document.querySelectorAll(".resultados .resultado").length === 1);
    assert.match(await search.getByRole("button").textContent(), /Tesorería/);
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { name: "Tesorería" }).waitFor();
    assert.equal(new URL(page.url()).pathname, "/tesoreria");
    assert.equal(await search.count(), 0);
    assert.equal(await page.locator(".menu .entrada.activo").textContent(), "Tesorería");
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});

// The contrast of an element's text on the first background behind it that is not transparent.
function textContrast(element) {
  const channels = (color) => color.match(/[\d.]+/g).map(Number);
  const luminance = ([r, g, b]) => {
    const linear = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  let behind = element;
  while (behind && channels(getComputedStyle(behind).backgroundColor)[3] === 0) behind = behind.parentElement;
  const [light, dark] = [getComputedStyle(element).color, getComputedStyle(behind).backgroundColor]
    .map((color) => luminance(channels(color)))
    .sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test("the module search shows each result's title legibly", async () => {
  const session = newProfile();
  try {
    const { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    await page.keyboard.press("Control+k");
    await page.getByRole("dialog", { name: "Buscar módulo" }).waitFor();
    await page.keyboard.type("tesoreria");
    await page.waitForFunction(() => document.querySelectorAll(".resultados .resultado").length === 1);
    const title = page.locator(".resultados .resultado strong");
    assert.equal(await title.textContent(), "Tesorería");
    for (const part of [title, page.locator(".resultados .resultado span").first()]) {
      const contrast = await part.evaluate(textContrast);
      assert.ok(contrast >= 4.5, `contrast ${contrast.toFixed(2)} of ${await part.textContent()}`);
    }
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});

test("five wrong codes lock the name for a minute, also after a restart", async () => {
  const session = newProfile();
  const { profile } = session;
  try {
    let { quelvo, page } = await openQuelvo(browser, session);
    await createAdministrator(page);
    await signOut(page);
    const alert = page.getByRole("alert");
    // Each attempt waits for its own answer: the refusal reads the same every time, so seeing it
    // says nothing about the attempt just made.
    const attempt = async () => {
      const answered = page.waitForResponse((response) =>
        (response.request().postData() ?? "").includes("ingreso.entrar"),
      );
      await signIn(page, "Ana Gómez", "9999");
      await answered;
    };
    for (let tries = 1; tries <= 4; tries++) {
      await attempt();
      await alert.filter({ hasText: "El usuario o la contraseña no coinciden." }).waitFor();
    }
    await attempt();
    await alert.filter({ hasText: "Demasiados intentos. Espere un minuto y vuelva a probar." }).waitFor();
    await quelvo.stop();

    ({ quelvo, page } = await openQuelvo(browser, session));
    await signIn(page, "ana gomez", "1234");
    await page
      .getByRole("alert")
      .filter({ hasText: "Demasiados intentos. Espere un minuto y vuelva a probar." })
      .waitFor();
    assert.equal(await page.getByRole("button", { name: "Cerrar sesión" }).count(), 0);
    assert.equal(await page.locator('input[value="1234"]').count(), 0, "codes never come back in the page");
    await quelvo.stop();
  } finally {
    await session.remove();
  }
});
