// The private backend of the run (tools/gateway/run_with_backend.mjs) as browser journeys use it:
// new empty servers, the rows a server holds, a profile pointed at a server, and a door in front of
// the gateway that can be shut and opened again, as a server that stops and comes back.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import net from "node:net";
import { dirname, join } from "node:path";
import { databaseOf } from "../../e2e/support/session.mjs";

export const origin = process.env.QUELVO_PRUEBA_ORIGEN;
export const key = process.env.QUELVO_PRUEBA_CLAVE;
if (!origin || !key) throw new Error("Corra estas pruebas con tools/gateway/run_with_backend.mjs");

const authorised = { apikey: key, Authorization: `Bearer ${key}` };
let made = 0;

async function control(path, body) {
  const answer = await fetch(`${origin}/_control/${path}`, {
    method: "POST",
    headers: { ...authorised, "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  assert.ok(answer.ok, `control ${path}: ${answer.status} ${await answer.text()}`);
}

// A new, empty server with the schema as shipped: its address.
export async function newServer() {
  const nombre = `navegador_${process.pid}_${++made}`;
  await control("bases", { nombre, plantilla: "plantilla" });
  return `${origin}/${nombre}`;
}

// Faults for the next requests of a server, as the gateway reads them (tipo, ms, metodo, ruta, veces).
export function faults(server, fallas) {
  return control("fallas", { base: new URL(server).pathname.slice(1), fallas });
}

// The rows a server holds for a table, ordered by id, read through its REST interface.
export async function serverRows(server, table, filter = "") {
  const answer = await fetch(`${server}/rest/v1/${table}?select=*&order=id.asc${filter}`, {
    headers: authorised,
  });
  assert.equal(answer.status, 200, `${table}: ${await answer.clone().text()}`);
  return answer.json();
}

// Points a profile at a server, as a device set up for it earlier; the program must be stopped.
export function pointAt(profile, server) {
  const file = join(dirname(databaseOf(profile)), "preferencias.json");
  mkdirSync(dirname(file), { recursive: true });
  let values = {};
  try {
    values = JSON.parse(readFileSync(file, "utf8"));
  } catch {
    // A profile not started yet has no preferences.
  }
  values.quelvo_cloud = JSON.stringify({ url: server, anonKey: key });
  writeFileSync(file, JSON.stringify(values));
}

// A door on a port of its own that passes every connection through to the gateway. `server(base)`
// is the address of a server behind it; `shut()` refuses new connections and cuts open ones, as a
// stopped server does; `open()` lets them through again on the same port.
export async function serverDoor() {
  const gatewayPort = Number(new URL(origin).port);
  const connections = new Set();
  let listener = null;
  let port = 0;

  const pass = (client) => {
    const upstream = net.connect(gatewayPort, "127.0.0.1");
    for (const socket of [client, upstream]) {
      connections.add(socket);
      socket.on("close", () => connections.delete(socket));
      socket.on("error", () => {
        client.destroy();
        upstream.destroy();
      });
    }
    client.pipe(upstream).pipe(client);
  };
  const open = () =>
    new Promise((done, fail) => {
      listener = net.createServer(pass);
      listener.once("error", fail);
      listener.listen(port, "127.0.0.1", () => {
        port = listener.address().port;
        done();
      });
    });
  await open();

  return {
    server: (server) => `https://127.0.0.1:${port}${new URL(server).pathname}`,
    open,
    shut() {
      const closed = new Promise((done) => listener.close(done));
      for (const socket of connections) socket.destroy();
      return closed;
    },
  };
}
