// The one script of the page. Screens are HTML rendered by the program; this file only brings each
// route's view into #root, keeps it current when the data changes and wires htmx for the screens'
// own requests. It knows nothing about any screen. The build rewrites the two library paths below
// to their content-hashed names.
import htmx from "/assets/htmx.js";
import { Idiomorph } from "/assets/idiomorph.js";

const root = document.getElementById("root");

// Each window (tab) keeps its own notices and the working values of its screen in the program;
// this id, kept for the life of the tab, tells the program which window is asking.
function windowId() {
  let id = sessionStorage.getItem("quelvo_ventana");
  if (!id) {
    id = crypto.randomUUID();
    sessionStorage.setItem("quelvo_ventana", id);
  }
  return id;
}
const programHeaders = () => ({ "X-Quelvo-Ventana": windowId(), "X-Quelvo-Ruta": currentRoute() });
const currentRoute = () => location.pathname + location.search;

// A page of an earlier edition may have left a service worker or cached files behind; they would
// answer instead of the program. Nothing waits for this and failures do not matter.
function forgetOfflineCopies() {
  navigator.serviceWorker
    ?.getRegistrations()
    .then((registrations) => registrations.forEach((registration) => registration.unregister()))
    .catch(() => {});
  globalThis.caches
    ?.keys()
    .then((names) => names.forEach((name) => caches.delete(name)))
    .catch(() => {});
}

// Every request the screens declare goes to the program on this origin, carries the session cookie
// and answers with new HTML for #root, merged by morphing so focus, caret and typed text survive.
// Changes are POSTs whose form values travel in the body.
function configureHtmx() {
  Object.assign(htmx.config, {
    selfRequestsOnly: true,
    historyEnabled: false,
    defaultSwapStyle: "morph:innerHTML",
    methodsThatUseUrlParams: ["get"],
    // The page's head stays as served; the indicator rules are in the style sheet.
    includeIndicatorStyles: false,
    // New controls get their requests wired as they are swapped in, not a moment later: a field
    // typed into at once would otherwise lose its first input event.
    defaultSettleDelay: 0,
  });
  // The focused element is morphed like any other (a pressed button must say what it does now);
  // what the person is typing is kept by keepsTypedText.
  Idiomorph.defaults.ignoreActiveValue = false;
  Idiomorph.defaults.callbacks.beforeAttributeUpdated = (name, element) =>
    !(name === "value" && keepsTypedText(element, fieldsSentWithShownAnswer));
  root.setAttribute("hx-ext", "morph");
  root.setAttribute("hx-target", "this");
  root.setAttribute("hx-swap", "morph:innerHTML");
  // The program needs to know which screen a request comes from and which view it shows. A field
  // aimed at one element of the screen asks for that element alone; the program answers with the
  // whole view instead, aimed at the root, when more than that element changed.
  document.body.addEventListener("htmx:configRequest", (event) => {
    Object.assign(event.detail.headers, programHeaders(), { "X-Quelvo-Vista": shownView });
    const target = event.detail.target;
    if (target !== root && target?.id) event.detail.headers["X-Quelvo-Parte"] = target.id;
  });
  // After an event the program may move to another route; the answer already holds its view. It
  // may also show a new step from the top, or name the field the person types in next.
  document.body.addEventListener("htmx:afterRequest", (event) => {
    const xhr = event.detail.xhr;
    if (xhr?.getResponseHeader("X-Quelvo-Arriba")) window.scrollTo(0, 0);
    const focus = xhr?.getResponseHeader("X-Quelvo-Foco");
    if (focus) root.querySelector(`[name="${CSS.escape(focus)}"]`)?.focus();
    const route = xhr?.getResponseHeader("X-Quelvo-Ir");
    const download = xhr?.getResponseHeader("X-Quelvo-Descarga");
    if (download) saveDownload(download);
    if (!route || route === currentRoute()) return;
    if (xhr.getResponseHeader("X-Quelvo-Reemplazar")) history.replaceState(null, "", route);
    else history.pushState(null, "", route);
    window.scrollTo(0, 0);
  });
}

