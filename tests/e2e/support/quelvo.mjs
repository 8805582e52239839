// Runs the real program in browser mode for a test file, and gives the tests a browser and plain
// HTTP requests against it.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
export const program = process.env.QUELVO_PROGRAM ?? join(repository, "build/quelvo");

// Starts `quelvo` with `args` on a user profile (a fresh one unless given; a given one is kept for
// the next start). Resolves with the child, its first line of output and its standard output and
// error so far (as getters), without judging them.
export function runProgram(args, { profile: kept } = {}) {
  const profile = kept ?? mkdtempSync(join(tmpdir(), "quelvo-e2e-"));
  const child = spawn(program, args, {
    env: { ...process.env, XDG_CONFIG_HOME: profile, XDG_DATA_HOME: profile },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (chunk) => (stdout += chunk));
  child.stderr.on("data", (chunk) => (stderr += chunk));
  // "close" rather than "exit": by then standard error has been read to the end.
  const exited = new Promise((done) => child.on("close", (code, signal) => done({ code, signal })));
  if (!kept) exited.then(() => rmSync(profile, { recursive: true, force: true }));
  const firstLine = new Promise((done) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", done);
    lines.once("close", () => done(null));
  });
  return { child, firstLine, exited, profile, stdout: () => stdout, stderr: () => stderr };
}

// `quelvo --servir`, ready to be opened: its printed address and the parts of it tests need.
export async function startQuelvo(extraArgs = [], options = {}) {
  const run = runProgram(["--servir", ...extraArgs], options);
  const address = await run.firstLine;
  if (!address) throw new Error(`quelvo --servir printed nothing: ${run.stderr()}`);
  const url = new URL(address);
  return {
    address,
    origin: url.origin,
    port: Number(url.port),
    secret: url.searchParams.get("clave"),
    cookieName: `quelvo_clave_${url.port}`,
    exited: run.exited,
    profile: run.profile,
    // All the program wrote to its standard output and error so far.
    output: () => run.stdout() + run.stderr(),
    async stop(signal = "SIGTERM") {
      run.child.kill(signal);
      return run.exited;
    },
  };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A raw HTTP request: headers are sent as given (Host included; a null Host sends none) and the
// body comes back as bytes, not decompressed, so tests see exactly what the program sends. A body,
// when given, is sent as it is.
export function rawRequest(port, path, { method = "GET", headers = {}, body } = {}) {
  const setHost = headers.Host !== null;
  const sent = Object.fromEntries(Object.entries(headers).filter(([, value]) => value !== null));
  return new Promise((done, fail) => {
    const options = { host: "127.0.0.1", port, path, method, headers: sent, setHost };
    const outgoing = httpRequest(options, (answer) => {
      const chunks = [];
      answer.on("data", (chunk) => chunks.push(chunk));
      answer.on("end", () =>
        done({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks) }),
      );
    });
    outgoing.on("error", fail);
    outgoing.end(body);
  });
}

// The headers of a request that the program accepts: its own Host and the session cookie.
export function admittedHeaders(quelvo, more = {}) {
  return {
    Host: `127.0.0.1:${quelvo.port}`,
    Cookie: `${quelvo.cookieName}=${quelvo.secret}`,
    ...more,
  };
}
