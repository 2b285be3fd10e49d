// Sound in the browser: every clip the game has goes out through Web Audio,
// and none before the player's first gesture (a phone's browser starts no
// sound before one). What goes out is heard through a tap before the
// speakers (listenToSound); what the game played, from its own log
// (--log-sounds). Run by scripts/test-web.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, it } from 'node:test';

import { GamePage, listenToSound, phoneContext, phones, servedAndBrowsing } from './browser.mjs';

// The clips the build makes (tools/CMakeLists.txt), every one of which the desktop plays.
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const clips = readFileSync(path.join(root, 'tools/CMakeLists.txt'), 'utf8').match(/^set\(sounds ([^)]*)\)/m)[1].split(/\s+/);

const web = servedAndBrowsing();

// A page that is only loaded: no playwright evaluate, which would count as a gesture.
async function openListening(query) {
  const context = await phoneContext(web.chrome.browser, phones[0]);
  await listenToSound(context);
  const game = new GamePage(await context.newPage());
  await game.page.goto(`${web.server.url}?${query}`);
  return { context, game };
}

async function waitHeard(game, names, since, timeout) {
  try {
    await game.page.waitForFunction(([n, s]) => window.kelvorinUnheard(n, s).length === 0, [names, since], { timeout, polling: 250 });
  } catch (error) {
    const missing = await game.page.evaluate(([n, s]) => window.kelvorinUnheard(n, s), [names, since]);
    const played = await game.page.evaluate(() => [...new Set(window.kelvorinSounds.map(([, name]) => name))]);
    assert.fail(`not heard: ${missing.join(', ')} (played: ${played.join(', ')}; ${error.message})`);
  }
}

const cannotPlay = (game) => game.log().then((lines) => lines.filter((line) => /cannot play clip/.test(line)));

describe('sound', () => {
  it('starts at the first touch and not before', async () => {
    const { context, game } = await openListening('lang=english&log-sounds');
    try {
      // The start screen's ball bounces: played, and not let out yet.
      await game.peekUntil(`Module.framesShown > 60 && window.kelvorinSounds.some(([, name]) => name === 'bounce')`);
      assert.equal(await game.peek('Module.SDL2.audioContext.state'), 'suspended');
      assert.equal(await game.peek('window.kelvorinHeard.length'), 0, 'nothing went out before a gesture');

      const touched = await game.peek('performance.now()');
      await game.tap(phones[0].width * 0.838, phones[0].height * 0.882);  // the shop's button: its click
      await waitHeard(game, ['button', 'bounce'], touched, 20000);
      assert.equal(await game.peek('Module.SDL2.audioContext.state'), 'running');
      assert.deepEqual(await cannotPlay(game), []);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });

  it('plays every clip through Web Audio', async () => {
    // The game's sound check plays each clip it has in turn, through the
    // same mixer and device as play does.
    const { context, game } = await openListening('log-sounds&sound-check');
    try {
      await game.peekUntil('!!(Module.SDL2 && Module.SDL2.audioContext)');
      // A key is a gesture as well (the game takes no letter).
      const cdp = await game.cdp();
      const since = await game.peek('performance.now()');
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'a', code: 'KeyA', text: 'a' });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'a', code: 'KeyA' });
      await game.peekUntil(`Module.SDL2.audioContext.state === 'running'`, 10000);
      await waitHeard(game, clips, since, 120000);
      assert.deepEqual(await cannotPlay(game), []);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
});