// The program offers a file (a backup) at this address; the browser, or the window, saves it under
// the name the program gives it.
function saveDownload(address) {
  const link = document.createElement("a");
  link.href = address;
  link.download = "";
  document.body.append(link);
  link.click();
  link.remove();
}

// A file input marked data-subir sends the chosen file, as it is, to that address once the person
// accepts its data-confirmar question; the answer is the new view. The input is emptied at once,
// so the same file can be chosen again.
function sendChosenFiles() {
  document.addEventListener("change", async (event) => {
    const input = event.target;
    if (!(input instanceof HTMLInputElement) || !input.hasAttribute("data-subir")) return;
    const file = input.files?.[0];
    input.value = "";
    if (!file) return;
    const question = input.getAttribute("data-confirmar");
    if (question && !window.confirm(question)) return;
    try {
      const answer = await fetch(input.getAttribute("data-subir"), {
        method: "POST",
        credentials: "same-origin",
        headers: { ...programHeaders(), "Content-Type": "application/octet-stream" },
        body: file,
      });
      if (!answer.ok) throw new Error(`archivo: ${answer.status}`);
      morphView(await answer.text());
    } catch (error) {
      console.warn("Quelvo:", error);
    }
  });
}

// A field the person has typed into since the last view keeps its text when a change elsewhere
// re-renders the screen; the program learns the value with the form's next request. The answer to
// a request that sent the field shows what the program made of it (a form emptied after "Agregar"),
// unless the person has typed on since it was sent. `sent` maps each field to the text sent.
function keepsTypedText(element, sent) {
  const editable = element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;
  if (!editable || element.value === element.defaultValue) return false;
  return sent?.get(element) !== element.value;
}

// The fields a request sends, with their text. The field the person is typing in, when the typing
// itself sent the request, is left out: it stays as the person goes on typing.
function fieldsSentBy(requestConfig) {
  const sent = new Map();
  const typing = ["input", "keyup", "keydown"].includes(requestConfig.triggeringEvent?.type);
  for (const field of root.querySelectorAll("input[name], textarea[name]")) {
    if (typing && field === document.activeElement) continue;
    if (requestConfig.formData?.getAll(field.name).includes(field.value)) {
      sent.set(field, field.value);
    }
  }
  return sent;
}

// The fields sent by the request whose answer is being swapped in, while it is.
let fieldsSentWithShownAnswer = null;

function followSentFields() {
  document.body.addEventListener("htmx:beforeSend", (event) => {
    event.detail.xhr.quelvoSentFields = fieldsSentBy(event.detail.requestConfig);
  });
  document.body.addEventListener("htmx:beforeSwap", (event) => {
    const shown = event.detail.shouldSwap ? event.detail.xhr?.quelvoSentFields : null;
    fieldsSentWithShownAnswer = shown ?? null;
  });
  for (const after of ["htmx:afterSwap", "htmx:afterRequest"]) {
    document.body.addEventListener(after, () => (fieldsSentWithShownAnswer = null));
  }
}

function morphView(html) {
  Idiomorph.morph(root, html, {
    morphStyle: "innerHTML",
    callbacks: {
      beforeAttributeUpdated: (name, element) =>
        !(name === "value" && keepsTypedText(element, null)),
    },
  });
  htmx.process(root);
}

// Views may be requested faster than they arrive (a click while a change is being shown); only the
// latest request is shown, so an older answer never overwrites a newer one.
let latestRender = 0;
let rendersUnderWay = 0;

// Every view comes with a tag of its markup. Asking again with the tag of the view on show, the
// page gets 204 and nothing to morph when a change elsewhere left its screen as it was.
let shownView = "";
// And with the tables it was rendered from ("*": any), so a change to none of them is not even
// asked about.
let shownViewReads = "*";
// `answer` is a fetch response or htmx's request.
function rememberView(answer) {
  const header = (name) =>
    answer instanceof XMLHttpRequest ? answer.getResponseHeader(name) : answer.headers.get(name);
  shownView = header("X-Quelvo-Vista") ?? "";
  shownViewReads = header("X-Quelvo-Lee") ?? "*";
}
function rememberEventViews() {
  document.body.addEventListener("htmx:afterSwap", (event) => {
    if (event.detail.xhr) rememberView(event.detail.xhr);
  });
}

