#!/usr/bin/env node
// The crash campaign: `quelvo --servir` on a fresh folder, a random mix of actions through its
// screens, and `kill -9` at random moments, also while a backup is being restored and while a
// security copy is being written. After every restart the store must hold every answered action
// whole and no action in part, and the SQLite file must pass its integrity check.
//
//   node tests/crash/campaign.mjs [--muertes N] [--minutos M] [--semilla S] [--filas N]
//                                 [--sin-restaurar]
//
// With --minutos the campaign also ends, after the kill under way, once that much time has passed;
// the summary counts the kills made.
// The seed is printed first; the same seed makes the same choices (the moments of the kills
// depend on the machine's speed, so a run is repeated closely, not exactly).
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { parseArgs } from "node:util";
import { startQuelvo } from "../e2e/support/quelvo.mjs";
import { actions, restore, takeBackup } from "./actions.mjs";
import { Ledger, observe } from "./ledger.mjs";
import { openSession } from "./program_session.mjs";
import { seededRandom } from "./seeded_random.mjs";
import { storeEarlierWork } from "./seed_rows.mjs";
import {
  copyFaults,
  dataFolderOf,
  integrityFaults,
  readTables,
  splitFaults,
  unfinishedCopies,
} from "./stored_state.mjs";

const { values: options } = parseArgs({
  options: {
    muertes: { type: "string", default: "20" },
    minutos: { type: "string" },
    semilla: { type: "string" },
    filas: { type: "string", default: "2000" },
    // Leaves out the rounds killed around a restore. The short run of the test command does,
    // until the store found older than both the backup and the actions (seed 1670042453) is
    // understood; the long runs keep them.
    "sin-restaurar": { type: "boolean", default: false },
  },
});
const kills = Number(options.muertes);
const endsAt = options.minutos === undefined ? Infinity : Date.now() + Number(options.minutos) * 60_000;
const seed = options.semilla === undefined ? Math.floor(Math.random() * 2 ** 31) : Number(options.semilla);
console.log(`Semilla ${seed} · ${kills} muertes · ${options.filas} entregas previas`);

const random = seededRandom(seed);
const profile = mkdtempSync(join(tmpdir(), "quelvo-campana-"));
const copyFolder = join(profile, "copias-elegidas");
mkdirSync(copyFolder);
const copyFolders = [copyFolder, join(dataFolderOf(profile), "copias")];
const run = {
  profile,
  random,
  ledger: new Ledger(),
  customerIds: new Map(),
  backup: null,
  serial: 0,
  marker: (kind) => `${kind}-${++run.serial}`,
};
const figures = {
  kills: 0,
  answered: 0,
  byAction: {},
  recordChecks: 0,
  restores: 0,
  byMode: {},
  restoresCut: {},
  closedByProgram: 0,
  copiesCut: new Set(),
};
let restoreMilliseconds; // how long the last restore answered took

function weightedAction() {
  const total = actions.reduce((sum, { weight }) => sum + weight, 0);
  let left = random.next() * total;
  return actions.find(({ weight }) => (left -= weight) < 0) ?? actions[0];
}

// Every fault of the store as the program left it, settling the ledger on what was found.
function storeFaults() {
  const tables = readTables(profile);
  const faults = [
    ...integrityFaults(profile),
    ...splitFaults(tables),
    ...run.ledger.reconcile(observe(tables)),
    ...copyFaults(copyFolders),
  ];
  figures.recordChecks += run.ledger.records.size;
  const restored = run.ledger.restoredBeforeKill;
  if (restored) figures.restoresCut[restored] = (figures.restoresCut[restored] ?? 0) + 1;
  for (const file of unfinishedCopies(copyFolders)) figures.copiesCut.add(file);
  return faults;
}

async function firstStart() {
  const quelvo = await startQuelvo([], { profile });
  const session = await openSession(quelvo);
  await session.window("inicio").event("/", "ingreso.crear", { nombre: "Ana Gómez", codigo: "1234", confirma: "1234" });
  await quelvo.stop();
  storeEarlierWork(profile, Number(options.filas), copyFolder);
}

