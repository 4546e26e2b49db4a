// The browser check of the web build (scripts/web check): serves build/web/ on 127.0.0.1, plays
// the page in Debian's headless Chromium over the DevTools protocol and fails on any console error,
// a blank canvas or a lost store. Steps:
//   1. the main menu appears (and how long after the page started loading)
//   2. real touch events press PLAY and open the training yard from the level menu
//   3. the stick moves the player while a second finger looks around (multi-touch)
//   4. the training yard's demo plays in the browser to a win, into the persistent store
//   5. after a page reload the main menu shows the coins the win paid (the store survived)
//   6. installed (manifest, service worker), the page plays with the network off
//   7. with no IndexedDB (as in a private window) the game plays on a store in memory and says so
// Usage: node --experimental-websocket scripts/web-check.mjs [--measure] [--keep DIR]
//   --measure also times the stress level's simulation and the window at 1280x720 (README figures)
// Exit status 0 only when every step passed.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync, statSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, sleep } from './webcheck/cdp.mjs';
import { decodePng, pictureSpread } from './webcheck/png.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const page = join(root, 'build', 'web');
const out = join(root, 'build', 'web-check');
const measure = process.argv.includes('--measure');
mkdirSync(out, { recursive: true });

function log(text) { process.stdout.write(`web-check: ${text}\n`); }

