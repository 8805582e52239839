// The printed address in a real browser: the start page, the first screen, moving between routes
// and the change stream.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, startQuelvo } from "./support/quelvo.mjs";

let quelvo;
let browser;
let context;
let page;
const requested = [];

before(async () => {
  quelvo = await startQuelvo();
  browser = await launchBrowser();
  context = await browser.newContext();
  page = await context.newPage();
  page.on("request", (request) => requested.push(new URL(request.url())));
  await page.goto(quelvo.address);
});

after(async () => {
  await browser?.close();
  await quelvo?.stop();
});

// True once #root shows, as text, what the program renders for the page's route now.
async function rootShowsCurrentView() {
  const answer = await fetch(`/_/vista?ruta=${encodeURIComponent(location.pathname)}`);
  const view = document.createElement("template");
  view.innerHTML = await answer.text();
  const shown = document.getElementById("root").textContent.trim();
  return shown !== "" && shown === view.content.textContent.trim();
}

// Runs in the page: the language, the head as readable lines and the body of `html`, or of the
// live document when `html` is null. Content hashes in asset names become <hash>.
function describeDocument(html) {
  const document = html === null ? window.document : new DOMParser().parseFromString(html, "text/html");
  const head = [...document.head.children].map((element) => {
    const attributes = [...element.attributes].map((a) => `${a.name}="${a.value}"`);
    const line = [element.localName, ...attributes].join(" ");
    const described = element.localName === "title" ? `title: ${element.textContent}` : line;
    return described.replace(/-[0-9a-f]{8}\.(js|css)"/, '-<hash>.$1"');
  });
  return { lang: document.documentElement.lang, head, body: document.body.innerHTML.trim() };
}

const expectedHead = [
  'meta charset="UTF-8"',
  'meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover"',
  'meta name="theme-color" content="#14603d"',
  'meta name="robots" content="noindex, nofollow"',
  'meta name="apple-mobile-web-app-capable" content="yes"',
  'meta name="mobile-web-app-capable" content="yes"',
  'meta name="apple-mobile-web-app-status-bar-style" content="black-translucent"',
  'meta name="apple-mobile-web-app-title" content="Quelvo"',
  'meta name="description" content="Entregas, cobranzas y tesorería de Quelvo"',
  'link rel="icon" type="image/png" href="/icon-192.png"',
  'link rel="apple-touch-icon" type="image/png" href="/icon-192.png"',
  "title: Quelvo",
  'script type="module" crossorigin="" src="/assets/quelvo-<hash>.js"',
  'link rel="stylesheet" href="/assets/quelvo-<hash>.css"',
];

test("the printed address opens the first screen and drops the secret from the address bar", async () => {
  assert.equal(page.url(), `${quelvo.origin}/`);
  await page.waitForFunction(rootShowsCurrentView, null, { polling: 100 });
  assert.equal(await page.title(), "Quelvo");
});

test("the start page is the fixed document, as served and once the client has run", async () => {
  const html = await page.evaluate(async () => (await fetch("/")).text());
  const served = await page.evaluate(describeDocument, html);
  assert.equal(served.lang, "es");
  assert.deepEqual(served.head, expectedHead);
  assert.equal(served.body, '<div id="root"></div>');

  const live = await page.evaluate(describeDocument, null);
  assert.deepEqual(live.head, expectedHead);
});

test("an interface route opened directly gets the start page and renders that route", async () => {
  const deepPage = await context.newPage();
  const [view] = await Promise.all([
    deepPage.waitForResponse((answer) => answer.url().includes("/_/vista?ruta=%2Fcobros%2Fcuenta")),
    deepPage.goto(`${quelvo.origin}/cobros/cuenta`),
  ]);
  assert.equal(view.status(), 200);
  assert.equal(view.headers()["content-type"], "text/html; charset=utf-8");
  assert.equal(view.headers()["cache-control"], "no-store");
  await deepPage.waitForFunction(rootShowsCurrentView, null, { polling: 100 });
  await deepPage.close();
});

test("data-ruta moves within the program and Back returns, each time with a fresh view", async () => {
  await page.evaluate(() => {
    const link = document.createElement("button");
    link.dataset.ruta = "/cobros";
    link.textContent = "Cobros";
    document.body.append(link);
  });
  const viewOf = (route) => (request) =>
    request.url().endsWith(`/_/vista?ruta=${encodeURIComponent(route)}`);

  await Promise.all([page.waitForRequest(viewOf("/cobros")), page.getByText("Cobros").click()]);
  assert.equal(new URL(page.url()).pathname, "/cobros");

  await Promise.all([page.waitForRequest(viewOf("/")), page.goBack()]);
  assert.equal(new URL(page.url()).pathname, "/");
});

test("the page follows the change stream from the change its first view showed", async () => {
  const stream = requested.find((url) => url.pathname === "/_/cambios");
  assert.ok(stream, "the client opened the change stream");
  assert.match(stream.searchParams.get("desde"), /^\d+$/);

  // Opening the application is a change; a stream that starts before it announces it.
  const event = await page.evaluate(
    () =>
      new Promise((done, fail) => {
        const changes = new EventSource("/_/cambios?desde=0");
        changes.addEventListener("cambio", (message) => {
          changes.close();
          done({ id: message.lastEventId, data: message.data });
        });
        changes.onerror = () => fail(new Error("the change stream failed"));
      }),
  );
  assert.match(event.id, /^[1-9]\d*$/);
  // Its data: the number, then the tables written ("*" for all of them, as opening writes).
  assert.equal(event.data, `${event.id} *`);
});
