// Reads the store's file directly with sqlite3, as it is on disk, and judges it: the file's own
// integrity, the split rows against their origins, and the security copies on disk.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

export const dataFolderOf = (profile) => join(profile, "ar.quelvo.escritorio");
export const databaseOf = (profile) => join(dataFolderOf(profile), "quelvo.db");

export function sqlite(profile, statement, { json = true } = {}) {
  // The program may be writing meanwhile: a busy file is waited for, as the program itself does.
  const flags = ["-cmd", ".timeout 10000", ...(json ? ["-json"] : [])];
  const output = execFileSync("sqlite3", [...flags, databaseOf(profile), statement], {
    encoding: "utf8",
    maxBuffer: 1 << 30,
  });
  return json ? JSON.parse(output || "[]") : output.trim();
}

// The rows of the tables a campaign touches, decoded, by table.
export function readTables(profile) {
  const tables = { clientes: [], entregas: [], cobros: [], compras: [], repartos: [], preventas: [] };
  const names = Object.keys(tables).map((name) => `'${name}'`).join(", ");
  for (const { tabla, datos } of sqlite(profile, `SELECT tabla, datos FROM filas WHERE tabla IN (${names})`)) {
    tables[tabla].push(JSON.parse(datos));
  }
  return tables;
}

// Every trace of a half action: split rows that do not add up to what their delivery or collection
// collected, split rows whose origin is gone, deliveries, collections and orders without their
// customer.
export function splitFaults({ clientes, entregas, cobros, repartos, preventas }) {
  const faults = [];
  const collected = new Map();
  for (const entrega of entregas) collected.set(`entrega:${entrega.id}`, Number(entrega.monto_cobrado ?? 0));
  for (const cobro of cobros) collected.set(`cobro:${cobro.id}`, Number(cobro.monto ?? 0));
  const split = new Map();
  for (const reparto of repartos) {
    const origin = `${reparto.origen_tipo}:${reparto.origen_id}`;
    if (!collected.has(origin)) faults.push(`split row ${reparto.id} of ${origin}, which is not stored`);
    split.set(origin, (split.get(origin) ?? 0) + Number(reparto.monto));
  }
  const customers = new Set(clientes.map((cliente) => cliente.id));
  for (const { id, cliente_id } of [...entregas, ...cobros, ...preventas])
    if (!customers.has(cliente_id)) faults.push(`${id} belongs to the customer ${cliente_id}, who is not stored`);
  for (const [origin, amount] of collected) {
    const total = split.get(origin) ?? 0;
    if (total !== amount) faults.push(`${origin} collected ${amount} but its split rows add up to ${total}`);
  }
  return faults;
}

export function integrityFaults(profile) {
  const answer = sqlite(profile, "PRAGMA integrity_check", { json: false });
  return answer === "ok" ? [] : [`integrity_check: ${answer}`];
}

// The files a copy is written to before it takes the copy's name: one left behind is a copy the
// kill cut short, which must not have touched the copy it was to replace.
export function unfinishedCopies(folders) {
  return folders
    .filter((folder) => existsSync(folder))
    .flatMap((folder) => readdirSync(folder).filter((name) => /^\..*\.quelvo\./.test(name)).map((name) => join(folder, name)));
}

// A security copy on disk is either absent or whole: its header and JSON to the last byte.
export function copyFaults(folders) {
  const faults = [];
  for (const folder of folders) {
    if (!existsSync(folder)) continue;
    for (const name of readdirSync(folder).filter((file) => file.endsWith(".quelvo"))) {
      const text = readFileSync(join(folder, name), "utf8");
      const header = "QUELVO 1\n";
      let whole = text.startsWith(header);
      try {
        if (whole) JSON.parse(text.slice(header.length));
      } catch {
        whole = false;
      }
      if (!whole) faults.push(`the copy ${join(folder, name)} is cut short (${text.length} bytes)`);
    }
  }
  return faults;
}