// The page's server, on a port the system chooses.
async function startServer() {
  const proc = spawn('python3', [join(root, 'scripts', 'web-serve.py'), '--dir', page, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let text = '';
  for (let i = 0; i < 100; ++i) {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
    if (m) return { proc, url: `http://127.0.0.1:${m[1]}/` };
    if (proc.exitCode !== null) throw new Error('the page server did not start');
    await new Promise((r) => { proc.stdout.once('data', (d) => { text += d; r(); }); setTimeout(r, 100); });
  }
  throw new Error('the page server did not say where it listens');
}

// Helpers put into the page: the game's watch values and where its UI elements are, in CSS pixels.
const helpers = `
window.__sl = {
  call(name, arg) {
    const p = Module.ccall(name, 'number', ['string'], [arg]);
    const s = Module.UTF8ToString(p); Module._free(p); return JSON.parse(s);
  },
  watch(path) { return __sl.call('strikeline_watch', path); },
  // The centre of a UI element in CSS pixels from the page's top left, or null.
  centre(path) {
    const r = __sl.call('strikeline_screen_rect', path);
    if (!r) return null;
    const c = document.getElementById('canvas'), sx = c.clientWidth / r.screen[0], sy = c.clientHeight / r.screen[1];
    return { x: (r.rect[0] + r.rect[2] / 2) * sx, y: (r.screen[1] - r.rect[1] - r.rect[3] / 2) * sy, w: r.rect[2] * sx, h: r.rect[3] * sy };
  },
};
true`;

async function ready(b) {
  await b.waitFor('typeof Module !== "undefined" && Module.calledRun === true && typeof Module.ccall === "function"', 60000, 'the game to start');
  await b.eval(helpers);
}

async function level(b) { return b.eval('__sl.watch("#level")'); }

async function waitLevel(b, name, ms = 30000) {
  await b.waitFor(`(function(){ try { return __sl.watch("#level") === ${JSON.stringify(name)}; } catch (e) { return false; } })()`, ms, `level ${name}`);
}

// Each new finger gets a new identifier, as browsers give them.
let fingers = 0;
async function tap(b, point) {
  const id = ++fingers;
  await b.touch('touchStart', [{ x: point.x, y: point.y, id }]);
  await sleep(120);
  await b.touch('touchEnd', []);
  await sleep(120);
}

async function tapElement(b, path) {
  const c = await b.waitFor(`__sl.centre(${JSON.stringify(path)})`, 15000, `the element ${path}`);
  await tap(b, c);
  return c;
}

// A house advert (an interstitial over the menu) may come between a tap and what it does; its
// close button shows after a few seconds. Closes it by touch, or returns when there is none.
async function dismissAd(b, appearsWithin = 300) {
  const seen = Date.now() + appearsWithin;
  while (Date.now() < seen && (await b.eval('__sl.watch("/AdInterstitial.activeInHierarchy")')) !== true) await sleep(100);
  const end = Date.now() + 30000;
  while (Date.now() < end) {
    if ((await b.eval('__sl.watch("/AdInterstitial.activeInHierarchy")')) !== true) return;
    if ((await b.eval('__sl.watch("/AdInterstitial/Close.activeInHierarchy")')) === true) {
      await tapElement(b, '/AdInterstitial/Close');
      await sleep(300);
    } else {
      await sleep(200);
    }
  }
  throw new Error('the advert did not close');
}

async function screenshotCheck(b, file) {
  const png = await b.screenshot();
  writeFileSync(join(out, file), png);
  const spread = pictureSpread(decodePng(png));
  if (spread.colours < 40 || spread.deviation < 6) throw new Error(`the canvas looks blank (${spread.colours} colours, deviation ${spread.deviation.toFixed(1)}); see build/web-check/${file}`);
  return spread;
}

// The console lines the game printed (the runner's JSON lines among them) since `from`.
function gameLines(b, from) { return b.console.slice(from).map((c) => c.text); }

async function phone(b) {
  await b.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await b.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

const results = [];
async function step(name, fn) {
  const t0 = Date.now();
  try {
    const note = await fn();
    results.push({ name, ok: true });
    log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
    return true;
  } catch (e) {
    results.push({ name, ok: false });
    const file = `failed-${results.length}.png`;
    try { writeFileSync(join(out, file), await b.screenshot()); } catch (err) { /* no page to show */ }
    log(`FAIL ${name}: ${e.message} (the page then: build/web-check/${file})`);
    return false;
  }
}

const server = await startServer();
let b = null;
const figures = {};
try {
  b = await Browser.launch({ port: parseInt(process.env.STRIKELINE_DEVTOOLS_PORT || '0', 10) });
  await phone(b);

  const menuOk = await step('the main menu appears', async () => {
    const from = Date.now();
    await b.goto(server.url);
    await ready(b);
    await waitLevel(b, 'MainMenu', 30000);
    const ms = await b.eval('performance.now()');
    figures.menuMs = ms;
    // The tap that starts play (full screen and landscape where allowed) is a real touch too.
    await b.waitFor('getComputedStyle(document.getElementById("start")).display !== "none"', 5000, 'the start overlay');
    await tap(b, { x: 640, y: 200 });
    await b.waitFor('getComputedStyle(document.getElementById("start")).display === "none"', 5000, 'the start overlay to go');
    await sleep(500);
    const s = await screenshotCheck(b, 'menu.png');
    return `${(ms / 1000).toFixed(2)} s from page load (${((Date.now() - from) / 1000).toFixed(1)} s here), ${s.colours} colours`;
  });

  if (menuOk) {
    await step('touches press PLAY and open the training yard', async () => {
      await tapElement(b, '/Canvas/Play');
      await waitLevel(b, 'LevelSelection', 20000);
      // The level menu opens with a house advert over it.
      await dismissAd(b, 5000);
      await tapElement(b, '/Canvas/Levels/level1');
      const chosen = await b.eval('__sl.watch("/Canvas:LevelManager.Levelname")');
      if (chosen !== 'level1') throw new Error(`the tap on the training yard's card chose ${JSON.stringify(chosen)}`);
      await tapElement(b, '/Canvas/Start');
      await dismissAd(b);
      await waitLevel(b, 'level1', 60000);
      await b.waitFor('__sl.watch("/Player.position") !== null', 20000, 'the player');
      await sleep(1500);
      await screenshotCheck(b, 'level1.png');
    });

    await step('the stick moves the player while another finger looks', async () => {
      const stick = await b.waitFor('__sl.centre("/HUD/PlayerUI/Joystick")', 10000, 'the stick');
      const look = await b.waitFor('__sl.centre("/HUD/PlayerUI/LookField")', 10000, 'the look field');
      const p0 = await b.eval('__sl.watch("/Player.position")');
      const yaw0 = await b.eval('__sl.watch("/Player.euler")');
      const lx = look.x, ly = look.y;
      // Finger 1 on the stick, pushed forward; finger 2 drags over the look area at the same time.
      const f1 = ++fingers, f2 = ++fingers;
      await b.touch('touchStart', [{ x: stick.x, y: stick.y, id: f1 }]);
      await b.touch('touchStart', [{ x: stick.x, y: stick.y, id: f1 }, { x: lx, y: ly, id: f2 }]);
      for (let i = 1; i <= 10; ++i) {
        await b.touch('touchMove', [{ x: stick.x, y: stick.y - stick.h * 0.05 * i, id: f1 }, { x: lx + 8 * i, y: ly, id: f2 }]);
        await sleep(50);
      }
      await sleep(1500);
      const p1 = await b.eval('__sl.watch("/Player.position")');
      const yaw1 = await b.eval('__sl.watch("/Player.euler")');
      await b.touch('touchEnd', []);
      await sleep(200);
      await screenshotCheck(b, 'moved.png');
      const d = Math.hypot(p1[0] - p0[0], p1[2] - p0[2]);
      if (!(d > 0.5)) throw new Error(`the player moved ${d.toFixed(2)} m (from ${JSON.stringify(p0)} to ${JSON.stringify(p1)})`);
      const turn = Math.abs(((yaw1[1] - yaw0[1] + 540) % 360) - 180);
      if (!(turn > 1)) throw new Error(`the look finger did not turn the player (${turn.toFixed(1)} degrees)`);
      return `moved ${d.toFixed(2)} m and turned ${turn.toFixed(0)} degrees`;
    });
  }

  await step('the training yard demo plays to a win in the browser', async () => {
    const from = b.console.length;
    const args = ['run', '--headless', '--level', 'level1', '--seconds', '75', '--every', '60',
      '--script', '/data/demos/level1.json', '--watch', '/HUD/WinPanel.active', '--watch', '/Goal:CheckWin.Gcoin',
      '--prefs', '/persist/data/strikeline/prefs.db'];
    await b.goto(server.url + '?args=' + encodeURIComponent(args.join(' ')));
    await b.waitFor('window.strikelineTiming && window.strikelineTiming.mainReturned', 240000, 'the demo to finish');
    // The win's store writes go through to IndexedDB once the run hands back to the browser.
    await b.waitFor('Module.strikelineStore.kept && !Module.strikelineStore.pending && !Module.strikelineStore.busy && Module.strikelineStore.syncs > 0', 10000, 'the store to be written');
    const lines = gameLines(b, from).filter((t) => t.startsWith('{'));
    const frames = lines.map((t) => { try { return JSON.parse(t); } catch (e) { return null; } }).filter(Boolean);
    const end = frames.find((f) => f.end !== undefined);
    if (!end) throw new Error('the run printed no end line');
    const won = frames.some((f) => f.watch && f.watch['/HUD/WinPanel.active'] === true);
    if (!won) throw new Error('the win panel never opened');
    const coins = frames.filter((f) => f.watch && typeof f.watch['/Goal:CheckWin.Gcoin'] === 'number').map((f) => f.watch['/Goal:CheckWin.Gcoin']).pop();
    figures.coins = coins;
    if (!(coins > 0)) throw new Error('the win paid no coins');
    return `won, ${coins} coins paid`;
  });

  await step('the store survives a page reload', async () => {
    await b.goto(server.url);
    await ready(b);
    await waitLevel(b, 'MainMenu', 30000);
    await sleep(300);
    const text = await b.eval('__sl.watch("/Canvas/Coins/Gcoin:Text.text")');
    if (String(text) !== String(figures.coins)) throw new Error(`the main menu shows ${JSON.stringify(text)} coins, the win paid ${figures.coins}`);
    const kept = await b.eval('Module.strikelineStore.kept');
    if (!kept) throw new Error('the page says the store is not kept');
    return `the menu shows ${text} coins`;
  });

  await step('installed, the page plays offline (manifest and service worker)', async () => {
    const manifest = await b.eval('fetch("manifest.webmanifest").then((r) => r.json())');
    if (!manifest.icons || !manifest.icons.length || manifest.display !== 'fullscreen') throw new Error('the manifest lacks icons or full screen');
    await b.waitFor('navigator.serviceWorker && navigator.serviceWorker.ready.then((r) => !!r.active)', 60000, 'the service worker');
    // Every file of the page in its cache before the network goes.
    await b.waitFor('caches.open("strikeline-v1").then((c) => c.keys()).then((k) => k.length >= 6)', 60000, 'the offline cache');
    await b.send('Network.enable');
    await b.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    try {
      await b.goto(server.url);
      await ready(b);
      await waitLevel(b, 'MainMenu', 30000);
      await sleep(300);
      await screenshotCheck(b, 'offline.png');
    } finally {
      await b.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    }
    return 'main menu with the network off';
  });

  await step('without IndexedDB the store falls back to memory with a message', async () => {
    const s = await b.send('Page.addScriptToEvaluateOnNewDocument', { source: 'try { delete window.indexedDB; Object.defineProperty(window, "indexedDB", { value: undefined }); } catch (e) {}' });
    try {
      await b.goto(server.url);
      await ready(b);
      await waitLevel(b, 'MainMenu', 30000);
      const shown = await b.eval('getComputedStyle(document.getElementById("note")).display !== "none" && document.getElementById("note").textContent');
      if (!shown) throw new Error('no message on the page');
      if (await b.eval('Module.strikelineStore.kept')) throw new Error('the page thinks the store is kept');
      const text = await b.eval('__sl.watch("/Canvas/Coins/Gcoin:Text.text")');
      if (String(text) !== '0') throw new Error(`a fresh store in memory should show 0 coins, shows ${text}`);
      return 'message shown, game on a store in memory';
    } finally {
      await b.send('Page.removeScriptToEvaluateOnNewDocument', { identifier: s.identifier });
    }
  });

  if (b.errors.length) {
    results.push({ name: 'no console errors', ok: false });
    log(`FAIL no console errors: ${b.errors.length} error(s):`);
    for (const e of b.errors.slice(0, 20)) log(`  ${e}`);
  } else {
    results.push({ name: 'no console errors', ok: true });
    log('ok   no console errors');
  }
  writeFileSync(join(out, 'console.log'), b.console.map((c) => `${c.type}: ${c.text}`).join('\n') + '\n');

  // Sizes as served (gzip, as scripts/web-serve.py serves them).
  const sizes = {};
  for (const f of ['strikeline.wasm', 'strikeline.data', 'strikeline.js', 'index.html']) {
    const raw = readFileSync(join(page, f));
    sizes[f] = { raw: raw.length, gzip: gzipSync(raw, { level: 6 }).length };
  }
  figures.sizes = sizes;
  const total = Object.values(sizes).reduce((a, s) => a + s.gzip, 0);
  log(`sizes: ${Object.entries(sizes).map(([f, s]) => `${f} ${(s.raw / 1048576).toFixed(2)} MiB (${(s.gzip / 1048576).toFixed(2)} gzip)`).join(', ')}; download ${(total / 1048576).toFixed(2)} MiB gzip`);
  if (figures.menuMs) log(`main menu ${(figures.menuMs / 1000).toFixed(2)} s after the page started loading`);
} finally {
  if (b) await b.close();
  server.proc.kill('SIGTERM');
}
writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
const failed = results.filter((r) => !r.ok).length;
process.stdout.write(`web-check: ${results.length - failed} passed, ${failed} failed\n`);
process.exit(failed ? 1 : 0);
