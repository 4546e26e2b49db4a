// A small DevTools-protocol client for Debian's Chromium: starts the browser headless, connects to
// its page over the protocol's WebSocket (Node's own WebSocket: run node with
// --experimental-websocket on Node 20) and sends commands, keeping every console message and
// exception the page reports.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Node 22 has a WebSocket of its own (Node 20 with --experimental-websocket); an older Node takes
// the npm package ws, which scripts/web installs for it.
const WebSocketClass = globalThis.WebSocket || (await import('ws')).default;

export class Browser {
  // Starts Chromium; `port` 0 lets the browser choose its DevTools port (read back from the
  // profile's DevToolsActivePort file).
  static async launch({ port = 0, width = 1280, height = 720, extraArgs = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'strikeline-chromium-'));
    const args = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check', '--disable-extensions',
      '--disable-background-networking', '--disable-sync', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
      `--remote-debugging-port=${port}`, '--remote-debugging-address=127.0.0.1', `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, ...extraArgs, 'about:blank'];
    const proc = spawn(process.env.STRIKELINE_CHROMIUM || '/usr/bin/chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    proc.stderr.on('data', (d) => { stderr += d; });
    // The browser names its DevTools endpoint on stderr ("DevTools listening on ws://HOST:PORT/...").
    let devPort = 0;
    for (let i = 0; i < 600 && !devPort; ++i) {
      if (proc.exitCode !== null) throw new Error('chromium exited at start:\n' + stderr.slice(-2000));
      const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(stderr);
      if (m) devPort = parseInt(m[1], 10);
      else await sleep(100);
    }
    const b = new Browser(proc, profile, devPort);
    if (!devPort) {
      await b.close();
      throw new Error('chromium did not open its DevTools port:\n' + stderr.slice(-2000));
    }
    try {
      await b.attach();
    } catch (e) {
      await b.close();
      throw e;
    }
    return b;
  }

  constructor(proc, profile, port) {
    this.proc = proc;
    this.profile = profile;
    this.port = port;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];   // {type, text, at}
    this.errors = [];    // console errors and uncaught exceptions, as text
  }

  async attach() {
    const list = await (await fetch(`http://127.0.0.1:${this.port}/json/list`)).json();
    const page = list.find((t) => t.type === 'page');
    if (!page) throw new Error('no page target in chromium');
    this.ws = new WebSocketClass(page.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = () => reject(new Error('cannot connect to the DevTools WebSocket'));
    });
    this.ws.onmessage = (ev) => this.onMessage(JSON.parse(typeof ev.data === 'string' ? ev.data : ev.data.toString()));
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.send('Log.enable');
  }

  onMessage(m) {
    if (m.id !== undefined) {
      const p = this.pending.get(m.id);
      if (!p) return;
      this.pending.delete(m.id);
      if (m.error) p.reject(new Error(`${p.method}: ${m.error.message}`));
      else p.resolve(m.result);
      return;
    }
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push({ type: m.params.type, text, at: Date.now() });
      if (m.params.type === 'error' || m.params.type === 'assert') this.errors.push(`console.${m.params.type}: ${text}`);
    } else if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      this.errors.push(`exception: ${(d.exception && d.exception.description) || d.text}`);
    } else if (m.method === 'Log.entryAdded') {
      const e = m.params.entry;
      this.console.push({ type: `log.${e.level}`, text: e.text + (e.url ? ` (${e.url})` : ''), at: Date.now() });
      if (e.level === 'error') this.errors.push(`browser: ${e.text}${e.url ? ' (' + e.url + ')' : ''}`);
    }
    for (const l of this.listeners) l(m);
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  // The value of a page expression (awaited when it is a promise).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Navigates and waits for the load event.
  async goto(url) {
    const loaded = new Promise((resolve) => {
      const l = (m) => { if (m.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); resolve(); } };
      this.listeners.push(l);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => {
      const l = (m) => { if (m.method === 'Page.loadEventFired') { this.listeners.splice(this.listeners.indexOf(l), 1); resolve(); } };
      this.listeners.push(l);
    });
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // Polls `expression` until it is truthy; returns its value, or throws after `ms`.
  async waitFor(expression, ms, what) {
    const end = Date.now() + ms;
    let last;
    while (Date.now() < end) {
      try { last = await this.eval(expression); } catch (e) { last = undefined; }
      if (last) return last;
      await sleep(100);
    }
    throw new Error(`timed out after ${ms / 1000} s waiting for ${what || expression}`);
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }

  // Real touch events: each point {x, y, id} in CSS pixels from the page's top left.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async close() {
    try { this.ws.close(); } catch (e) { /* gone */ }
    const exited = () => new Promise((r) => {
      if (this.proc.exitCode !== null || this.proc.signalCode !== null) r(true);
      else { this.proc.once('exit', () => r(true)); setTimeout(() => r(false), 10000); }
    });
    this.proc.kill('SIGTERM');
    if (!(await exited())) { this.proc.kill('SIGKILL'); await exited(); }
    // The browser's helpers may still be writing into the profile for a moment.
    try { rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (e) { /* left in tmp */ }
  }
}

export { sleep };
