// The actions a campaign drives through the program's screens, each as the page would send it:
// deliveries (new customers among them), collections, purchases and their payment, orders, and
// corrections of deliveries and collections, whose new split replaces and deletes split rows.
// Every action tells the ledger what its saving request may leave before sending it, and what it
// left once the answer arrived.
import { sqlite } from "./stored_state.mjs";

const typed = (cents) => `${Math.floor(cents / 100)},${String(cents % 100).padStart(2, "0")}`;
const says = (answer, text) => answer.body.includes(text);

// The id of a customer the campaign created, read once from the store.
function customerId(run, marker) {
  if (!run.customerIds.has(marker)) {
    const [row] = sqlite(
      run.profile,
      `SELECT clave FROM filas WHERE tabla = 'clientes' AND json_extract(datos, '$.nombre') = '${marker}'`,
    );
    if (row) run.customerIds.set(marker, row.clave);
  }
  return run.customerIds.get(marker);
}

function chosenCustomer(run) {
  const known = run.ledger.settled("clientes").filter((marker) => customerId(run, marker));
  return known.length === 0 ? null : run.random.pick(known);
}

async function delivery(run, session) {
  const route = "/entrega/nueva";
  const marker = run.marker("E");
  const total = run.random.between(100, 500000);
  const paidInFull = run.random.chance(0.5);
  const cobrado = paidInFull ? total : run.random.between(1, total - 1);
  const estado = paidInFull ? "pagado" : "falta_diferencia";
  await session.view(route);
  const customer = run.random.chance(0.2) ? null : chosenCustomer(run);
  const newCustomer = customer ? null : run.marker("K");
  if (customer) await session.event(route, "entrega.cliente", { _valor: customerId(run, customer) });
  else await session.event(route, "entrega.nuevo_cliente", { busqueda: newCustomer });
  await session.event(route, "entrega.pago", { _valor: estado, descripcion: marker, monto: typed(total) });
  if (!paidInFull) await session.event(route, "entrega.revisar", { cobrado: typed(cobrado) });
  const next = { total, cobrado, estado };
  run.ledger.expect(marker, "entregas", next);
  if (newCustomer) run.ledger.expect(newCustomer, "clientes", {});
  const answer = await session.event(route, "entrega.confirmar");
  const saved = answer.headers["x-quelvo-ir"] === "/hoy";
  run.ledger.settle(marker, saved ? next : null);
  if (newCustomer) run.ledger.settle(newCustomer, saved ? {} : null);
  return saved;
}

async function collection(run, session) {
  const customer = chosenCustomer(run);
  if (!customer) return delivery(run, session);
  const route = "/cobros";
  const marker = run.marker("C");
  const monto = run.random.between(1, 200000);
  await session.view(route);
  await session.event(route, "cobros.elegir", { _valor: customerId(run, customer) });
  await session.event(route, "cobros.revisar", { importe: typed(monto), detalle: marker });
  run.ledger.expect(marker, "cobros", { monto });
  const saved = says(await session.event(route, "cobros.confirmar"), "Cobro guardado.");
  run.ledger.settle(marker, saved ? { monto } : null);
  return saved;
}

async function purchase(run, session) {
  const route = "/compras";
  const marker = run.marker("P");
  const monto = run.random.between(100, 300000);
  const pagada = run.random.chance(0.3);
  await session.view(route);
  await session.event(route, "compras.pago", { _valor: pagada ? "ahora" : "despues" });
  await session.event(route, "compras.revisar", { detalle: marker, monto: typed(monto) });
  run.ledger.expect(marker, "compras", { monto, pagada });
  const saved = says(await session.event(route, "compras.confirmar"), "Compra guardada.");
  run.ledger.settle(marker, saved ? { monto, pagada } : null);
  return saved;
}

// Pays a purchase left to pay, or now and then one already paid, which must stay paid once.
async function payment(run, session) {
  const unpaid = run.ledger.settled("compras", (state) => !state.pagada);
  const paid = run.ledger.settled("compras", (state) => state.pagada);
  const again = paid.length > 0 && (unpaid.length === 0 || run.random.chance(0.15));
  if (!again && unpaid.length === 0) return purchase(run, session);
  const marker = run.random.pick(again ? paid : unpaid);
  const [row] = sqlite(
    run.profile,
    `SELECT clave FROM filas WHERE tabla = 'compras' AND json_extract(datos, '$.detalle') = '${marker}'`,
  );
  const next = { ...run.ledger.current(marker), pagada: true };
  await session.view("/compras/cuenta");
  run.ledger.expect(marker, "compras", next);
  const answer = await session.event("/compras/cuenta", "proveedores.pagar", { _valor: row.clave });
  run.ledger.settle(marker, next);
  return answer.status === 200;
}

