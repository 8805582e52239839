// The generic client against views of a small form: what a re-render keeps, and how a screen's
// own htmx requests travel. The views are fixtures served in place of /_/vista (the real screens
// have their own tests); the page, the client, htmx, idiomorph and the program are the real ones.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, startQuelvo } from "./support/quelvo.mjs";

let quelvo;
let browser;
let page;
let renders = 0;

// Each render numbers itself and proposes new values for every field.
function formView(number) {
  return `<form hx-post="/_/prueba">
  <p class="kicker" id="numero">vista ${number}</p>
  <label class="campo">Monto <input name="monto" value="${number}0"></label>
  <label class="campo">Nota <input name="nota" value=""></label>
  <label class="campo">Total <input name="total" value="total ${number}"></label>
  <button>Guardar</button>
</form>`;
}

before(async () => {
  quelvo = await startQuelvo();
  browser = await launchBrowser();
  page = await browser.newPage();
  // Only the renders a test asks for: the change stream, tested with the real views elsewhere,
  // would add renders of its own whenever the program's data changes.
  await page.route("**/_/cambios*", (route) => route.abort());
  await page.route("**/_/vista?*", (route) =>
    route.fulfill({ contentType: "text/html; charset=utf-8", body: formView(++renders) }),
  );
  await page.goto(quelvo.address);
  await page.getByText("vista 1").waitFor();
});

after(async () => {
  await browser?.close();
  await quelvo?.stop();
});

const rerender = async () => {
  const next = renders + 1;
  await page.evaluate(() => window.dispatchEvent(new PopStateEvent("popstate")));
  await page.getByText(`vista ${next}`).waitFor();
};

test("a re-render keeps focus, caret and typed text, and updates the fields nobody touched", async () => {
  const monto = page.getByLabel("Monto");
  const nota = page.getByLabel("Nota");
  await monto.fill("250");
  await nota.fill("entregar el lunes");
  await nota.evaluate((input) => {
    input.setSelectionRange(8, 8);
    input.marcado = "sí"; // a property, not an attribute: only the same node keeps it
  });

  await rerender();

  assert.equal(await monto.inputValue(), "250");
  assert.equal(await nota.inputValue(), "entregar el lunes");
  assert.equal(await page.getByLabel("Total").inputValue(), `total ${renders}`);
  const caret = await nota.evaluate((input) => ({
    focused: document.activeElement === input,
    same: input.marcado,
    at: input.selectionStart,
  }));
  assert.deepEqual(caret, { focused: true, same: "sí", at: 8 });
});

test("a screen's form posts its values with the session cookie and its answer morphs #root", async () => {
  let posted;
  await page.route("**/_/prueba", async (route) => {
    const request = route.request();
    posted = {
      method: request.method(),
      body: new URLSearchParams(request.postData()).get("monto"),
      route: await request.headerValue("x-quelvo-ruta"),
      cookie: await request.headerValue("cookie"),
    };
    route.fulfill({ contentType: "text/html; charset=utf-8", body: "<p>Guardado.</p>" });
  });
  await page.getByLabel("Monto").fill("300");
  await page.getByRole("button", { name: "Guardar", exact: true }).click();
  await page.locator("#root").getByText("Guardado.").waitFor();

  assert.deepEqual(posted, {
    method: "POST",
    body: "300",
    route: "/",
    cookie: `${quelvo.cookieName}=${quelvo.secret}`,
  });
});

test("an event on the change stream re-renders the view", async () => {
  const next = renders + 1;
  await page.unroute("**/_/cambios*");
  await page.route(
    "**/_/cambios*",
    (route) =>
      route.fulfill({ contentType: "text/event-stream", body: "id: 7\nevent: cambio\ndata: 7\n\n" }),
    { times: 1 },
  );
  // The client's stream reconnects by itself after the aborted attempts and gets the event.
  await page.getByText(`vista ${next}`).waitFor();
});

test("a field's request while typing neither drops a press of the form's button nor undoes its answer", async () => {
  const view = (shown) => `<form hx-post="/_/elegir" hx-sync="this:drop">
  <p id="estado">${shown}</p>
  <label class="campo">Buscar <input name="buscar" hx-post="/_/escribir" hx-trigger="input" hx-sync="this:replace"></label>
  <button type="button" hx-post="/_/elegir">Elegir</button>
</form>`;
  const html = (body) => ({ contentType: "text/html; charset=utf-8", body });
  await page.unroute("**/_/vista?*");
  await page.route("**/_/vista?*", (route) => route.fulfill(html(view("sin elegir"))));
  await page.evaluate(() => window.dispatchEvent(new PopStateEvent("popstate")));
  await page.getByText("sin elegir").waitFor();

  let answerTyping;
  const typingHeld = new Promise((resolve) => {
    page.route("**/_/escribir", (route) => {
      answerTyping = () => route.fulfill(html(view("lista filtrada")));
      resolve();
    });
  });
  await page.route("**/_/elegir", (route) => route.fulfill(html(view("cliente elegido"))));
  await page.getByLabel("Buscar").fill("Ros");
  await typingHeld;
  await page.getByRole("button", { name: "Elegir" }).click();
  await page.getByText("cliente elegido").waitFor();

  const typingAnswered = page.waitForResponse("**/_/escribir");
  answerTyping();
  await typingAnswered;
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  assert.equal(await page.locator("#estado").textContent(), "cliente elegido");

  await page.unroute("**/_/vista?*");
  await page.route("**/_/vista?*", (route) => route.fulfill(html(formView(++renders))));
});
