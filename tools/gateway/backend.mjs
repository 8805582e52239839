// A private backend for tests: a PostgreSQL 15 cluster in a temporary folder on a free loopback
// port (run as the unprivileged user `postgres` when we are root), the schema of server/ installed
// in a template database, and the HTTPS gateway in front of it with a certificate of a test CA.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import pg from 'pg';
import { Gateway } from './gateway.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pgBin = ['/usr/lib/postgresql/15/bin', '/usr/lib/postgresql/16/bin'].find((d) => fs.existsSync(d));

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const asRoot = process.getuid?.() === 0;
function runAsOwner(program, args) {
  const command = asRoot ? ['runuser', ['-u', 'postgres', '--', program, ...args]] : [program, args];
  const result = spawnSync(command[0], command[1], { encoding: 'utf8' });
  if (result.status !== 0)
    throw new Error(`${program} falló: ${result.stderr || result.stdout}`);
}

function makeCertificates(folder) {
  const run = (...args) => execFileSync('openssl', args, { cwd: folder, stdio: 'pipe' });
  run('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=Quelvo pruebas CA',
      '-keyout', 'ca.key', '-out', 'ca.pem', '-addext', 'basicConstraints=critical,CA:TRUE',
      '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
  run('req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=127.0.0.1', '-keyout', 'server.key',
      '-out', 'server.csr');
  fs.writeFileSync(path.join(folder, 'ext.cnf'),
                   'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n');
  run('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
      '-days', '2', '-out', 'server.pem', '-extfile', 'ext.cnf');
}

export const templates = { full: 'plantilla', bare: 'plantilla_sin_recibido' };

export async function startBackend() {
  if (!pgBin) throw new Error('Falta PostgreSQL (paquete postgresql).');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quelvo-backend-'));
  fs.chmodSync(folder, 0o755);
  const data = path.join(folder, 'datos');
  fs.mkdirSync(data, { mode: 0o700 });
  if (asRoot) execFileSync('chown', ['postgres:postgres', data]);
  makeCertificates(folder);

  const port = await freePort();
  runAsOwner(path.join(pgBin, 'initdb'), ['-D', data, '-U', 'quelvo', '--auth=trust', '-E', 'UTF8', '--no-sync']);
  runAsOwner(path.join(pgBin, 'pg_ctl'), ['-D', data, '-w', '-l', path.join(data, 'registro.log'), '-o',
             `-h 127.0.0.1 -p ${port} -k ${data} -c fsync=off -c full_page_writes=off`, 'start']);
  const stopCluster = () => runAsOwner(path.join(pgBin, 'pg_ctl'), ['-D', data, '-m', 'fast', '-w', 'stop']);

  try {
    const connection = { host: '127.0.0.1', port, user: 'quelvo' };
    const schema = fs.readFileSync(path.join(root, 'server/schema.sql'), 'utf8');
    const admin = new pg.Client({ ...connection, database: 'postgres' });
    await admin.connect();
    await admin.query('create role anon nologin');
    await admin.query(`grant anon to quelvo`);
    for (const name of Object.values(templates)) await admin.query(`create database ${name}`);
    await admin.end();
    for (const [kind, name] of Object.entries(templates)) {
      const client = new pg.Client({ ...connection, database: name });
      await client.connect();
      await client.query(schema);
      if (kind === 'bare') {
        // An older server: no reception stamps and no server clock.
        for (const table of ['clientes', 'entregas', 'cobros', 'repartos', 'compras', 'movimientos', 'comprobantes', 'preventas'])
          await client.query(`alter table ${table} drop column recibido cascade`);
        await client.query('drop function sellar_recibido() cascade');
        await client.query('drop function hora_servidor()');
      }
      await client.end();
    }
    const key = 'sb_publishable_' + crypto.randomBytes(24).toString('base64url').slice(0, 31);
    const gateway = new Gateway({
      connection, key,
      cert: fs.readFileSync(path.join(folder, 'server.pem')),
      certKey: fs.readFileSync(path.join(folder, 'server.key')),
    });
    const gatewayPort = await gateway.listen(0);
    let created = 0;
    return {
      origin: `https://127.0.0.1:${gatewayPort}`,
      key,
      caFile: path.join(folder, 'ca.pem'),
      gateway,
      // A fresh server of its own, copied from a template: its address.
      async newBase(kind = 'full') {
        const name = `base_${process.pid}_${++created}`;
        const admin = new pg.Client({ ...connection, database: 'postgres' });
        await admin.connect();
        await admin.query(`create database ${name} template ${templates[kind]}`);
        await admin.end();
        return `https://127.0.0.1:${gatewayPort}/${name}`;
      },
      async stop() {
        await gateway.close();
        stopCluster();
        fs.rmSync(folder, { recursive: true, force: true });
      },
    };
  } catch (error) {
    stopCluster();
    fs.rmSync(folder, { recursive: true, force: true });
    throw error;
  }
}