// Opens a record in "Corregir registros" and sends the changed fields of its form.
async function correct(run, session, { tipo, table, marker, fields }) {
  const route = "/config/correcciones";
  const [row] = sqlite(
    run.profile,
    `SELECT clave FROM filas WHERE tabla = '${table}' AND json_extract(datos, '$.${table === "entregas" ? "descripcion" : "detalle"}') = '${marker}'`,
  );
  await session.view(route);
  await session.event(route, "correcciones.tipo", { _valor: tipo });
  const opened = await session.event(route, "correcciones.fila", { _valor: row.clave });
  const round = opened.body.match(/name="fecha-(\d+)"/)?.[1];
  if (round === undefined) throw new Error(`the correction form of ${marker} did not open`);
  const sent = { confirmo: "1" };
  for (const [name, value] of Object.entries(fields)) sent[`${name}-${round}`] = value;
  return session.event(route, "correcciones.guardar", sent);
}

async function deliveryCorrection(run, session) {
  const settled = run.ledger.settled("entregas");
  if (settled.length === 0) return delivery(run, session);
  const marker = run.random.pick(settled);
  const { total } = run.ledger.current(marker);
  const paidInFull = run.random.chance(0.4);
  const cobrado = paidInFull ? total : run.random.between(1, total - 1);
  const estado = paidInFull ? "pagado" : "falta_diferencia";
  const next = { total, cobrado, estado };
  const before = run.ledger.current(marker);
  run.ledger.expect(marker, "entregas", next);
  const answer = await correct(run, session, {
    tipo: "entrega",
    table: "entregas",
    marker,
    fields: { estado, cobrado: typed(cobrado) },
  });
  const saved = says(answer, "Corrección guardada.");
  run.ledger.settle(marker, saved ? next : before);
  return saved;
}

async function collectionCorrection(run, session) {
  const settled = run.ledger.settled("cobros");
  if (settled.length === 0) return collection(run, session);
  const marker = run.random.pick(settled);
  const before = run.ledger.current(marker);
  const next = { monto: run.random.between(1, 200000) };
  run.ledger.expect(marker, "cobros", next);
  const answer = await correct(run, session, {
    tipo: "cobro",
    table: "cobros",
    marker,
    fields: { monto: typed(next.monto) },
  });
  const saved = says(answer, "Corrección guardada.");
  run.ledger.settle(marker, saved ? next : before);
  return saved;
}

// An order taken for a customer, with one product written in by hand.
async function order(run, session) {
  const customer = chosenCustomer(run);
  if (!customer) return delivery(run, session);
  const route = "/preventas";
  const marker = run.marker("O");
  const cantidad = run.random.between(1, 9);
  const precio = run.random.between(100, 50000);
  await session.view(route);
  await session.event(route, "preventa.elegir_cliente", { _valor: customerId(run, customer) });
  await session.event(route, "preventa.escribir_producto");
  await session.event(route, "preventa.continuar_productos", {
    "escrita_producto:0": marker,
    "escrita_cantidad:0": String(cantidad),
    "escrita_precio:0": typed(precio),
  });
  const next = { total: cantidad * precio };
  run.ledger.expect(marker, "preventas", next);
  const saved = says(await session.event(route, "preventa.guardar"), "Queda reservado para el depósito");
  run.ledger.settle(marker, saved ? next : null);
  return saved;
}

// Takes a backup now, between actions, for a later restore to bring back.
export async function takeBackup(run, session) {
  const answer = await session.backup();
  if (answer.status !== 200) throw new Error(`the backup was refused: ${answer.status}`);
  run.backup = { bytes: answer.body, records: run.ledger.copy() };
}

export async function restore(run, session) {
  if (!run.backup) return false;
  run.ledger.restoring = run.backup.records;
  const answer = await session.restore("/config", run.backup.bytes);
  if (!says(answer, "Backup abierto.")) throw new Error(`the backup did not open (${run.backup.bytes.length} bytes, cuentas ${JSON.stringify(JSON.parse(run.backup.bytes.slice(9)).cuentas)}; now ${JSON.stringify(sqlite(run.profile, "select datos from filas where clave in ('usuarios')"))}): ${answer.body.replace(/<[^>]+>/g, " ").replace(/\s+/g, " ")}`);
  run.ledger.records = run.ledger.restoring;
  run.ledger.restoring = null;
  run.backup.records = run.ledger.copy();
  return true;
}

export const actions = [
  { name: "entrega", weight: 5, act: delivery },
  { name: "cobro", weight: 4, act: collection },
  { name: "compra", weight: 3, act: purchase },
  { name: "pago de compra", weight: 2, act: payment },
  { name: "pedido", weight: 2, act: order },
  { name: "corrección de entrega", weight: 2, act: deliveryCorrection },
  { name: "corrección de cobro", weight: 1, act: collectionCorrection },
];
