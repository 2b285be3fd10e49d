// Drives the browser build in Debian's chromium, headless, through
// playwright-core (which downloads no browser of its own): a server for the
// page, one chromium per test file, helpers to wait on the game's log and
// frames, touch, and screenshots into build-web/shots/.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.KELVORIN_WEB_SITE || path.join(root, 'build-web/site');
export const shots = process.env.KELVORIN_WEB_SHOTS || path.join(root, 'build-web/shots');
const chromiumPath = process.env.KELVORIN_CHROMIUM || '/usr/bin/chromium';

// The phones the game is tried on: CSS size and device pixel ratio.
export const phones = [
  { name: '390x844@3', width: 390, height: 844, scale: 3 },
  { name: '412x915@2.625', width: 412, height: 915, scale: 2.625 },
  { name: '360x800@3', width: 360, height: 800, scale: 3 },
];

// Serves the page on a free port of 127.0.0.1; resolves to { url, stop }.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), '--port', '0', '--directory', site], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    server.on('error', reject);
    server.stdout.once('data', (data) => resolve({ url: data.toString().trim(), stop: () => server.kill() }));
  });
}

// A headless chromium of its own profile folder (kept across a kill when the
// caller passes one back in). No sandbox as root; no network of its own.
export async function startChromium(profile) {
  const userData = profile || mkdtempSync(path.join(tmpdir(), 'kelvorin-chromium-'));
  // Its own temporary folder too: chromium leaves its singleton socket's folder
  // (and libpulse its runtime folder) there, for good when it is killed.
  const scratch = mkdtempSync(path.join(tmpdir(), 'kelvorin-chromium-tmp-'));
  const args = [
    '--headless=new', '--remote-debugging-port=0', `--user-data-dir=${userData}`,
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--disable-default-apps', '--mute-audio', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // As a phone's browser: no sound before the first touch.
    '--autoplay-policy=document-user-activation-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A process group of its own: a kill takes every chromium process at once, as a phone kills a browser.
  const child = spawn(chromiumPath, [...args, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: { ...process.env, TMPDIR: scratch } });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text)), 30000);
    child.stderr.on('data', (data) => {
      text += data.toString();
      const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    child.on('error', (error) => reject(new Error(`cannot start ${chromiumPath} (${error.message}); scripts/bootstrap installs chromium`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return {
    browser,
    profile: userData,
    async kill() {
      await new Promise((done) => { child.once('exit', done); process.kill(-child.pid, 'SIGKILL'); });
      await removeProfile(scratch);
    },
    async close() {
      await browser.close().catch(() => {});
      if (child.exitCode === null) await new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); });
      if (!profile) await removeProfile(userData);
      await removeProfile(scratch);
    },
  };
}

// Chromium's network service may still write its state into the profile a
// moment after the browser has gone (a file made while the folder was being
// emptied): the removal is tried again until it stays empty.
export async function removeProfile(folder) {
  for (let attempt = 0; ; ++attempt) {
    try {
      rmSync(folder, { recursive: true, force: true });
      return;
    } catch (error) {
      if (error.code !== 'ENOTEMPTY' || attempt === 50) throw error;
      await new Promise((done) => setTimeout(done, 100));
    }
  }
}

// The site served and one chromium, for the tests of a file: started before
// them, closed after. Read `server` and `chrome` inside the tests.
export function servedAndBrowsing() {
  const held = {};
  before(async () => {
    held.server = await serve();
    held.chrome = await startChromium();
  });
  after(async () => {
    await held.chrome?.close();
    held.server?.stop();
  });
  return held;
}

// A phone's context: its size, pixel ratio and touch.
export function phoneContext(browser, phone, landscape = false) {
  const [width, height] = landscape ? [phone.height, phone.width] : [phone.width, phone.height];
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: phone.scale, isMobile: true, hasTouch: true });
}

