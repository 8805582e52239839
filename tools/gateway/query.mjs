// The PostgREST request forms Quelvo uses, read from the URL into a plain description and turned
// into parameterised SQL. Identifiers are always quoted; values always travel as parameters.
import pg from 'pg';
import { badRequest } from './errors.mjs';

const ident = (name) => pg.escapeIdentifier(name);
const reserved = new Set(['select', 'order', 'offset', 'limit', 'columns', 'on_conflict']);

// "a,b" or '"a","b"' into names.
export function nameList(text) {
  return splitTopLevel(text).map((part) => unquote(part.trim())).filter((part) => part !== '');
}

function unquote(text) {
  if (text.length >= 2 && text.startsWith('"') && text.endsWith('"'))
    return text.slice(1, -1).replace(/\\(.)/g, '$1');
  return text;
}

function splitTopLevel(text) {
  const parts = [];
  let current = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted && c === '\\' && i + 1 < text.length) {
      current += c + text[++i];
      continue;
    }
    if (c === '"') quoted = !quoted;
    if (c === ',' && !quoted) {
      parts.push(current);
      current = '';
    } else {
      current += c;
    }
  }
  parts.push(current);
  return parts;
}

const operators = { eq: '=', neq: '<>', gt: '>', gte: '>=', lt: '<', lte: '<=' };

function filterOf(column, text) {
  const dot = text.indexOf('.');
  if (dot < 0) throw badRequest(`"failed to parse filter (${text})" (line 1, column 1)`);
  let op = text.slice(0, dot);
  const operand = text.slice(dot + 1);
  let negate = false;
  if (op === 'not') {
    const next = operand.indexOf('.');
    negate = true;
    return { ...filterOf(column, operand), negate, op: operand.slice(0, next) };
  }
  if (operators[op]) return { column, op, value: operand, negate };
  if (op === 'in') {
    if (!operand.startsWith('(') || !operand.endsWith(')'))
      throw badRequest(`"failed to parse filter (in.${operand})" (line 1, column 4)`);
    return { column, op, values: nameList(operand.slice(1, -1)), negate };
  }
  if (op === 'is' && ['null', 'true', 'false'].includes(operand)) return { column, op, value: operand, negate };
  throw badRequest(`"failed to parse filter (${text})" (line 1, column 1)`);
}

export function readQuery(searchParams) {
  const query = { select: ['*'], order: [], filters: [], offset: 0, limit: null, columns: null };
  for (const [key, value] of searchParams) {
    if (key === 'select') query.select = nameList(value);
    else if (key === 'order') query.order = nameList(value).map(readOrder);
    else if (key === 'offset') query.offset = wholeNumber(value, key);
    else if (key === 'limit') query.limit = wholeNumber(value, key);
    else if (key === 'columns') query.columns = nameList(value);
    else if (!reserved.has(key)) query.filters.push(filterOf(key, value));
  }
  return query;
}

function wholeNumber(text, key) {
  if (!/^\d+$/.test(text)) throw badRequest(`"failed to parse ${key} parameter (${text})"`);
  return Number(text);
}

function readOrder(text) {
  const [column, ...modifiers] = text.split('.');
  return { column, descending: modifiers.includes('desc') };
}

// WHERE text and its parameters, numbered from `first`.
export function whereOf(filters, params) {
  if (filters.length === 0) return '';
  const parts = filters.map((filter) => {
    let sql;
    if (filter.op === 'in') {
      params.push(filter.values);
      sql = `${ident(filter.column)}::text = any($${params.length}::text[])`;
    } else if (filter.op === 'is') {
      sql = `${ident(filter.column)} is ${filter.value}`;
    } else {
      params.push(filter.value);
      sql = `${ident(filter.column)} ${operators[filter.op]} $${params.length}`;
    }
    return filter.negate ? `not (${sql})` : sql;
  });
  return ' where ' + parts.join(' and ');
}

export function selectSql(table, query, params) {
  const columns = query.select.includes('*') ? '*' : query.select.map(ident).join(', ');
  let sql = `select ${columns} from public.${ident(table)}` + whereOf(query.filters, params);
  if (query.order.length)
    sql += ' order by ' + query.order.map((o) => ident(o.column) + (o.descending ? ' desc' : ' asc')).join(', ');
  if (query.limit !== null) sql += ` limit ${query.limit}`;
  if (query.offset) sql += ` offset ${query.offset}`;
  return `select coalesce(json_agg(t), '[]'::json) as filas from (${sql}) t`;
}

export function countSql(table, query, params) {
  return `select count(*)::bigint as total from public.${ident(table)}` + whereOf(query.filters, params);
}

export function upsertSql(table, columns, merge, params) {
  const list = columns.map(ident).join(', ');
  let sql = `insert into public.${ident(table)} (${list}) select ${list} ` +
            `from json_populate_recordset(null::public.${ident(table)}, $${params.length}::json)`;
  if (merge) {
    const updates = columns.filter((c) => c !== 'id').map((c) => `${ident(c)} = excluded.${ident(c)}`);
    sql += updates.length ? ` on conflict (id) do update set ${updates.join(', ')}` : ' on conflict (id) do nothing';
  }
  return sql;
}

export function updateSql(table, columns, query, params) {
  const list = columns.map(ident).join(', ');
  const sql = `update public.${ident(table)} set (${list}) = (select ${list} from ` +
              `json_populate_record(null::public.${ident(table)}, $1::json))`;
  return sql + whereOf(query.filters, params);
}

export function deleteSql(table, query, params) {
  return `delete from public.${ident(table)}` + whereOf(query.filters, params);
}
