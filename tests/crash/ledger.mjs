// What the campaign expects the store to hold: for every record it created, the states it may be
// in. A record whose action was answered has one state; the record of the action under way when
// the program was killed may be in the state before it or after it, never in between.
import { isDeepStrictEqual } from "node:util";

// The campaign's records carry a marker in a text field, so they can be found among others.
const markedTables = {
  clientes: { field: "nombre", prefix: "K-", state: () => ({}) },
  entregas: {
    field: "descripcion",
    prefix: "E-",
    state: (row) => ({ total: row.monto_total, cobrado: row.monto_cobrado, estado: row.estado }),
  },
  cobros: { field: "detalle", prefix: "C-", state: (row) => ({ monto: row.monto }) },
  compras: { field: "detalle", prefix: "P-", state: (row) => ({ monto: row.monto, pagada: row.pagada }) },
  preventas: { field: "descripcion", prefix: "O-", state: (row) => ({ total: row.total }) },
};

// The campaign's records as stored now: marker → { table, id, state }, and markers stored twice.
export function observe(tables) {
  const found = new Map();
  const twice = [];
  for (const [table, { field, prefix, state }] of Object.entries(markedTables)) {
    for (const row of tables[table]) {
      const marker = row[field];
      if (typeof marker !== "string" || !marker.startsWith(prefix)) continue;
      if (found.has(marker)) twice.push(marker);
      found.set(marker, { table, id: row.id, state: state(row) });
    }
  }
  return { found, twice };
}

export class Ledger {
  records = new Map(); // marker → { table, states: [state or null for absent] }
  restoring = null; // the records a restore under way would bring back
  restoredBeforeKill = null;

  copy() {
    return copyRecords(this.records);
  }

  current(marker) {
    const record = this.records.get(marker);
    return record && record.states.length === 1 ? record.states[0] : undefined;
  }

  // Called just before the request that saves: until its answer both states are possible.
  expect(marker, table, next) {
    const before = this.records.get(marker)?.states ?? [null];
    this.records.set(marker, { table, states: [...before, next] });
  }

  settle(marker, state) {
    const record = this.records.get(marker);
    if (state === null && record.states.length === 1 && record.states[0] === null) this.records.delete(marker);
    else record.states = [state];
  }

  // The markers settled in one state, of one table, for the next actions to choose from.
  settled(table, accept = () => true) {
    return [...this.records]
      .filter(([, record]) => record.table === table && record.states.length === 1 && record.states[0] !== null)
      .filter(([, record]) => accept(record.states[0]))
      .map(([marker]) => marker);
  }

  // Judges what is stored against the expectations, and settles every record in what was found.
  // After a kill during a restore, `restoredBeforeKill` says what was found: "sí", "no", or "igual"
  // when the backup held just what the store held.
  reconcile(observed) {
    // The backup's records are its own: the ledger goes on from a copy of them, or the actions
    // after this restart would be expected of the backup too when it is restored again.
    const candidates = this.restoring ? [this.records, copyRecords(this.restoring)] : [this.records];
    const matching = candidates.map((records) => compare(records, observed).length === 0);
    this.restoredBeforeKill = !this.restoring
      ? null
      : matching[0] && matching[1]
        ? "igual"
        : matching[1]
          ? "sí"
          : "no";
    let faults = [];
    for (const records of candidates) {
      faults = compare(records, observed);
      if (faults.length === 0) {
        this.records = records;
        for (const [marker, record] of records) {
          const seen = observed.found.get(marker);
          record.states = [seen ? seen.state : null];
          if (!seen) records.delete(marker);
        }
        break;
      }
    }
    this.restoring = null;
    return faults;
  }
}

function copyRecords(records) {
  return new Map([...records].map(([marker, record]) => [marker, { ...record, states: [...record.states] }]));
}

function compare(records, { found, twice }) {
  const faults = twice.map((marker) => `${marker} is stored twice`);
  for (const [marker, { states }] of records) {
    const seen = found.get(marker)?.state ?? null;
    if (!states.some((state) => isDeepStrictEqual(state, seen)))
      faults.push(`${marker} is ${JSON.stringify(seen)}, expected one of ${JSON.stringify(states)}`);
  }
  for (const marker of found.keys())
    if (!records.has(marker)) faults.push(`${marker} is stored but no action of the campaign made it`);
  return faults;
}
