-- Quelvo's shared backend: the tables every device reads and writes through PostgREST with the
-- project's publishable key (role anon). Rows are never deleted: removals travel as tombstones in
-- the document `bajas`. Apply it once to an empty project; it can be run again safely.

create or replace function public.sellar_recibido() returns trigger
language plpgsql as $$
begin
  -- The server's own clock, so devices can ask "what arrived since" without trusting theirs. A
  -- write that changes nothing is not news.
  if tg_op = 'UPDATE' and row(new.*) is not distinct from row(old.*) then
    return new;
  end if;
  new.recibido := clock_timestamp();
  return new;
end $$;

-- A version older than the stored one never replaces it: an upsert that reached the server late
-- (its device gave up waiting and another device wrote meanwhile) leaves the newer row in place,
-- and the late device takes that row on its next pull.
create or replace function public.conservar_mas_nuevo() returns trigger
language plpgsql as $$
begin
  if new.updated_at is not null and old.updated_at is not null
     and new.updated_at < old.updated_at then
    return old;
  end if;
  return new;
end $$;

create table if not exists public.clientes (
  id text primary key,
  nombre text not null check (length(btrim(nombre)) > 0),
  telefono text,
  modalidad text,
  domicilio text,
  localidad text,
  referencia text,
  observacion text,
  razon_social text,
  cuit text,
  condicion_iva text,
  plazo_dias integer,
  latitud double precision,
  longitud double precision,
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.entregas (
  id text primary key,
  fecha text,
  cliente_id text,
  descripcion text,
  monto_total numeric(14,2),
  subtotal numeric(14,2),
  descuento numeric(14,2),
  descuento_tipo text,
  preventa_id text,
  estado text,
  resultado text,
  motivo text,
  monto_cobrado numeric(14,2),
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.cobros (
  id text primary key,
  fecha text,
  cliente_id text,
  monto numeric(14,2),
  detalle text,
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.repartos (
  id text primary key,
  origen_tipo text,
  origen_id text,
  cuenta integer,
  monto numeric(14,2),
  updated_at timestamptz,
  recibido timestamptz,
  constraint repartos_origen_cuenta_unico unique (origen_tipo, origen_id, cuenta)
);

create table if not exists public.compras (
  id text primary key,
  fecha text,
  detalle text,
  monto numeric(14,2),
  cuenta integer,
  pagada boolean,
  con_iva boolean,
  miles boolean,
  neto bigint,
  iva bigint,
  proveedor_id text,
  proveedor_nombre text,
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.movimientos (
  id text primary key,
  fecha text,
  cuenta integer,
  tipo text,
  monto numeric(14,2),
  detalle text,
  registrado_por text,
  updated_at timestamptz,
  recibido timestamptz
);

-- Amounts of vouchers travel as whole cents.
create table if not exists public.comprobantes (
  id text primary key,
  tipo text,
  letra text,
  es_nota boolean,
  numero bigint,
  punto_venta integer,
  fecha text,
  cliente_id text,
  entrega_id text,
  razon_social text,
  cuit text,
  condicion text,
  domicilio text,
  localidad text,
  telefono text,
  condicion_venta text,
  factura_id text,
  asociado_tipo text,
  asociado_numero bigint,
  asociado_punto integer,
  lineas jsonb,
  neto bigint,
  iva bigint,
  total bigint,
  ivas jsonb,
  estado text,
  subtotal bigint,
  descuento bigint,
  descuento_tipo text,
  cae text,
  cae_vencimiento text,
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.preventas (
  id text primary key,
  fecha text,
  cliente_id text,
  descripcion text,
  lineas jsonb,
  subtotal numeric(14,2),
  descuento numeric(14,2),
  descuento_tipo text,
  descuento_valor bigint,
  total numeric(14,2),
  observaciones text,
  comprobante text,
  vendedor_id text,
  vendedor_nombre text,
  comision_pct numeric(6,2),
  estado text,
  aceptado_en text,
  aceptado_por text,
  entrega_id text,
  updated_at timestamptz,
  recibido timestamptz
);

create table if not exists public.documentos (
  id text primary key,
  datos jsonb not null default '{}'::jsonb,
  updated_at timestamptz
);

create table if not exists public.config (
  id integer primary key check (id = 1),
  nombre_1 text, nombre_2 text, nombre_3 text, nombre_4 text,
  porcentaje_1 numeric(5,2), porcentaje_2 numeric(5,2),
  porcentaje_3 numeric(5,2), porcentaje_4 numeric(5,2),
  proposito_1 text, proposito_2 text, proposito_3 text, proposito_4 text,
  updated_at timestamptz
);

create or replace function public.validar_config() returns trigger
language plpgsql as $$
begin
  if coalesce(new.porcentaje_1, 0) + coalesce(new.porcentaje_2, 0)
     + coalesce(new.porcentaje_3, 0) + coalesce(new.porcentaje_4, 0) <> 100 then
    raise exception 'porcentajes: los cuatro porcentajes tienen que sumar 100'
      using errcode = '23514';
  end if;
  return new;
end $$;

drop trigger if exists config_porcentajes on public.config;
create trigger config_porcentajes before insert or update on public.config
  for each row execute function public.validar_config();

do $$
declare
  tabla text;
begin
  foreach tabla in array array['clientes', 'entregas', 'cobros', 'repartos', 'compras',
                               'movimientos', 'comprobantes', 'preventas'] loop
    execute format('drop trigger if exists %I on public.%I', tabla || '_recibido', tabla);
    execute format('create trigger %I before insert or update on public.%I '
                   'for each row execute function public.sellar_recibido()',
                   tabla || '_recibido', tabla);
    execute format('create index if not exists %I on public.%I (recibido)',
                   tabla || '_recibido_idx', tabla);
  end loop;
  -- Named so it runs before the reception stamp (triggers fire in the order of their names).
  foreach tabla in array array['clientes', 'entregas', 'cobros', 'repartos', 'compras',
                               'movimientos', 'comprobantes', 'preventas', 'documentos',
                               'config'] loop
    execute format('drop trigger if exists %I on public.%I', tabla || '_antiguo', tabla);
    execute format('create trigger %I before update on public.%I '
                   'for each row execute function public.conservar_mas_nuevo()',
                   tabla || '_antiguo', tabla);
  end loop;
end $$;

create or replace function public.hora_servidor() returns timestamptz
language sql stable as $$ select clock_timestamp() $$;

-- The publishable key's role reads, inserts and updates; it never deletes.
do $$
declare
  tabla text;
begin
  foreach tabla in array array['clientes', 'entregas', 'cobros', 'repartos', 'compras',
                               'movimientos', 'comprobantes', 'preventas', 'documentos',
                               'config'] loop
    execute format('alter table public.%I enable row level security', tabla);
    execute format('revoke all on public.%I from anon', tabla);
    execute format('grant select, insert, update on public.%I to anon', tabla);
    execute format('drop policy if exists %I on public.%I', tabla || '_leer', tabla);
    execute format('drop policy if exists %I on public.%I', tabla || '_agregar', tabla);
    execute format('drop policy if exists %I on public.%I', tabla || '_cambiar', tabla);
    execute format('create policy %I on public.%I for select to anon using (true)',
                   tabla || '_leer', tabla);
    execute format('create policy %I on public.%I for insert to anon with check (true)',
                   tabla || '_agregar', tabla);
    execute format('create policy %I on public.%I for update to anon using (true) with check (true)',
                   tabla || '_cambiar', tabla);
  end loop;
end $$;

grant usage on schema public to anon;
grant execute on function public.hora_servidor() to anon;
