// The browser build's figures beside the desktop's, in one run: download
// size (each file of the page gzip -9, as a server would send it), page load
// to first frame, and a play frame's cost at the same size and seed (600
// autoplay frames of seed 7 at the game's fixed step, 720x1280, --sdk none):
// the browser's time inside the frame callback and all of chromium's CPU
// (its GPU process rasterizes in software here) against the desktop window's
// frame-loop and process CPU (Mesa's llvmpipe rasterizes in its threads).
// Usage: scripts/web-figures
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { GamePage, serve, site, startChromium } from './browser.mjs';

const root = path.resolve(site, '../..');
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

let total = 0;
const files = readdirSync(site).map((name) => {
  const bytes = readFileSync(path.join(site, name));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  return `${name} ${mb(bytes.length)} -> ${mb(packed)}`;
});
console.log(`download, gzip -9: ${mb(total)} (${files.join(', ')})`);

// CPU seconds of a process tree's members (utime + stime of each /proc entry named).
function chromiumCpuSeconds() {
  const tick = 100;  // USER_HZ
  let sum = 0;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      if (!/\((chromium|chrome)\)/.test(stat)) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch {}
  }
  return sum;
}

const server = await serve();
const chrome = await startChromium();
try {
  const context = await chrome.browser.newContext({ viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1 });
  const game = new GamePage(await context.newPage());
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    await game.open(server.url, 'sdk=none');
    loads.push(await game.page.evaluate(() => Module.firstFrameAt));
  }
  loads.sort((a, b) => a - b);
  console.log(`browser: page load to first frame ${loads[2].toFixed(0)} ms (median of 5; ${loads.map((t) => t.toFixed(0)).join(', ')})`);

  const frames = 600;
  await game.page.goto('about:blank');
  const cpu0 = chromiumCpuSeconds();
  await game.open(server.url, `autoplay&seed=7&sdk=none&bench-frames=${frames}`);
  await game.waitLine(/^game ended with code/, 300000);
  const cpu = chromiumCpuSeconds() - cpu0;
  const step = await game.page.evaluate(() => Module.stepMs / (Module.framesShown - 1));
  const line = (await game.log()).find((l) => l.startsWith('kelvorin:')) || '';
  console.log(`browser: ${frames} frames at ${line.match(/at (\d+x\d+)/)?.[1]}: frame callback ${step.toFixed(3)} ms/frame, ` +
              `chromium CPU ${((cpu * 1000) / frames).toFixed(3)} ms/frame (every process, load included)`);
  await context.close();
} finally {
  await chrome.close();
  server.stop();
}

const native = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1400x24', path.join(root, 'build/app/kelvorin'),
  '--autoplay', '--seed', '7', '--sdk', 'none', '--data-dir', execFileSync('mktemp', ['-d']).toString().trim(),
  '--bench-frames', '600'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
console.log('desktop: ' + native.split('\n').find((l) => l.startsWith('kelvorin:')));
