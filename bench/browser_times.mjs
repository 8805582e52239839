// What a person waits for in Chromium on a large store: from the start of the program to its first
// screen, from a click on each menu entry to its content settled, from a keystroke in each live
// field to its answer shown, and what a save costs another window. Prints tab-separated lines:
//   start	ms
//   screen	route	median ms	bytes of markup
//   key	field	median ms from the keystroke	median ms from the request	bytes
//   save	what	median ms	bytes	status ("none": the window did not ask)
// Usage: node bench/browser_times.mjs program store.db
import { spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";
import { fillPaidDelivery } from "../tests/e2e/support/delivery_form.mjs";
import { createAdministrator } from "../tests/e2e/support/session.mjs";

const [program, store] = process.argv.slice(2);
const kRuns = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const print = (...fields) => console.log(fields.join("\t"));

const profile = mkdtempSync(join(tmpdir(), "quelvo-bench-"));
mkdirSync(join(profile, "ar.quelvo.escritorio"));
copyFileSync(store, join(profile, "ar.quelvo.escritorio", "quelvo.db"));

function startProgram() {
  const child = spawn(program, ["--servir"], {
    env: { ...process.env, XDG_CONFIG_HOME: profile, XDG_DATA_HOME: profile },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = new Promise((done) => createInterface({ input: child.stdout }).once("line", done));
  return { child, address };
}

// Watches the page's content: the time of its last change, and when the page last asked for its
// view (an answer is listed among the page's resources only once it has arrived).
async function watchContent(page) {
  await page.evaluate(() => {
    window.quelvoLastChange = 0;
    window.quelvoLastAsked = 0;
    new MutationObserver(() => (window.quelvoLastChange = performance.now())).observe(
      document.getElementById("root"),
      { subtree: true, childList: true, attributes: true, characterData: true },
    );
    const send = window.fetch;
    window.fetch = (address, ...rest) => {
      if (String(address).includes("/_/vista")) window.quelvoLastAsked = performance.now();
      return send(address, ...rest);
    };
  });
}

// Inside the page: waits for the request whose address passes `wanted`, then for the content to
// stay still for 200 ms; answers when it settled and what the request carried. With `orNone`, a
// page that neither sent a request nor changed for that many ms after being asked has nothing to
// show: it costs nothing.
const settleScript = async ({ wanted, since, orNone }) => {
  const pause = () => new Promise((done) => setTimeout(done, 10));
  const matches = (entry) =>
    entry.startTime >= since && entry.responseEnd > 0 && new RegExp(wanted).test(entry.name);
  const asked = performance.now();
  const untouched = () =>
    Math.max(window.quelvoLastChange, window.quelvoLastAsked) < since &&
    performance.now() - asked >= orNone;
  let entry;
  while (!(entry = performance.getEntriesByType("resource").find(matches))) {
    if (orNone && untouched()) return { settled: since, start: since, bytes: 0, status: "none" };
    await pause();
  }
  // One change can bring more than one request (a first answer may say "unchanged" while the
  // write is still on its way): all of them count, up to the content staying still.
  const all = () => performance.getEntriesByType("resource").filter(matches);
  const settled = () => Math.max(window.quelvoLastChange, ...all().map((e) => e.responseEnd));
  while (performance.now() - settled() < 200) await pause();
  const answers = all();
  return {
    settled: settled(),
    start: entry.startTime,
    bytes: answers.reduce((sum, e) => sum + e.decodedBodySize, 0),
    status: answers.map((e) => e.responseStatus).join("+"),
  };
};

const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const viewOf = (route) => `/_/vista\\?ruta=${escapeRegExp(encodeURIComponent(route))}$`;

async function clickMenu(page, route) {
  const since = await page.evaluate((route) => {
    performance.clearResourceTimings();
    const at = performance.now();
    document.querySelector(`.entrada[data-ruta="${route}"]`).click();
    return at;
  }, route);
  const result = await page.evaluate(settleScript, { wanted: viewOf(route), since });
  return { ms: result.settled - since, bytes: result.bytes };
}

async function measureScreens(page) {
  const routes = await page.evaluate(() =>
    [...document.querySelectorAll(".entrada[data-ruta]")].map((entry) => entry.dataset.ruta),
  );
  for (const route of routes) {
    const times = [];
    let bytes = 0;
    for (let run = 0; run < kRuns; run++) {
      // From another screen each time, so every click shows its screen anew.
      await clickMenu(page, route === "/" ? "/hoy" : "/");
      const shown = await clickMenu(page, route);
      times.push(shown.ms);
      bytes = shown.bytes;
    }
    print("screen", route, median(times).toFixed(1), bytes);
  }
}

async function measureKeys(page, route, label, keys, prepare = async () => {}) {
  await page.goto(new URL(route, page.url()).href);
  await watchContent(page);
  await prepare();
  const field = page.getByLabel(label, { exact: true });
  await field.focus();
  const fromKey = [];
  const fromRequest = [];
  let bytes = 0;
  for (const key of keys) {
    const since = await page.evaluate(() => performance.now());
    await page.keyboard.press(key);
    const result = await page.evaluate(settleScript, { wanted: "/_/evento$", since });
    fromKey.push(result.settled - since);
    fromRequest.push(result.settled - result.start);
    bytes = result.bytes;
  }
  print("key", `${label} (${route})`, median(fromKey).toFixed(1), median(fromRequest).toFixed(1), bytes);
}

// Each save is made ready up to its last button in `page`; the answer is the press of that button
// and the wait for the saved notice, so only the save itself is timed in the other window.
const pressed = (page, caption, saved) => async () => {
  await page.getByRole("button", { name: caption }).click();
  await page.getByText(saved).waitFor();
};

// A collection of $ 1 by the first customer the search finds, from `page`.
async function collectionReady(page, origin) {
  await page.goto(`${origin}/cobros`);
  await page.getByLabel("Cliente", { exact: true }).fill("a");
  await page.locator(".elecciones button").first().click();
  await page.getByText("Deuda actual").waitFor();
  await page.getByLabel("Importe cobrado").fill("1");
  await page.getByText("Equivale a $ 1,00").waitFor();
  await page.getByRole("button", { name: "Revisar cobro" }).click();
  return pressed(page, "Confirmar y guardar", "Cobro guardado.");
}

// A paid delivery to the first customer the search finds, from `page`.
async function deliveryReady(page, origin) {
  await fillPaidDelivery(page, origin, "a");
  return pressed(page, "Confirmar y guardar", "Entrega guardada.");
}

// Each save starts a security copy that is written seconds later on a million rows, with the
// program's lock held for the write; a save while a copy runs has its copy made right after. The
// other window follows the program's changes on a stream of its own, so that a save is timed only
// once the copy of the one before has been stored (a change that writes `meta`), not behind it.
async function followCopies(page) {
  await page.evaluate(() => {
    window.quelvoCopies = [];
    const stream = new EventSource("/_/cambios");
    stream.addEventListener("cambio", (event) => {
      const written = String(event.data).split(" ")[1] ?? "*";
      if (written === "*" || written.split(",").includes("meta"))
        window.quelvoCopies.push(performance.now());
    });
  });
}

// Waits for a copy stored after `since` and then, with `quiet`, for no other copy for that many
// ms: copies still queued from before are all stored.
const copiesStoredScript = async ({ since, quiet = 0 }) => {
  const began = performance.now();
  const last = () => Math.max(since, ...window.quelvoCopies);
  while (last() === since || performance.now() - last() < quiet) {
    if (performance.now() - began > 120_000) return;
    await new Promise((done) => setTimeout(done, 50));
  }
};

// What one save in `page` costs `other`, which shows /pedidos.
async function measureSaves(page, origin) {
  const other = await page.context().newPage();
  await other.goto(`${origin}/pedidos`);
  await other.getByRole("heading", { name: "Pedidos" }).waitFor();
  await watchContent(other);
  await followCopies(other);
  // A first save, untimed, and every copy that follows: a copy still running from before (the one
  // made at the start, say) would put each later save's copy one behind.
  const first = await deliveryReady(page, origin);
  const firstSince = await other.evaluate(() => performance.now());
  await first();
  await other.evaluate(copiesStoredScript, { since: firstSince, quiet: 20_000 });
  for (const [what, ready] of [
    ["a delivery (the list changes)", deliveryReady],
    ["a collection (the list stays)", collectionReady],
  ]) {
    const times = [];
    let bytes = 0;
    let status = 0;
    for (let run = 0; run < kRuns; run++) {
      const save = await ready(page, origin);
      // Let what the preparation itself made the other window ask for settle first.
      await other.waitForTimeout(500);
      const since = await other.evaluate(() => performance.now());
      await save();
      // A window whose screen reads none of the tables written may not ask at all.
      const result = await other.evaluate(settleScript, {
        wanted: viewOf("/pedidos"),
        since,
        orNone: 1000,
      });
      times.push(result.settled - result.start);
      bytes = result.bytes;
      status = result.status;
      await other.evaluate(copiesStoredScript, { since });
    }
    print("save", what, median(times).toFixed(1), bytes, status);
  }
  await other.close();
}

async function main() {
  const began = performance.now();
  const quelvo = startProgram();
  const [address, browser] = await Promise.all([
    quelvo.address,
    chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] }),
  ]);
  try {
    // One session for both windows of the save, as two windows of the same person.
    const page = await (await browser.newContext()).newPage();
    await page.goto(address);
    await page.getByRole("heading", { name: "Primera vez" }).waitFor({ timeout: 300_000 });
    print("start", (performance.now() - began).toFixed(0));
    await createAdministrator(page);
    const origin = new URL(address).origin;
    await watchContent(page);
    await measureScreens(page);
    await measureKeys(page, "/entrega/nueva", "Cliente", ["a", "l", "m"]);
    await measureKeys(page, "/preventas", "Buscar cliente", ["a", "l", "m"]);
    await measureKeys(page, "/preventas", "Buscar producto", ["y", "e", "r"], async () => {
      await page.locator(".filas button").first().click();
      await page.getByLabel("Buscar producto").waitFor();
    });
    await measureKeys(page, "/cobros", "Importe cobrado", ["1", "5", "0"]);
    await measureSaves(page, origin);
  } finally {
    await browser.close();
    quelvo.child.kill("SIGTERM");
    await new Promise((done) => quelvo.child.once("exit", done));
    rmSync(profile, { recursive: true, force: true });
  }
}

await main();
