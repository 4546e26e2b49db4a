// The web build's figures for the README, measured in headless Chromium (scripts/web measure):
//   - one frame of the training yard (frame 90 at 1280x720), saved for the comparison with the desktop
//   - the stress level's simulation per frame (headless runner in the page; 660 frames less 60,
//     so that loading the level is left out; the best of five runs each, as wall time on a shared
//     machine varies)
//   - the window's work per frame on the stress level at 1280x720 (as the desktop prints it)
// Prints one JSON object. Usage: node --experimental-websocket scripts/web-measure.mjs OUTDIR [PAGEDIR]
import { spawn } from 'node:child_process';
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, sleep } from './webcheck/cdp.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const outDir = process.argv[2] || join(root, 'build', 'web-check');
mkdirSync(outDir, { recursive: true });

const server = spawn('python3', [join(root, 'scripts', 'web-serve.py'), '--dir', process.argv[3] || join(root, 'build', 'web'), '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => {
  let text = '';
  server.stdout.on('data', (d) => { text += d; const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text); if (m) resolve(m[1]); });
});

async function run(b, args, waitFor, ms = 300000) {
  await b.goto(url + '?nosw&args=' + encodeURIComponent(args.join(' ')));
  await b.waitFor(waitFor, ms, args.join(' '));
}

const figures = {};
const b = await Browser.launch({});
try {
  await b.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });

  // The same frame as the desktop's `strikeline --level level1 --resolution 1280x720 --frames 90 --screenshot`.
  await run(b, ['--level', 'level1', '--frames', '90', '--screenshot', '/tmp/frame.png', '--prefs', ':memory:'],
    'typeof FS !== "undefined" && FS.analyzePath("/tmp/frame.png").exists && FS.stat("/tmp/frame.png").size > 0', 120000);
  await sleep(500);
  const png = await b.eval('(function(){ const d = FS.readFile("/tmp/frame.png"); let s = ""; for (let i = 0; i < d.length; ++i) s += String.fromCharCode(d[i]); return btoa(s); })()');
  writeFileSync(join(outDir, 'browser-level1-frame90.png'), Buffer.from(png, 'base64'));

  // The stress level's simulation: the runner in the page, timed from the runtime's start to main's return.
  const simulate = async (frames) => {
    await run(b, ['run', '--headless', '--level', 'stress', '--frames', String(frames), '--prefs', ':memory:'],
      'window.strikelineTiming && window.strikelineTiming.mainReturned');
    return b.eval('strikelineTiming.mainReturned - strikelineTiming.runtimeReady');
  };
  const short = [], long = [];
  for (let i = 0; i < 5; ++i) { short.push(await simulate(60)); long.push(await simulate(660)); }
  figures.stressSimMsPerFrame = (Math.min(...long) - Math.min(...short)) / 600;

  // The window at 1280x720 on the stress level: the game's own average of its work per frame.
  const from = b.console.length;
  await run(b, ['--level', 'stress', '--frames', '300', '--screenshot', '/tmp/stress.png', '--prefs', ':memory:'],
    'typeof FS !== "undefined" && FS.analyzePath("/tmp/stress.png").exists', 300000);
  await sleep(500);
  const line = b.console.slice(from).map((c) => c.text).find((t) => /ms of work per frame/.test(t));
  const m = line && /([\d.]+) ms of work per frame/.exec(line);
  figures.windowMsPerFrame = m ? parseFloat(m[1]) : null;
  figures.windowLine = line || null;
  figures.errors = b.errors;
} finally {
  await b.close();
  server.kill('SIGTERM');
}
process.stdout.write(JSON.stringify(figures) + '\n');
