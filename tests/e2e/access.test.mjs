// Only the browser that opened the printed address first may use the program: everything else
// gets 403 and changes nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { admittedHeaders, launchBrowser, rawRequest, startQuelvo } from "./support/quelvo.mjs";

let quelvo;
let browser;

before(async () => {
  quelvo = await startQuelvo();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await quelvo?.stop();
});

const ownHost = () => `127.0.0.1:${quelvo.port}`;
const secretPath = () => `/?clave=${quelvo.secret}`;

// Runs first: requests that must not use up the one-time secret, before the browser opens it.
test("a refused request does not use up the address's secret", async () => {
  const refused = [
    { what: "another host name", path: secretPath(), headers: { Host: `localhost:${quelvo.port}` } },
    { what: "a POST", path: secretPath(), method: "POST", headers: { Host: ownHost() } },
    { what: "a wrong secret", path: `/?clave=${"0".repeat(32)}`, headers: { Host: ownHost() } },
  ];
  for (const { what, path, method, headers } of refused) {
    const answer = await rawRequest(quelvo.port, path, { method, headers });
    assert.equal(answer.status, 403, what);
    assert.equal(answer.headers["set-cookie"], undefined, what);
  }
});

test("the first use of the address sets an HttpOnly, SameSite=Strict cookie", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const answer = await page.goto(quelvo.address);
  assert.equal(answer.status(), 200);
  assert.equal(page.url(), `${quelvo.origin}/`);
  const [cookie, ...others] = await context.cookies();
  assert.deepEqual(others, []);
  assert.equal(cookie.name, quelvo.cookieName);
  assert.equal(cookie.value, quelvo.secret);
  assert.equal(cookie.httpOnly, true);
  assert.equal(cookie.sameSite, "Strict");
  assert.equal(cookie.path, "/");
  assert.equal(await page.evaluate(() => document.cookie), "");
  await context.close();
});

test("the address opens nothing a second time, not even in a fresh browser", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const answer = await page.goto(quelvo.address);
  assert.equal(answer.status(), 403);
  assert.deepEqual(await context.cookies(), []);
  await context.close();

  const again = await rawRequest(quelvo.port, secretPath(), { headers: { Host: ownHost() } });
  assert.equal(again.status, 403);
});

test("requests without the cookie are refused, whatever they ask for", async () => {
  const cookieOf = (value, name = quelvo.cookieName) => ({ Host: ownHost(), Cookie: `${name}=${value}` });
  const cases = [
    { what: "the start page", path: "/", headers: { Host: ownHost() } },
    { what: "a route", path: "/cobros", headers: { Host: ownHost() } },
    { what: "a view", path: "/_/vista?ruta=%2F", headers: { Host: ownHost() } },
    { what: "the change stream", path: "/_/cambios", headers: { Host: ownHost() } },
    { what: "an icon", path: "/icon.svg", headers: { Host: ownHost() } },
    { what: "a change", path: "/", method: "POST", headers: { Host: ownHost() } },
    { what: "a wrong secret", path: "/", headers: cookieOf("f".repeat(32)) },
    { what: "a shortened secret", path: "/", headers: cookieOf(quelvo.secret.slice(0, 31)) },
    { what: "the cookie of another port", path: "/", headers: cookieOf(quelvo.secret, "quelvo_clave_1") },
  ];
  for (const { what, path, method, headers } of cases) {
    const answer = await rawRequest(quelvo.port, path, { method, headers });
    assert.equal(answer.status, 403, what);
    assert.equal(answer.body.toString(), "Acceso denegado.", what);
  }
});

test("the cookie opens nothing under another Host header", async () => {
  const hosts = [`localhost:${quelvo.port}`, "127.0.0.1", "127.0.0.1:1", `quelvo.example:${quelvo.port}`, null];
  for (const host of hosts) {
    const answer = await rawRequest(quelvo.port, "/_/vista?ruta=%2F", {
      headers: admittedHeaders(quelvo, { Host: host }),
    });
    assert.equal(answer.status, 403, `Host: ${host}`);
  }
  const own = await rawRequest(quelvo.port, "/_/vista?ruta=%2F", { headers: admittedHeaders(quelvo) });
  assert.equal(own.status, 200);
});
