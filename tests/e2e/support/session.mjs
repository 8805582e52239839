// Helpers for tests that use Quelvo as a person would: a profile that survives restarts, opening
// the program in a page, signing in, and writing the users document the way another device would.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startQuelvo } from "./quelvo.mjs";

// A profile kept across restarts of the program. Every program opened on it is stopped by
// remove(), also when a test failed half-way.
export function newProfile() {
  const profile = mkdtempSync(join(tmpdir(), "quelvo-e2e-perfil-"));
  const running = new Set();
  return {
    profile,
    running,
    async remove() {
      await Promise.all([...running].map((quelvo) => quelvo.stop()));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export const databaseOf = (profile) => join(profile, "ar.quelvo.escritorio", "quelvo.db");

export function sql(profile, statement) {
  return execFileSync("sqlite3", ["-json", databaseOf(profile), statement], { encoding: "utf8" });
}

export const accessDigest = (code) => createHash("sha256").update(`tarmel:${code}`).digest("hex");

// Adds users to the stored users document, as a sync from another device would.
export function addUsers(profile, users) {
  const [{ datos }] = JSON.parse(sql(profile, "SELECT datos FROM filas WHERE tabla = 'meta' AND clave = 'usuarios'"));
  const document = JSON.parse(datos);
  for (const user of users) {
    document.lista.push({ areas: [], activo: true, updated_at: new Date().toISOString(), ...user });
  }
  const text = JSON.stringify(document).replaceAll("'", "''");
  sql(profile, `UPDATE filas SET datos = '${text}' WHERE tabla = 'meta' AND clave = 'usuarios'`);
}

// Starts the program on the profile and opens it in a new page of the browser.
export async function openQuelvo(browser, { profile, running }) {
  const quelvo = await startQuelvo([], { profile });
  running.add(quelvo);
  quelvo.exited.then(() => running.delete(quelvo));
  const page = await browser.newPage();
  await page.goto(quelvo.address);
  return { quelvo, page };
}

export async function signIn(page, nombre, codigo) {
  await page.getByLabel("Usuario").fill(nombre);
  await page.getByLabel("Contraseña").fill(codigo);
  await page.getByRole("button", { name: "Ingresar" }).click();
}

// The first start of a new profile: the first-time form creates the administrator, who is then
// signed in.
export async function createAdministrator(page, nombre = "Ana Gómez", codigo = "1234") {
  await page.getByRole("heading", { name: "Primera vez" }).waitFor();
  await page.getByLabel("Nombre del administrador").fill(nombre);
  await page.getByLabel("Contraseña", { exact: true }).fill(codigo);
  await page.getByLabel("Repetir contraseña").fill(codigo);
  await page.getByRole("button", { name: "Crear administrador" }).click();
  await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
}