// A change's data is its number and the tables it wrote ("*": any).
function changeConcernsView(data) {
  const written = String(data ?? "").split(" ")[1] ?? "*";
  if (written === "*" || shownViewReads === "*") return true;
  const read = shownViewReads.split(",");
  return written.split(",").some((table) => read.includes(table));
}

async function render() {
  const mine = ++latestRender;
  const route = encodeURIComponent(currentRoute());
  rendersUnderWay++;
  try {
    const answer = await fetch(`/_/vista?ruta=${route}`, {
      credentials: "same-origin",
      cache: "no-store",
      headers: { ...programHeaders(), "X-Quelvo-Vista": shownView },
    });
    if (!answer.ok) throw new Error(`vista: ${answer.status}`);
    const html = answer.status === 204 ? null : await answer.text();
    if (mine === latestRender && html !== null) {
      morphView(html);
      rememberView(answer);
    }
    return answer.headers.get("X-Quelvo-Cambios") ?? "0";
  } finally {
    rendersUnderWay--;
    showWaitingChange();
  }
}

function renderQuietly() {
  render().catch((error) => console.warn("Quelvo:", error));
}

// A change the program announces while one of the page's own requests is under way is shown once
// the request has ended: its answer may move to another route (a save that goes on to a list),
// and a view asked for meanwhile would be of the route being left, and would replace the new one.
// A view already on its way when the answer comes may be older than the answer, so it is dropped
// and asked for again.
const requestsUnderWay = new Set();
let changeWaiting = false;

// A change announced while a view is on its way is asked for once that view is shown, with its
// tag: two changes close together cost one view and a 204, not two views.
function renderWhenIdle() {
  if (requestsUnderWay.size > 0 || rendersUnderWay > 0) changeWaiting = true;
  else renderQuietly();
}

function showWaitingChange() {
  if (!changeWaiting || requestsUnderWay.size > 0 || rendersUnderWay > 0) return;
  changeWaiting = false;
  renderQuietly();
}

function holdChangesDuringRequests() {
  document.body.addEventListener("htmx:beforeSend", (event) => {
    const xhr = event.detail.xhr;
    requestsUnderWay.add(xhr);
    // loadend comes after htmx has swapped the answer in and moved to its route.
    xhr.addEventListener("loadend", () => {
      requestsUnderWay.delete(xhr);
      if (requestsUnderWay.size > 0 || (!changeWaiting && rendersUnderWay === 0)) return;
      changeWaiting = false;
      renderQuietly();
    });
  });
}

// Typing goes in a lane of its own, so an answer may overtake another. Only an answer to a request
// sent after the one shown last is swapped in, and only while the page is still on the route the
// request came from: an older answer would undo a newer view, or bring back a screen a save left.
let requestsSent = 0;
let newestShown = 0;

function showNewestAnswersOnly() {
  document.body.addEventListener("htmx:beforeSend", (event) => {
    event.detail.xhr.quelvoSent = { order: ++requestsSent, route: currentRoute() };
  });
  document.body.addEventListener("htmx:beforeSwap", (event) => {
    const sent = event.detail.xhr?.quelvoSent;
    if (!sent) return;
    if (sent.order < newestShown || sent.route !== currentRoute()) event.detail.shouldSwap = false;
    else newestShown = sent.order;
  });
}

// The program numbers its changes. The stream starts after the change the first view already
// shows, so nothing that happens between the two is missed; on reconnection the browser resends
// the last number it saw.
// While a request or a view is on its way, the view to come may read other tables than the one on
// show, so every change then counts.
function followChanges(shownChange) {
  const stream = new EventSource(`/_/cambios?desde=${encodeURIComponent(shownChange)}`);
  stream.addEventListener("cambio", (event) => {
    const busy = requestsUnderWay.size > 0 || rendersUnderWay > 0;
    if (busy || changeConcernsView(event.data)) renderWhenIdle();
  });
}

function navigate(route) {
  if (route !== currentRoute()) history.pushState(null, "", route);
  window.scrollTo(0, 0);
  renderQuietly();
}

