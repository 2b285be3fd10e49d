// The browser build in a real browser, at three phones' screens with touch.
// Screenshots of each screen reached go to build-web/shots/ (looked at, not
// compared). Run by scripts/test-web.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { GamePage, phoneContext, phones, removeProfile, servedAndBrowsing, shots, startChromium } from './browser.mjs';

const web = servedAndBrowsing();

async function openGame(phone, query, landscape = false) {
  const context = await phoneContext(web.chrome.browser, phone, landscape);
  const game = new GamePage(await context.newPage());
  await game.open(web.server.url, query);
  return { context, game };
}

const levelOf = (line) => Number(line.match(/level (\d+)/)[1]);

// The values of `keys` in the save the page read back (its prefs.db and
// write-ahead log copied out of the page and read with Python's sqlite3).
async function savedPrefs(game, keys) {
  const files = await game.page.evaluate(() => FS.readdir('/save').filter((name) => /^prefs\.db(-wal)?$/.test(name))
    .map((name) => [name, Array.from(FS.readFile('/save/' + name))]));
  const folder = mkdtempSync(path.join(tmpdir(), 'kelvorin-save-'));
  try {
    for (const [name, bytes] of files) writeFileSync(path.join(folder, name), Buffer.from(bytes));
    const read = 'import json, sqlite3, sys\n' +
      'rows = sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs").fetchall()\n' +
      'print(json.dumps({k: str(v) for k, v in rows}))';
    const all = JSON.parse(execFileSync('python3', ['-c', read, path.join(folder, 'prefs.db')], { encoding: 'utf8' }));
    return Object.fromEntries(keys.map((key) => [key, all[key] ?? '']));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Each phone in both languages: the screens reached are shot in each.
for (const phone of phones) for (const language of ['english', 'chinese']) {
  describe(`${phone.name} ${language}`, () => {
    it('draws its first frame, and a finger dragging sideways turns the tower until a ring is passed', async () => {
      const { context, game } = await openGame(phone, `lang=${language}`);
      try {
        await game.waitFrames(10);
        await game.shot(`${phone.name}-${language}-start`);
        const shown = await game.pixels([[0.5, 0.02]]);
        assert.equal(shown.width, Math.round(phone.width * phone.scale));
        assert.ok(shown.colours > 50, `a drawn frame has many colours, not ${shown.colours}`);
        const [r, g, b] = shown.at[0];
        assert.ok(r + g + b > 0, 'the sky at the top is drawn, not the page\'s black');

        // The canvas draws at its CSS size times the capped pixel ratio.
        const window = await game.waitLine(/^window: /);
        const capped = Math.min(phone.scale, 2);
        assert.match(window, new RegExp(`^window: ${phone.width}x${phone.height} \\(${Math.round(phone.width * capped)}x${Math.round(phone.height * capped)} pixels\\)`));

        // A new best score is reported on every ring passed from a fresh save.
        // A deadly piece may end the run first: then the page is loaded again
        // and the tower swept the other way, by another step, as the first
        // ring and the tower's turn at the start are the same at every load
        // (one sweep may meet the deadly piece before the gap every time).
        const y = phone.height * 0.55;
        const sweeps = [[0.3, 0.6], [0.6, 0.3], [0.4, 0.5], [0.5, 0.4], [0.3, 0.45], [0.45, 0.3]];
        let passed, tried = [];
        for (let run = 0; run < 2 * sweeps.length && !passed; ++run) {
          if (run > 0) await game.open(web.server.url, `lang=${language}`);
          const from = (await game.log()).length;
          const [x0, x1] = sweeps[run % sweeps.length];
          for (let drags = 0; drags < 60; ++drags) {
            await game.drag(phone.width * x0, y, phone.width * x1, y, 6);
            const lines = (await game.log()).slice(from);
            passed = lines.find((line) => /^LeaderboardsScore:zolpy_ranking_00,\d+,$/.test(line));
            if (passed || lines.some((line) => /^Fail\d+$/.test(line))) {
              tried.push(lines.join(' | '));
              break;
            }
          }
        }
        assert.ok(passed, 'a ring was passed: ' + tried.join(' || '));
        await game.shot(`${phone.name}-${language}-play`);
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });

    it('plays through a death and a revive from the stand-in SDK, and plays on', async () => {
      const { context, game } = await openGame(phone, `lang=${language}&autoplay&autoplay-skill=0.2&seed=11`);
      try {
        await game.waitLine(/ game over, score \d+$/, 120000);
        const revive = (await game.log()).length;
        // The panel, up for half a second before the automatic player presses
        // revive: the last picture asked for before the press (now and then
        // the stand-in's video that follows at once).
        let panel;
        while (!(await game.log()).slice(revive).includes('adsIncentivizedAd:')) panel = await game.page.screenshot({ scale: 'css' });
        assert.ok(panel, 'the game-over panel was shown before revive was pressed');
        mkdirSync(shots, { recursive: true });
        writeFileSync(path.join(shots, `${phone.name}-${language}-game-over.png`), panel);
        await game.waitLine(/ revive$/, 60000, revive);
        await game.waitLine(/ ring passed, score \d+$| game over, score \d+$/, 60000, revive);
        await game.shot(`${phone.name}-${language}-revived`);
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });

    it('completes a level, and a reload starts at the level reached', async () => {
      const { context, game } = await openGame(phone, `lang=${language}&autoplay&levels=1&seed=12`);
      try {
        const level = levelOf(await game.waitLine(/ level-up, level \d+$/, 300000));
        await game.shot(`${phone.name}-${language}-level-complete`);
        // The save reaches IndexedDB within a second of the write.
        await game.page.waitForTimeout(1500);
        await game.open(web.server.url, `lang=${language}&autoplay&seed=13`);
        const start = await game.waitLine(/ game start, level \d+$/);
        assert.equal(levelOf(start), level, `reloaded at "${start}"`);
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });

    it('opens the shop at a tap on its button', async () => {
      const { context, game } = await openGame(phone, `lang=${language}`);
      try {
        await game.waitFrames(10);
        const before = await game.pixels([[0.5, 0.5]]);
        await game.tap(phone.width * 0.838, phone.height * 0.882);
        await game.waitFrames(20);
        await game.shot(`${phone.name}-${language}-shop`);
        const after = await game.pixels([[0.5, 0.5]]);
        assert.notDeepEqual(after.at, before.at, 'the screen changed at the tap');
        assert.deepEqual(game.errors, []);
      } finally {
        await context.close();
      }
    });
  });
}

describe('the page', () => {
  it('keeps a level-up, a new best and a bought ball through a killed browser', async () => {
    const profile = web.chrome.profile + '-kept';
    const first = await startChromium(profile);
    let level, best, ball;
    try {
      const game = new GamePage(await first.browser.contexts()[0].newPage());
      await game.page.setViewportSize({ width: 390, height: 844 });
      await game.open(web.server.url, 'autoplay&autoplay-shop&levels=1&seed=5');
      ball = Number((await game.waitLine(/ ball \d+ unlocked$/, 60000)).match(/ball (\d+)/)[1]);
      level = levelOf(await game.waitLine(/ level-up, level \d+$/, 300000));
      best = Math.max(...(await game.log()).map((l) => Number(l.match(/^LeaderboardsScore:zolpy_ranking_00,(\d+),$/)?.[1] || 0)));
      assert.ok(best > 0, 'a new best was reported');
      // The save reaches IndexedDB within a second of the write.
      await game.page.waitForTimeout(1500);
    } finally {
      await first.kill();
    }
    const again = await startChromium(profile);
    try {
      const game = new GamePage(await again.browser.contexts()[0].newPage());
      await game.page.setViewportSize({ width: 390, height: 844 });
      await game.open(web.server.url, 'autoplay&seed=6');
      const kept = await savedPrefs(game, ['tLevel', 'tScoreBest', 'playeritem']);
      assert.ok(Number(kept.tLevel) >= level, `level ${kept.tLevel} kept, ${level} reached`);
      assert.ok(Number(kept.tScoreBest) >= best, `best ${kept.tScoreBest} kept, ${best} reached`);
      assert.ok(kept.playeritem.split(';').map(Number).includes(ball), `balls ${kept.playeritem} kept, ${ball} bought`);
      const start = await game.waitLine(/ game start, level \d+$/);
      assert.ok(levelOf(start) >= level, `after the kill "${start}", the level reached was ${level}`);
    } finally {
      await again.close();
      await removeProfile(profile);  // kept across the kill only
    }
  });

  it('plays with less motion while the system asks for it', async () => {
    const { context, game } = await openGame(phones[0], 'lang=english');
    try {
      await game.page.emulateMedia({ reducedMotion: 'reduce' });
      await game.waitLine(/^comfort: the system asks for less motion$/);
      await game.page.emulateMedia({ reducedMotion: 'no-preference' });
      await game.waitLine(/^comfort: the system no longer asks for less motion$/);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
    const asked = await phoneContext(web.chrome.browser, phones[0]);
    try {
      const game = new GamePage(await asked.newPage());
      await game.page.emulateMedia({ reducedMotion: 'reduce' });
      await game.open(web.server.url, 'lang=english');
      await game.waitLine(/^comfort: the system asks for less motion$/);
    } finally {
      await asked.close();
    }
  });

  it('pauses while hidden, drawing nothing, and plays on without a jump of the clock', async () => {
    const { context, game } = await openGame(phones[0], 'autoplay&seed=21');
    try {
      await game.waitLine(/ ring passed, score \d+$/);
      const setHidden = (hidden) => game.page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const stamp = (line) => Number(line.match(/^\[(\d+\.\d+)s\]/)[1]);
      const lastStamp = async () => stamp((await game.log()).filter((l) => /^\[\d/.test(l)).pop());

      await setHidden(true);
      const hiddenAt = Date.now(), stampHidden = await lastStamp();
      const frames = await game.frames();
      await game.page.waitForTimeout(3000);
      assert.equal(await game.frames(), frames, 'no frame is drawn while hidden');
      await game.waitLine(/^app: paused/);

      const from = (await game.log()).length;
      await setHidden(false);
      await game.waitFrames(5);
      const next = await game.waitLine(/^\[\d+\.\d+s\] /, 30000, from);
      const wall = (Date.now() - hiddenAt) / 1000;
      // Game time went on by less than the wall time by about the time hidden.
      assert.ok(stamp(next) - stampHidden < wall - 2.5, `${next}: ${stampHidden} s when hidden, ${wall} s of wall time`);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });

  it('builds everything again after the WebGL context is lost and given back, and draws as before', async () => {
    const { context, game } = await openGame(phones[0], 'lang=english');
    try {
      await game.waitFrames(30);
      const before = await game.pixels();
      await game.page.evaluate(() => {
        window.kelvorinLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.kelvorinLoseContext.loseContext();
      });
      await game.waitLine(/^app: paused, the drawing context is lost$/);
      const frames = await game.frames();
      await game.page.waitForTimeout(500);
      assert.equal(await game.frames(), frames, 'nothing is drawn without a context');
      await game.page.evaluate(() => window.kelvorinLoseContext.restoreContext());
      await game.waitLine(/^window: a new GL context .*everything drawn is built again$/);
      await game.waitFrames(30);
      await game.shot(`${phones[0].name}-english-context-restored`);
      const after = await game.pixels();
      // The bouncing ball moves between the two; the rest is as it was, but
      // for the bottom tenth (rows of the 64 x 64 grid from 57), where the
      // stand-in's banner slides in some seconds after the start.
      const above = (i) => Math.floor(i / 64) < 57;
      const compared = before.grid.filter((rgb, i) => above(i)).length;
      const differing = before.grid.filter((rgb, i) => above(i) && rgb.some((c, k) => Math.abs(c - after.grid[i][k]) > 40)).length;
      assert.ok(differing < compared * 0.03, `${differing} of ${compared} points differ`);

      // And it still answers a finger: the shop opens.
      await game.tap(phones[0].width * 0.838, phones[0].height * 0.882);
      await game.waitFrames(20);
      const shop = await game.pixels();
      const changed = shop.grid.filter((rgb, i) => rgb.some((c, k) => Math.abs(c - after.grid[i][k]) > 40)).length;
      assert.ok(changed > shop.grid.length * 0.3, 'the tap opened the shop');
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });

  it('shows the game in a landscape viewport', async () => {
    const { context, game } = await openGame(phones[0], 'lang=english', true);
    try {
      await game.waitFrames(10);
      await game.shot(`${phones[0].name}-landscape-start`);
      const shown = await game.pixels();
      assert.ok(shown.colours > 50);
    } finally {
      await context.close();
    }
  });
});
