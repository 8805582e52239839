// The files the start page needs, as the program sends them: content type, gzip and caching.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { gunzipSync } from "node:zlib";
import { admittedHeaders, rawRequest, startQuelvo } from "./support/quelvo.mjs";

let quelvo;

before(async () => {
  quelvo = await startQuelvo();
  // Takes the one-time secret the way a browser would, so the tests below use the cookie.
  const admitted = await rawRequest(quelvo.port, `/?clave=${quelvo.secret}`, {
    headers: { Host: `127.0.0.1:${quelvo.port}` },
  });
  assert.equal(admitted.status, 303);
});

after(() => quelvo?.stop());

// As a browser asks: it takes gzip.
const get = (path, accepted = "gzip, deflate, br") =>
  rawRequest(quelvo.port, path, {
    headers: admittedHeaders(quelvo, accepted === null ? {} : { "Accept-Encoding": accepted }),
  });

// The body as text, unpacked when the program sent it gzip-compressed.
function bodyOf(answer) {
  const gzip = answer.headers["content-encoding"] === "gzip";
  return (gzip ? gunzipSync(answer.body) : answer.body).toString();
}

const hashed = "public, max-age=31536000, immutable";

test("every file of the start page is served with its type, gzip-compressed, hashed ones for good", async () => {
  const page = bodyOf(await get("/"));
  const script = page.match(/src="(\/assets\/quelvo-[0-9a-f]{8}\.js)"/)[1];
  const styles = page.match(/href="(\/assets\/quelvo-[0-9a-f]{8}\.css)"/)[1];
  const imports = [...bodyOf(await get(script)).matchAll(/from "(\/assets\/[^"]+)"/g)].map((m) => m[1]);
  assert.equal(imports.length, 2, "the client imports htmx and idiomorph");
  const [htmx, idiomorph] = imports;
  assert.match(htmx, /^\/assets\/htmx-[0-9a-f]{8}\.js$/);
  assert.match(idiomorph, /^\/assets\/idiomorph-[0-9a-f]{8}\.js$/);

  const files = [
    { path: "/", type: "text/html; charset=utf-8", gzip: true, cache: "no-store" },
    { path: "/index.html", type: "text/html; charset=utf-8", gzip: true, cache: "no-store" },
    { path: script, type: "text/javascript; charset=utf-8", gzip: true, cache: hashed },
    { path: styles, type: "text/css; charset=utf-8", gzip: true, cache: hashed },
    { path: htmx, type: "text/javascript; charset=utf-8", gzip: true, cache: hashed },
    { path: idiomorph, type: "text/javascript; charset=utf-8", gzip: true, cache: hashed },
    { path: "/icon.svg", type: "image/svg+xml", gzip: true, cache: "no-cache" },
    { path: "/icon.ico", type: "image/x-icon", gzip: true, cache: "no-cache" },
    { path: "/icon-192.png", type: "image/png", gzip: false, cache: "no-cache" },
    { path: "/icon-512.png", type: "image/png", gzip: false, cache: "no-cache" },
  ];
  for (const { path, type, gzip, cache } of files) {
    const answer = await get(path);
    assert.equal(answer.status, 200, path);
    assert.equal(answer.headers["content-type"], type, path);
    assert.equal(answer.headers["content-encoding"], gzip ? "gzip" : undefined, path);
    assert.equal(answer.headers["cache-control"], cache, path);
    if (gzip) assert.ok(gunzipSync(answer.body).length > 0, path);
  }

  // The idiomorph extension finds the same htmx the client uses.
  assert.ok(bodyOf(await get(idiomorph)).includes(`from "${htmx}"`));
});

test("a client that does not take gzip (curl, a script) reads every file as it is", async () => {
  const page = bodyOf(await get("/"));
  const script = page.match(/src="(\/assets\/quelvo-[0-9a-f]{8}\.js)"/)[1];
  for (const accepted of [null, "identity", "gzip;q=0, deflate", "br"]) {
    for (const path of ["/", "/cobros/cuenta", script]) {
      const answer = await get(path, accepted);
      assert.equal(answer.status, 200, `${path} ${accepted}`);
      assert.equal(answer.headers["content-encoding"], undefined, `${path} ${accepted}`);
      assert.equal(answer.body.toString(), bodyOf(await get(path)), `${path} ${accepted}`);
    }
  }
  assert.match((await get("/", null)).body.toString(), /^<!doctype html>/i);
});

test("the PNG icons are the sizes their names say", async () => {
  for (const size of [192, 512]) {
    const png = (await get(`/icon-${size}.png`)).body;
    assert.equal(png.toString("latin1", 1, 4), "PNG");
    assert.equal(png.readUInt32BE(16), size);
    assert.equal(png.readUInt32BE(20), size);
  }
});

test("addresses of the program's own folders that hold nothing answer 404; routes get the start page", async () => {
  const cases = [
    { path: "/assets/quelvo-00000000.js", status: 404 },
    { path: "/_/nada", status: 404 },
    { path: "/cobros/cuenta", status: 200 },
    { path: "/clientes/c-1?pestaña=saldo", status: 200 },
  ];
  const startPage = bodyOf(await get("/"));
  for (const { path, status } of cases) {
    const answer = await get(encodeURI(path));
    assert.equal(answer.status, status, path);
    if (status === 200) assert.equal(bodyOf(answer), startPage, path);
  }
});

test("views and the answers to events go out as they are, whatever the browser accepts", async () => {
  const requests = [
    { path: "/_/vista?ruta=%2Fhoy" },
    {
      path: "/_/evento",
      method: "POST",
      body: "_evento=marco.ninguno",
      type: "application/x-www-form-urlencoded",
    },
  ];
  for (const { path, method = "GET", body, type } of requests) {
    const headers = { "Accept-Encoding": "gzip, deflate, br, zstd", "X-Quelvo-Ruta": "/hoy" };
    if (type) headers["Content-Type"] = type;
    const answer = await rawRequest(quelvo.port, path, {
      method,
      body,
      headers: admittedHeaders(quelvo, headers),
    });
    assert.equal(answer.status, 200, path);
    assert.equal(answer.headers["content-encoding"], undefined, path);
    assert.match(answer.body.toString(), /</, path);
  }
});