// Elements carrying data-ruta move within the program; a click with a modifier key keeps the
// browser's own meaning (a new tab, say).
function followRouteLinks() {
  document.addEventListener("click", (event) => {
    const target = event.target instanceof Element ? event.target.closest("[data-ruta]") : null;
    if (!target || event.button !== 0) return;
    if (event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    navigate(target.getAttribute("data-ruta"));
  });
  // A menu entry does not take the keyboard focus from where the person was typing.
  document.addEventListener("mousedown", (event) => {
    if (event.target instanceof Element && event.target.closest("[data-ruta]")) event.preventDefault();
  });
  window.addEventListener("popstate", renderQuietly);
}

// Rows of long lists carry their event as data instead of being wired one by one: one listener
// sends the event of the row pressed, with the fields of its form, as htmx would for a control
// of its own.
function sendRowEvents() {
  document.addEventListener("click", (event) => {
    const row = event.target instanceof Element ? event.target.closest("[data-evento]") : null;
    if (!row || event.button !== 0 || row.disabled) return;
    event.preventDefault();
    htmx.ajax("POST", "/_/evento", { source: row, target: root, swap: "morph:innerHTML" });
  });
  document.body.addEventListener("htmx:configRequest", (event) => {
    const row = event.detail.elt;
    if (!(row instanceof HTMLElement) || !row.dataset.evento) return;
    event.detail.parameters._evento = row.dataset.evento;
    event.detail.parameters._valor = row.dataset.valor ?? "";
  });
}

// Ctrl+K (or Command+K) anywhere presses the control marked data-atajo="k".
function followShortcuts() {
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    const control = document.querySelector(`[data-atajo="${event.key.toLowerCase()}"]`);
    if (!control) return;
    event.preventDefault();
    control.click();
  });
}

// Code fields take digits only: anything else is dropped as it is typed.
function keepDigitsOnly() {
  document.addEventListener("input", (event) => {
    const field = event.target;
    if (!(field instanceof HTMLInputElement) || !field.hasAttribute("data-solo-numeros")) return;
    const digits = field.value.replace(/\D+/g, "");
    if (digits !== field.value) field.value = digits;
  });
}

// A control marked data-imprimir opens the printing of the page; the print styles leave out
// the menu and the controls.
function printOnRequest() {
  document.addEventListener("click", (event) => {
    if (event.target instanceof Element && event.target.closest("[data-imprimir]")) window.print();
  });
}

// A control marked data-posicion asks the device for its position and sends it with the control's
// event; when the device has no position service, or gives none, the event says so instead.
function sendPositions() {
  document.addEventListener("click", (event) => {
    const control = event.target instanceof Element ? event.target.closest("[data-posicion]") : null;
    if (!control) return;
    const send = (values) =>
      htmx.ajax("POST", "/_/evento", {
        source: control,
        target: root,
        swap: "morph:innerHTML",
        values: { _evento: control.getAttribute("data-posicion"), ...values },
      });
    if (!navigator.geolocation) {
      send({ _valor: "sin-servicio" });
      return;
    }
    navigator.geolocation.getCurrentPosition(
      (position) =>
        send({ latitud: position.coords.latitude, longitud: position.coords.longitude }),
      () => send({ _valor: "sin-lectura" }),
      { timeout: 15000 },
    );
  });
}

// The program learns from the page whether the system is online and the window visible.
function reportConnection() {
  const send = (what) =>
    fetch(`/_/conexion?${what}`, {
      method: "POST",
      credentials: "same-origin",
      headers: programHeaders(),
    }).catch(() => {});
  const online = () => send(`en_linea=${navigator.onLine ? 1 : 0}`);
  window.addEventListener("online", online);
  window.addEventListener("offline", online);
  document.addEventListener("visibilitychange", () =>
    send(`visible=${document.visibilityState === "visible" ? 1 : 0}`),
  );
  if (!navigator.onLine) online();
}

async function start() {
  forgetOfflineCopies();
  configureHtmx();
  holdChangesDuringRequests();
  showNewestAnswersOnly();
  rememberEventViews();
  followSentFields();
  followRouteLinks();
  sendRowEvents();
  followShortcuts();
  keepDigitsOnly();
  printOnRequest();
  sendChosenFiles();
  sendPositions();
  reportConnection();
  const shownChange = await render();
  followChanges(shownChange);
}

start().catch((error) => console.error("Quelvo:", error));
