// `quelvo --servir` as a person runs it from a terminal: the address first, a fixed port on
// request, a clean end on Ctrl+C or SIGTERM, and clear words for what it cannot do.
import assert from "node:assert/strict";
import { createServer } from "node:net";
import { test } from "node:test";
import { rawRequest, runProgram, startQuelvo } from "./support/quelvo.mjs";

// A listening socket on 127.0.0.1, so its port is surely taken.
async function occupyPort() {
  const server = createServer();
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return server;
}

test("ends with status 0 on Ctrl+C and on SIGTERM, the printed address working until then", async () => {
  for (const signal of ["SIGINT", "SIGTERM"]) {
    const quelvo = await startQuelvo();
    assert.match(quelvo.address, /^http:\/\/127\.0\.0\.1:\d+\/\?clave=[0-9a-f]{32}$/);
    const opened = await rawRequest(quelvo.port, `/?clave=${quelvo.secret}`, {
      headers: { Host: `127.0.0.1:${quelvo.port}` },
    });
    assert.equal(opened.status, 303);
    assert.deepEqual(await quelvo.stop(signal), { code: 0, signal: null }, signal);
  }
});

test("--puerto serves on that port; a port in use is refused", async () => {
  const taken = await occupyPort();
  const port = taken.address().port;
  const refused = runProgram(["--servir", "--puerto", String(port)]);
  const { code } = await refused.exited;
  assert.notEqual(code, 0);
  assert.equal(await refused.firstLine, null);
  assert.match(refused.stderr(), new RegExp(`^No se pudo abrir Quelvo: el puerto ${port} `));

  await new Promise((closed) => taken.close(closed));
  const quelvo = await startQuelvo(["--puerto", String(port)]);
  assert.equal(quelvo.port, port);
  await quelvo.stop();
});

test("arguments that make no sense end with status 2 and say why in Spanish", async () => {
  const cases = [
    { args: ["--ventana"], says: "opción desconocida: «--ventana»" },
    { args: ["--servir", "--servir"], says: "la opción --servir está repetida" },
    { args: ["--servir", "--puerto"], says: "falta el número después de --puerto" },
    { args: ["--puerto", "0"], says: "el puerto debe ser un número entre 1 y 65535, no «0»" },
    { args: ["--puerto", "65536"], says: "el puerto debe ser un número entre 1 y 65535, no «65536»" },
    { args: ["--puerto", "80a"], says: "el puerto debe ser un número entre 1 y 65535, no «80a»" },
  ];
  for (const { args, says } of cases) {
    const run = runProgram(args);
    const { code } = await run.exited;
    assert.equal(code, 2, args.join(" "));
    assert.equal(await run.firstLine, null, args.join(" "));
    assert.ok(run.stderr().startsWith(`quelvo: ${says}\n`), run.stderr());
    assert.match(run.stderr(), /Uso: quelvo \[--servir\] \[--puerto N\]/);
  }
});
