// Stores rows as another device would have left them, and opens the program on them.
import { openWithAdministrator } from "./first_administrator.mjs";
import { openQuelvo, sql } from "./session.mjs";

const stamp = "2026-01-01T00:00:00.000Z";

// Writes [tabla, datos] rows while the program is stopped, marked as synced.
export function storeRows(profile, rows) {
  const values = rows
    .map(([tabla, datos]) => {
      const text = JSON.stringify({ updated_at: stamp, sync_state: "synced", ...datos });
      return `('${tabla}', '${datos.id}', '${text.replaceAll("'", "''")}')`;
    })
    .join(", ");
  sql(profile, `INSERT INTO filas (tabla, clave, datos) VALUES ${values}`);
}

// A program whose store holds the given rows, opened with the administrator still signed in (the
// signed-in user is kept across restarts).
export async function openWithRows(browser, session, rows) {
  const first = await openWithAdministrator(browser, session);
  await first.quelvo.stop();
  if (rows.length > 0) storeRows(session.profile, rows);
  const opened = await openQuelvo(browser, session);
  await opened.page.getByRole("button", { name: "Cerrar sesión" }).waitFor();
  return opened;
}
