// A PostgREST-compatible HTTPS gateway over a real PostgreSQL server, for tests. Every request
// runs inside its own transaction as the role `anon`, so the schema's grants and row policies are
// what answers. Paths are /<base>/rest/v1/<table> and /<base>/rest/v1/rpc/<function>: each base
// is a database of the cluster, so tests can each have a server of their own. Faults can be
// queued per base through /_control/fallas.
import https from 'node:https';
import pg from 'pg';
import { GatewayError, fromDatabase, invalidBody, invalidKey, unknownColumn, unknownFunction } from './errors.mjs';
import { countSql, deleteSql, readQuery, selectSql, updateSql, upsertSql } from './query.mjs';

const kRecordTables = ['clientes', 'entregas', 'cobros', 'repartos', 'compras', 'movimientos', 'comprobantes', 'preventas'];

// numeric and bigint stay exact text inside json_agg; count(*) is read as a number.
pg.types.setTypeParser(20, (text) => Number(text));

export class Gateway {
  // connection: { host, port, user }; key: the publishable key every request must carry.
  constructor({ connection, key, cert, certKey }) {
    this.connection = connection;
    this.key = key;
    this.pools = new Map();
    this.columnCache = new Map();
    this.faults = new Map();
    this.counts = new Map();
    this.server = https.createServer({ cert, key: certKey, keepAlive: true },
                                     (req, res) => this.serve(req, res));
    this.server.keepAliveTimeout = 60000;
  }

  listen(port = 0) {
    return new Promise((resolve) => {
      this.server.listen(port, '127.0.0.1', () => resolve(this.server.address().port));
    });
  }

  async close() {
    this.server.closeAllConnections?.();
    await new Promise((resolve) => this.server.close(resolve));
    await Promise.all([...this.pools.values()].map((pool) => pool.end()));
  }

  pool(base) {
    if (!this.pools.has(base))
      this.pools.set(base, new pg.Pool({ ...this.connection, database: base, max: 4 }));
    return this.pools.get(base);
  }

  async serve(req, res) {
    let body = '';
    req.setEncoding('utf8');
    for await (const chunk of req) body += chunk;
    const url = new URL(req.url, 'https://127.0.0.1');
    try {
      if (!this.authorised(req)) throw invalidKey();
      const parts = url.pathname.split('/').filter(Boolean).map(decodeURIComponent);
      if (parts[0] === '_control') return await this.control(parts[1], url, body, res);
      const [base, rest, version, ...target] = parts;
      if (!/^[a-z0-9_]+$/.test(base ?? '') || rest !== 'rest' || version !== 'v1' || target.length === 0)
        throw new GatewayError(404, 'PGRST125', 'Invalid path specified in request URL');
      this.counts.set(base, (this.counts.get(base) ?? 0) + 1);
      const fault = this.takeFault(base, req.method, target.join('/'));
      if (fault?.tipo === 'demora') await new Promise((r) => setTimeout(r, fault.ms ?? 30000));
      if (fault?.tipo === '503' || fault?.tipo === '520') {
        return send(res, Number(fault.tipo), { code: null, message: 'Service Unavailable', details: null, hint: null });
      }
      const answer = await this.answer(base, req, url, target, body);
      if (fault?.tipo === 'cortar') return req.socket.destroy();
      send(res, answer.status, answer.body, answer.headers);
    } catch (error) {
      const failure = error instanceof GatewayError ? error : fromDatabase(error);
      if (!res.writableEnded && !res.destroyed) send(res, failure.status, failure.body());
    }
  }

  authorised(req) {
    return req.headers.apikey === this.key && req.headers.authorization === `Bearer ${this.key}`;
  }

  takeFault(base, method, target) {
    const queue = this.faults.get(base) ?? [];
    const fault = queue.find((f) => f.veces > 0 && (!f.metodo || f.metodo === method) &&
                                    (!f.ruta || target.startsWith(f.ruta)));
    if (fault) fault.veces--;
    return fault;
  }

  async control(what, url, body, res) {
    const request = body ? JSON.parse(body) : {};
    if (what === 'bases') {
      const admin = new pg.Client({ ...this.connection, database: 'postgres' });
      await admin.connect();
      try {
        if (!/^[a-z0-9_]+$/.test(request.nombre) || !/^[a-z0-9_]+$/.test(request.plantilla))
          throw new GatewayError(400, 'PGRST100', 'nombre inválido');
        await admin.query(`create database ${request.nombre} template ${request.plantilla}`);
      } finally {
        await admin.end();
      }
      return send(res, 201, {});
    }
    if (what === 'fallas') {
      this.faults.set(request.base, (request.fallas ?? []).map((f) => ({ veces: 1, ...f })));
      return send(res, 200, {});
    }
    if (what === 'antiguedad') {
      // Moves every reception stamp of a base back by `minutos`, as if its rows had arrived that
      // long ago; the stamping trigger is held off for it.
      const minutes = Number(request.minutos);
      if (!/^[a-z0-9_]+$/.test(request.base) || !Number.isFinite(minutes))
        throw new GatewayError(400, 'PGRST100', 'base o minutos inválidos');
      const client = new pg.Client({ ...this.connection, database: request.base });
      await client.connect();
      try {
        await client.query('set session_replication_role = replica');
        for (const table of kRecordTables)
          await client.query(`update public.${table} set recibido = recibido - make_interval(mins => $1)`, [minutes]);
      } finally {
        await client.end();
      }
      return send(res, 200, {});
    }
    if (what === 'pedidos') return send(res, 200, { pedidos: this.counts.get(url.searchParams.get('base')) ?? 0 });
    throw new GatewayError(404, 'PGRST125', 'Invalid path specified in request URL');
  }

