// The official PostgREST client from npm against the test gateway: the same calls read and write
// the rows PostgreSQL holds and see PostgREST's errors. Run under tools/gateway/run_with_backend.mjs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PostgrestClient } from '@supabase/postgrest-js';

const origin = process.env.QUELVO_PRUEBA_ORIGEN;
const key = process.env.QUELVO_PRUEBA_CLAVE;

async function newServer(kind = 'plantilla') {
  const nombre = `fidelidad_${process.pid}_${Math.floor(Math.random() * 1e9)}`;
  const answer = await fetch(`${origin}/_control/bases`, {
    method: 'POST',
    headers: { apikey: key, Authorization: `Bearer ${key}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ nombre, plantilla: kind }),
  });
  assert.equal(answer.status, 201);
  return new PostgrestClient(`${origin}/${nombre}/rest/v1`, {
    headers: { apikey: key, Authorization: `Bearer ${key}` },
  });
}

const stamp = '2026-12-14T12:00:00.000Z';

test('rows written with upsert read back with filters, order, ranges and an exact count', async () => {
  const db = await newServer();
  const rows = Array.from({ length: 5 }, (_, i) => ({ id: `c${i}`, nombre: `Cliente ${i}`, updated_at: stamp }));
  rows[4].telefono = '351';
  let answer = await db.from('clientes').upsert(rows, { onConflict: 'id' });
  assert.equal(answer.error, null);
  assert.equal(answer.status, 201);

  answer = await db.from('clientes').select('id,nombre', { count: 'exact' }).order('id').range(1, 2);
  assert.equal(answer.error, null);
  assert.equal(answer.count, 5);
  assert.deepEqual(answer.data.map((r) => r.id), ['c1', 'c2']);

  answer = await db.from('clientes').select('id,telefono').in('id', ['c4', 'c0']).order('id');
  assert.deepEqual(answer.data, [{ id: 'c0', telefono: null }, { id: 'c4', telefono: '351' }]);

  answer = await db.from('clientes').upsert({ id: 'c0', nombre: 'Cambiado', updated_at: stamp });
  assert.equal(answer.error, null);
  answer = await db.from('clientes').update({ telefono: '11' }).eq('id', 'c1');
  assert.equal(answer.error, null);
  answer = await db.from('clientes').select('id,nombre,telefono,recibido').eq('id', 'c0').maybeSingle();
  assert.equal(answer.data.nombre, 'Cambiado');
  assert.match(answer.data.recibido, /^\d{4}-\d\d-\d\dT/);
  answer = await db.from('clientes').select('telefono').eq('id', 'c1').single();
  assert.equal(answer.data.telefono, '11');

  answer = await db.from('clientes').select('id').gt('recibido', '2000-01-01T00:00:00Z');
  assert.equal(answer.data.length, 5);
  answer = await db.from('entregas').upsert({ id: 'e1', monto_total: '1234.50', updated_at: stamp });
  assert.equal(answer.error, null);
  answer = await db.from('entregas').select('monto_total').eq('id', 'e1').single();
  assert.equal(answer.data.monto_total, 1234.5);

  answer = await db.rpc('hora_servidor');
  assert.equal(answer.error, null);
  assert.ok(Math.abs(Date.parse(answer.data) - Date.now()) < 60000);
});

test('errors come back as PostgREST gives them', async () => {
  const db = await newServer();
  const cases = [
    ['unknown column in select', db.from('clientes').select('no_existe'), 400, '42703'],
    ['unknown column in an upsert', db.from('clientes').upsert([{ id: 'x', nombre: 'A', no_existe: 1 }]), 400, 'PGRST204'],
    ['a check of the schema', db.from('clientes').upsert({ id: 'x', nombre: '  ' }), 400, '23514'],
    ['percentages that do not add up', db.from('config').upsert({ id: 1, porcentaje_1: 50, porcentaje_2: 10, porcentaje_3: 10, porcentaje_4: 10 }), 400, '23514'],
    ['money that is not a number', db.from('cobros').upsert({ id: 'k', monto: 'mucho' }), 400, '22P02'],
    ['a missing function', db.rpc('no_existe'), 404, 'PGRST202'],
    ['deleting with the publishable key', db.from('clientes').delete().eq('id', 'x'), 401, '42501'],
  ];
  for (const [name, request, status, code] of cases) {
    const answer = await request;
    assert.equal(answer.status, status, name);
    assert.equal(answer.error?.code, code, name);
    assert.equal(typeof answer.error.message, 'string', name);
    assert.ok('details' in answer.error && 'hint' in answer.error, name);
  }
  const first = await db.from('repartos').upsert({ id: 'r1', origen_tipo: 'cobro', origen_id: 'k', cuenta: 1, monto: '1.00' });
  assert.equal(first.error, null);
  const second = await db.from('repartos').upsert({ id: 'r2', origen_tipo: 'cobro', origen_id: 'k', cuenta: 1, monto: '2.00' });
  assert.equal(second.status, 409);
  assert.equal(second.error.code, '23505');
  assert.match((await db.from('config').upsert({ id: 1, porcentaje_1: 90 })).error.message, /porcentajes/);
});

test('a wrong key is refused before anything is read', async () => {
  const db = new PostgrestClient(`${origin}/plantilla/rest/v1`, { headers: { apikey: 'otra', Authorization: 'Bearer otra' } });
  const answer = await db.from('clientes').select('id');
  assert.equal(answer.status, 401);
  assert.match(answer.error.message, /Invalid API key/);
});

test('a server without receptions nor clock says so with the codes the program expects', async () => {
  const db = await newServer('plantilla_sin_recibido');
  assert.equal((await db.from('clientes').select('recibido').limit(1)).error.code, '42703');
  assert.equal((await db.rpc('hora_servidor')).error.code, 'PGRST202');
});
