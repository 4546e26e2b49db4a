// Compares two pictures of the same frame (desktop and browser): how many pixels differ and by how
// much, and a picture of where (differences amplified 4x, over a darkened copy of the first).
// Usage: node scripts/webcheck/compare.mjs A.png B.png DIFF.png
import { readFileSync, writeFileSync } from 'node:fs';
import { decodePng, encodePng } from './png.mjs';

const [a, b, outFile] = process.argv.slice(2);
const A = decodePng(readFileSync(a)), B = decodePng(readFileSync(b));
if (A.width !== B.width || A.height !== B.height) throw new Error(`sizes differ: ${A.width}x${A.height} and ${B.width}x${B.height}`);
const out = Buffer.alloc(A.data.length);
let sum = 0, over8 = 0, over32 = 0, max = 0;
const n = A.width * A.height;
for (let i = 0; i < n; ++i) {
  let d = 0;
  for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(A.data[i * 4 + c] - B.data[i * 4 + c]));
  sum += d; if (d > 8) ++over8; if (d > 32) ++over32; if (d > max) max = d;
  const g = (A.data[i * 4] + A.data[i * 4 + 1] + A.data[i * 4 + 2]) / 12;
  out[i * 4] = Math.min(255, g + d * 4); out[i * 4 + 1] = g; out[i * 4 + 2] = g; out[i * 4 + 3] = 255;
}
if (outFile) writeFileSync(outFile, encodePng(A.width, A.height, out));
console.log(JSON.stringify({ meanMaxChannelDiff: +(sum / n).toFixed(3), pixelsOver8: +(100 * over8 / n).toFixed(2) + '%', pixelsOver32: +(100 * over32 / n).toFixed(2) + '%', max }));
