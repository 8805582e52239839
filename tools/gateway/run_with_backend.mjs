// Runs a command with a private backend: QUELVO_PRUEBA_ORIGEN (the gateway's https origin; a
// server is <origin>/plantilla or a copy made through /_control/bases), QUELVO_PRUEBA_CLAVE (the
// publishable key) and CURL_CA_BUNDLE with NODE_EXTRA_CA_CERTS (the test CA) are set for it. Everything stops at the end.
import { spawn } from 'node:child_process';
import { startBackend } from './backend.mjs';

const separator = process.argv.indexOf('--');
const command = process.argv.slice(separator >= 0 ? separator + 1 : 2);
if (command.length === 0) {
  console.error('uso: node tools/gateway/run_with_backend.mjs -- programa [argumentos]');
  process.exit(2);
}
const backend = await startBackend();
let code = 1;
try {
  const child = spawn(command[0], command.slice(1), {
    stdio: 'inherit',
    env: { ...process.env, QUELVO_PRUEBA_ORIGEN: backend.origin, QUELVO_PRUEBA_CLAVE: backend.key,
           CURL_CA_BUNDLE: backend.caFile, NODE_EXTRA_CA_CERTS: backend.caFile },
  });
  const stop = () => child.kill('SIGTERM');
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  code = await new Promise((resolve) => child.on('exit', (c, signal) => resolve(c ?? (signal ? 1 : 0))));
} finally {
  await backend.stop();
}
process.exit(code);