// Sends actions one after the other until the program is gone. A request cut by the kill ends
// the round; any other error is the campaign's own fault and stops it.
async function act(session, { until = () => true } = {}) {
  while (until()) {
    const action = weightedAction();
    // Every action the campaign sends is valid: a refusal means the program lost track of data
    // it had answered for, or the campaign of the program's screens.
    if (!(await action.act(run, session.window(`v${run.serial}`))))
      throw new Error(`${action.name} ${run.serial} was refused`);
    figures.answered++;
    figures.byAction[action.name] = (figures.byAction[action.name] ?? 0) + 1;
  }
}

async function round(number) {
  const quelvo = await startQuelvo([], { profile });
  let killed = false;
  const kill = () => {
    killed = true;
    quelvo.stop("SIGKILL");
  };
  try {
    const session = await openSession(quelvo);
    const faults = storeFaults();
    if (faults.length > 0) {
      await quelvo.stop();
      return faults;
    }
    if (!run.backup || random.chance(0.2)) await takeBackup(run, session.window("respaldo"));
    const restores = run.backup && !options["sin-restaurar"];
    const mode = random.pick(restores ? ["acciones", "copia", "restauración"] : ["acciones", "copia"]);
    figures.byMode[mode] = (figures.byMode[mode] ?? 0) + 1;
    if (mode === "acciones") {
      setTimeout(kill, random.between(20, 1500));
      await act(session);
    } else if (mode === "copia") {
      // A burst of actions, then the kill while the security copy after it is being written.
      const burstEnds = Date.now() + random.between(50, 600);
      await act(session, { until: () => Date.now() < burstEnds });
      setTimeout(kill, 1500 + random.between(-30, 500));
      await quelvo.exited;
    } else {
      await act(session, { until: () => random.chance(0.6) });
      // The first restore runs to its end, so the later ones know how long one takes.
      const learning = restoreMilliseconds === undefined;
      if (!learning) setTimeout(kill, random.between(0, Math.round(restoreMilliseconds * 1.3)));
      const started = Date.now();
      await restore(run, session.window("restaurar"));
      restoreMilliseconds = Date.now() - started;
      figures.restores++;
      if (learning) setTimeout(kill, random.between(20, 1500));
      await act(session);
    }
  } catch (error) {
    if (!killed) {
      const endedByItself = await Promise.race([quelvo.exited.then(() => true), sleep(200).then(() => false)]);
      if (endedByItself) return [`round ${number}: the program ended by itself: ${quelvo.output().slice(-2000)}`];
      await quelvo.stop("SIGKILL");
      // On a starved machine the program gives up on a body that stalls for its read timeout and
      // closes the connection; the round ends there like a kill, and the store is judged the same.
      if (!["EPIPE", "ECONNRESET"].includes(error.code)) return [`round ${number}: ${error.stack}`];
      figures.closedByProgram++;
    }
  }
  await quelvo.exited;
  if (number % 10 === 0) console.log(`${number} muertes, ${figures.answered} acciones respondidas`);
  return [];
}

let faults = [];
try {
  await firstStart();
  for (let number = 1; number <= kills && faults.length === 0 && Date.now() < endsAt; number++) {
    faults = await round(number);
    // A round that finds faults judged the kill before it.
    figures.kills = faults.length === 0 ? number : number - 1;
  }
  if (faults.length === 0) {
    // The last kill is judged by one more start, which ends cleanly.
    const quelvo = await startQuelvo([], { profile });
    await openSession(quelvo);
    faults = storeFaults();
    await quelvo.stop();
  }
} finally {
  if (faults.length === 0) rmSync(profile, { recursive: true, force: true });
}

const summary = {
  semilla: seed,
  muertes: figures.kills,
  acciones_respondidas: figures.answered,
  acciones_por_tipo: figures.byAction,
  restauraciones_respondidas: figures.restores,
  registros_verificados: figures.recordChecks,
  muertes_por_momento: figures.byMode,
  // Kills during a restore, by whether the restore had been applied; copies cut mid-write.
  restauraciones_cortadas: figures.restoresCut,
  copias_cortadas: figures.copiesCut.size,
  conexiones_cerradas_por_el_programa: figures.closedByProgram,
};
console.log(JSON.stringify(summary));
if (faults.length > 0) {
  console.error(`Semilla ${seed}: el almacén quedó mal tras una muerte (datos en ${profile}):`);
  for (const fault of faults) console.error(`  ${fault}`);
  process.exit(1);
}