export class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  async open(url, query = '') {
    await this.page.goto(url + (query ? '?' + query : ''));
    await this.waitFrames(1, 30000);
  }

  log() { return this.page.evaluate(() => window.kelvorinLog.slice()); }
  frames() { return this.peek('Module.framesShown || 0'); }

  // Resolves to the first log line matching `pattern` (at or after line `from`).
  async waitLine(pattern, timeout = 60000, from = 0) {
    const handle = await this.page.waitForFunction(
      ([source, start]) => window.kelvorinLog.slice(start).find((line) => new RegExp(source).test(line)),
      [pattern.source, from], { timeout, polling: 50 });
    return handle.jsonValue();
  }

  async waitFrames(count, timeout = 20000) {
    const start = await this.frames();
    await this.peekUntil(`(Module.framesShown || 0) >= ${start + count}`, timeout);
  }

  // One finger from (x0, y0) to (x1, y1) in CSS pixels, in `steps` moves a frame apart.
  async drag(x0, y0, x1, y1, steps = 12) {
    const cdp = await this.cdp();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0 }] });
    for (let i = 1; i <= steps; ++i) {
      const x = x0 + ((x1 - x0) * i) / steps, y = y0 + ((y1 - y0) * i) / steps;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
      await this.waitFrames(1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async tap(x, y) { await this.drag(x, y, x, y, 1); }

  // The value of `expression` in the page, read without counting as a
  // gesture: playwright's own evaluate does count, and would let sound start.
  async peek(expression) {
    const cdp = await this.cdp();
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Resolves once `expression` is true in the page, read as peek reads it
  // (one that throws, as while a page loads, counts as not yet).
  async peekUntil(expression, timeout = 30000) {
    const end = Date.now() + timeout;
    let why = '';
    for (;;) {
      try {
        if (await this.peek(expression)) return;
      } catch (error) {
        why = ` (${error.message})`;
      }
      if (Date.now() > end) throw new Error(`not true within ${timeout} ms: ${expression}${why}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }

  async shot(name) {
    mkdirSync(shots, { recursive: true });
    const file = path.join(shots, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }

  // What the page shows now, read back: how many colours, and the RGBA of a
  // few points given as fractions of the width and height.
  async pixels(points = []) {
    const png = (await this.page.screenshot()).toString('base64');
    return this.page.evaluate(async ([data, spots]) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      const { data: rgba } = context.getImageData(0, 0, picture.width, picture.height);
      const colours = new Set();
      for (let i = 0; i < rgba.length; i += 4 * 97) colours.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
      const at = spots.map(([fx, fy]) => {
        const i = 4 * (Math.floor(fy * (picture.height - 1)) * picture.width + Math.floor(fx * (picture.width - 1)));
        return [rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]];
      });
      // A grid of 64 x 64 points, for comparing two pictures.
      const grid = [];
      for (let gy = 0; gy < 64; ++gy)
        for (let gx = 0; gx < 64; ++gx) {
          const i = 4 * (Math.floor(((gy + 0.5) / 64) * picture.height) * picture.width + Math.floor(((gx + 0.5) / 64) * picture.width));
          grid.push([rgba[i], rgba[i + 1], rgba[i + 2]]);
        }
      return { width: picture.width, height: picture.height, colours: colours.size, at, grid };
    }, [png, points]);
  }
}

// Listens to what the page's Web Audio sends out: every node connected to a
// context's speakers goes through one tap first, which passes the sound on and
// keeps each block's loudest sample (window.kelvorinHeard: [time, peak]), and
// each "sound: NAME" line of the game's log is kept with its time
// (window.kelvorinSounds: [time, NAME]), both on the page's clock.
// window.kelvorinUnheard(names, since) lists the clips among `names` played
// after `since` of which nothing was heard within 0.6 s (no block's loudest
// sample above 0.05 of full scale).
export function listenToSound(context) {
  return context.addInitScript(() => {
    window.kelvorinHeard = [];
    window.kelvorinSounds = [];
    window.kelvorinUnheard = (names, since) => names.filter((name) => !window.kelvorinSounds.some(([at, played]) =>
      played === name && at > since && window.kelvorinHeard.some(([heard, peak]) => heard > at && heard <= at + 600 && peak > 0.05)));
    const log = console.log;
    console.log = function (line, ...rest) {
      if (typeof line === 'string' && line.startsWith('sound: ')) window.kelvorinSounds.push([performance.now(), line.slice(7)]);
      return log.call(this, line, ...rest);
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      if (!(target instanceof AudioDestinationNode) || this.kelvorinTap) return connect.call(this, target, ...rest);
      const audio = target.context;
      if (!audio.kelvorinTap) {
        const tap = audio.createScriptProcessor(512, 2, 2);
        tap.kelvorinTap = true;
        tap.onaudioprocess = (event) => {
          let peak = 0;
          for (let c = 0; c < event.inputBuffer.numberOfChannels; ++c) {
            const input = event.inputBuffer.getChannelData(c);
            event.outputBuffer.getChannelData(c).set(input);
            for (let i = 0; i < input.length; ++i) peak = Math.max(peak, Math.abs(input[i]));
          }
          window.kelvorinHeard.push([performance.now(), peak]);
        };
        connect.call(tap, target);
        audio.kelvorinTap = tap;
      }
      return connect.call(this, audio.kelvorinTap, ...rest);
    };
  });
}
