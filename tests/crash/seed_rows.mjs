// Years of earlier work, written while the program is stopped: customers and paid deliveries
// with their split rows, so a restore and a security copy take long enough to be cut short.
import { execFileSync } from "node:child_process";
import { databaseOf } from "./stored_state.mjs";

const stamp = "2025-01-01T00:00:00.000Z";

function row(tabla, datos) {
  const text = JSON.stringify({ ...datos, updated_at: stamp, sync_state: "synced" }).replaceAll("'", "''");
  return `INSERT INTO filas (tabla, clave, datos) VALUES ('${tabla}', '${datos.id}', '${text}');`;
}

export function storeEarlierWork(profile, deliveries, securityCopyFolder) {
  const statements = ["BEGIN;"];
  const customers = Math.max(1, Math.ceil(deliveries / 40));
  for (let c = 0; c < customers; c++)
    statements.push(row("clientes", { id: `cliente-${c}`, nombre: `Cliente ${c}`, telefono: "", modalidad: "contrarreembolso" }));
  for (let d = 0; d < deliveries; d++) {
    const id = `entrega-${d}`;
    const total = 4000 + (d % 97) * 100;
    const day = new Date(Date.UTC(2024, 0, 1) + (d % 700) * 86400000).toISOString().slice(0, 10);
    statements.push(
      row("entregas", {
        id, fecha: day, cliente_id: `cliente-${d % customers}`, descripcion: `Pedido ${d}`, monto_total: total,
        subtotal: total, descuento: 0, descuento_tipo: "", preventa_id: "", estado: "pagado",
        resultado: "completa", motivo: "", monto_cobrado: total,
      }),
    );
    for (let cuenta = 1; cuenta <= 4; cuenta++)
      statements.push(row("repartos", { id: `${id}-${cuenta}`, origen_tipo: "entrega", origen_id: id, cuenta, monto: total / 4 }));
  }
  // The folder the person chose for the security copies, as the data screen keeps it.
  const folder = JSON.stringify({ key: "carpeta_seguridad", ruta: securityCopyFolder }).replaceAll("'", "''");
  statements.push(`INSERT INTO filas (tabla, clave, datos) VALUES ('meta', 'carpeta_seguridad', '${folder}');`);
  statements.push("COMMIT;");
  execFileSync("sqlite3", [databaseOf(profile)], { input: statements.join("\n") });
}
