// Errors as PostgREST answers them: a JSON object with code, message, details and hint, and the
// HTTP status PostgREST gives each SQLSTATE.

export class GatewayError extends Error {
  constructor(status, code, message, details = null, hint = null) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
    this.hint = hint;
  }
  body() {
    return { code: this.code, details: this.details, hint: this.hint, message: this.message };
  }
}

const exactStatus = {
  '23503': 409, '23505': 409, '25006': 405, '42883': 404, '42P01': 404, '42501': 401,
  '42P17': 500, 'P0001': 400,
};
const classStatus = {
  '08': 503, '09': 500, '0L': 403, '0P': 403, '25': 500, '28': 403, '2D': 500, '38': 500,
  '39': 500, '3B': 500, '40': 500, '53': 503, '54': 503, '55': 500, '57': 500, '58': 500,
  'F0': 500, 'HV': 500, 'P0': 500, 'XX': 500,
};

export function statusOfSqlState(code) {
  if (exactStatus[code]) return exactStatus[code];
  return classStatus[code.slice(0, 2)] ?? 400;
}

// A PostgreSQL error, with the status PostgREST would answer.
export function fromDatabase(error) {
  if (!error.code) return new GatewayError(503, 'PGRST000', String(error.message ?? error));
  return new GatewayError(statusOfSqlState(error.code), error.code, error.message,
                          error.detail ?? null, error.hint ?? null);
}

export const unknownColumn = (table, column) =>
  new GatewayError(400, 'PGRST204',
                   `Could not find the '${column}' column of '${table}' in the schema cache`);

export const unknownFunction = (name) =>
  new GatewayError(404, 'PGRST202',
                   `Could not find the function public.${name} without parameters in the schema cache`,
                   'Searched for the function public.' + name +
                     ' without parameters or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.',
                   null);

export const badRequest = (message, details = null) =>
  new GatewayError(400, 'PGRST100', message, details, null);

export const invalidBody = (message) => new GatewayError(400, 'PGRST102', message);

export const invalidKey = () =>
  new GatewayError(401, null, 'Invalid API key', null,
                   'Double check your Supabase `anon` or `service_role` API key.');