  async answer(base, req, url, target, body) {
    const client = await this.pool(base).connect();
    try {
      await client.query('begin');
      await client.query('set local role anon');
      const answer = target[0] === 'rpc'
        ? await this.rpc(client, target[1], req.method)
        : await this.table(client, base, target[0], req, url, body);
      await client.query('commit');
      return answer;
    } catch (error) {
      await client.query('rollback').catch(() => {});
      throw error;
    } finally {
      client.release();
    }
  }

  async rpc(client, name, method) {
    if (method !== 'POST' && method !== 'GET')
      throw new GatewayError(405, 'PGRST101', 'Only GET or POST requests are allowed for RPC');
    const found = await client.query(
      `select 1 from pg_proc p join pg_namespace n on n.oid = p.pronamespace
        where n.nspname = 'public' and p.proname = $1 and p.pronargs = 0`, [name]);
    if (found.rowCount === 0) throw unknownFunction(name);
    const result = await client.query(`select to_json(public.${pg.escapeIdentifier(name)}()) as r`);
    return { status: 200, body: result.rows[0].r };
  }

  async columnsOf(client, base, table) {
    const cacheKey = base + '.' + table;
    if (!this.columnCache.has(cacheKey)) {
      const result = await client.query(
        `select column_name from information_schema.columns
          where table_schema = 'public' and table_name = $1 order by ordinal_position`, [table]);
      if (result.rowCount === 0)
        throw new GatewayError(404, '42P01', `relation "public.${table}" does not exist`);
      this.columnCache.set(cacheKey, result.rows.map((r) => r.column_name));
    }
    return this.columnCache.get(cacheKey);
  }

  async table(client, base, table, req, url, body) {
    const query = readQuery(url.searchParams);
    const prefer = String(req.headers.prefer ?? '');
    if (req.method === 'GET') {
      const answer = await this.read(client, table, query, prefer);
      return /vnd\.pgrst\.object/.test(String(req.headers.accept ?? '')) ? singleObject(answer) : answer;
    }
    if (req.method === 'DELETE') {
      const params = [];
      await client.query(deleteSql(table, query, params), params);
      return { status: 204 };
    }
    let payload;
    try {
      payload = JSON.parse(body || 'null');
    } catch (error) {
      throw invalidBody(`Empty or invalid json`);
    }
    const known = await this.columnsOf(client, base, table);
    if (req.method === 'POST') return this.upsert(client, table, query, prefer, payload, known);
    if (req.method === 'PATCH') return this.update(client, table, query, payload, known);
    throw new GatewayError(405, 'PGRST117', `Unsupported HTTP method: ${req.method}`);
  }

  async read(client, table, query, prefer) {
    const params = [];
    const result = await client.query(selectSql(table, query, params), params);
    const rows = result.rows[0].filas;
    let total = '*';
    if (/count=exact/.test(prefer)) {
      const countParams = [];
      total = (await client.query(countSql(table, query, countParams), countParams)).rows[0].total;
    }
    const range = rows.length ? `${query.offset}-${query.offset + rows.length - 1}/${total}` : `*/${total}`;
    const partial = total !== '*' && rows.length < total;
    return { status: partial ? 206 : 200, body: rows, headers: { 'Content-Range': range } };
  }

  async upsert(client, table, query, prefer, payload, known) {
    const rows = Array.isArray(payload) ? payload : [payload];
    if (rows.some((row) => row === null || typeof row !== 'object' || Array.isArray(row)))
      throw invalidBody('All object keys must match');
    let columns = query.columns;
    if (!columns) {
      columns = Object.keys(rows[0] ?? {});
      const same = (row) => Object.keys(row).length === columns.length && columns.every((c) => c in row);
      if (!rows.every(same)) throw invalidBody('All object keys must match');
    }
    for (const column of columns) if (!known.includes(column)) throw unknownColumn(table, column);
    if (rows.length === 0) return { status: 201 };
    const params = [JSON.stringify(rows)];
    await client.query(upsertSql(table, columns, /resolution=merge-duplicates/.test(prefer), params), params);
    return { status: 201 };
  }

  async update(client, table, query, payload, known) {
    if (payload === null || typeof payload !== 'object' || Array.isArray(payload))
      throw invalidBody('Empty or invalid json');
    const columns = Object.keys(payload);
    for (const column of columns) if (!known.includes(column)) throw unknownColumn(table, column);
    if (columns.length === 0) return { status: 204 };
    const params = [JSON.stringify(payload)];
    await client.query(updateSql(table, columns, query, params), params);
    return { status: 204 };
  }
}

// Accept: application/vnd.pgrst.object+json asks for exactly one row, answered as an object.
function singleObject(answer) {
  if (answer.body.length !== 1)
    throw new GatewayError(406, 'PGRST116', 'JSON object requested, multiple (or no) rows returned',
                           `The result contains ${answer.body.length} rows`);
  return { status: 200, body: answer.body[0], headers: answer.headers };
}

function send(res, status, body, headers = {}) {
  const text = body === undefined ? '' : JSON.stringify(body);
  res.writeHead(status, {
    ...headers,
    ...(text ? { 'Content-Type': 'application/json; charset=utf-8' } : {}),
    'Content-Length': Buffer.byteLength(text),
  });
  res.end(text);
}
