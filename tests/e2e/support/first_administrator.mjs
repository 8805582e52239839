// Starts a fresh profile's program with its first administrator created through the first-time
// form, the way the office begins; the program is left running and signed in.
import { openQuelvo } from "./session.mjs";

export const administrator = { nombre: "Ana Gómez", codigo: "1234" };

export async function openWithAdministrator(browser, session) {
  const opened = await openQuelvo(browser, session);
  const { page } = opened;
  await page.getByRole("heading", { name: "Primera vez" }).waitFor();
  await page.getByLabel("Nombre del administrador").fill(administrator.nombre);
  await page.getByLabel("Contraseña", { exact: true }).fill(administrator.codigo);
  await page.getByLabel("Repetir contraseña").fill(administrator.codigo);
  await page.getByRole("button", { name: "Crear administrador" }).click();
  await page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  return opened;
}
