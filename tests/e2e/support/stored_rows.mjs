// Records as another device would have left them, written into the store while the program is
// stopped, and a program opened on them with the administrator still signed in.
import { openWithAdministrator } from "./first_administrator.mjs";
import { openQuelvo, sql } from "./session.mjs";

const stamp = "2026-01-01T00:00:00.000Z";

export function storeRows(profile, rows) {
  const values = rows
    .map(([tabla, datos]) => {
      const text = JSON.stringify({ updated_at: stamp, sync_state: "synced", ...datos });
      return `('${tabla}', '${datos.id}', '${text.replaceAll("'", "''")}')`;
    })
    .join(", ");
  sql(profile, `INSERT INTO filas (tabla, clave, datos) VALUES ${values}`);
}

// The signed-in user is kept across restarts, so the reopened program is signed in.
export async function openWith(browser, session, rows) {
  const first = await openWithAdministrator(browser, session);
  await first.quelvo.stop();
  storeRows(session.profile, rows);
  const opened = await openQuelvo(browser, session);
  await opened.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  return opened;
}
