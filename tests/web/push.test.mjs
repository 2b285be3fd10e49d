// The promotion's check in the browser: the page given a push server's
// address (?push-base=URL) fetches its configuration and picture through the
// browser's fetch; a server of another origin that does not allow the page
// (no CORS header) is refused by the browser, and the log says so once.
// Run by scripts/test-web.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, describe, it } from 'node:test';

import { GamePage, phoneContext, phones, serve, startChromium } from './browser.mjs';

// 3 x 2 RGBA, the push tests' own picture (tests/push/Pictures.h).
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAHElEQVR4nGP4z8DwHwwZ/gPJ//8bGIAsLhG5/wCdoQuyl6JVBgAAAABJRU5ErkJggg==',
  'base64');
const config = 'v1,1,https://apps.kelvorin.org/ios,https://apps.kelvorin.org/android,cn.png,en.png\r\n';

// A push server on another port of this machine (so another origin than the
// page's): under /open it lets every origin read it, under /closed it names
// none; /open/big answers one byte over the cap of a text, /open/gone 404,
// /open/moved redirects to /open as localhost, /open/away to /open as
// [::ffff:127.0.0.1] (this machine, yet no name of it plain http may go to).
function pushServer() {
  const hits = [];
  const server = http.createServer((request, response) => {
    hits.push(request.url);
    const open = request.url.startsWith('/open/');
    const path = request.url.replace(/^\/(open|closed)/, '');
    const headers = { 'Cache-Control': 'no-store' };
    if (open) headers['Access-Control-Allow-Origin'] = '*';
    const port = server.address().port;
    const moved = { '/moved': `http://localhost:${port}/open`, '/away': `http://[::ffff:127.0.0.1]:${port}/open` };
    const hop = Object.keys(moved).find((prefix) => path.startsWith(prefix + '/'));
    if (hop) {
      response.writeHead(302, { ...headers, Location: moved[hop] + path.slice(hop.length) });
      response.end();
    } else if (path === '/big/game/push/push-kelvorin.csv') {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/csv' });
      response.end('v1,0,' + 'a'.repeat(65536 - 4));
    } else if (path === '/game/push/push-kelvorin.csv') {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/csv' });
      response.end(config);
    } else if (path === '/game/push/img/en.png') {
      response.writeHead(200, { ...headers, 'Content-Type': 'image/png' });
      response.end(png);
    } else {
      response.writeHead(404, headers);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      base: `http://127.0.0.1:${server.address().port}`, hits, stop: () => server.close(),
    }));
  });
}

let site, push, chrome;
before(async () => {
  site = await serve();
  push = await pushServer();
  chrome = await startChromium();
});
after(async () => {
  await chrome?.close();
  site?.stop();
  push?.stop();
});

const phone = phones[0];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

describe('push', () => {
  it('fetches the configuration and the picture from a server that allows the page, and shows the panel', async () => {
    const context = await phoneContext(chrome.browser, phone);
    try {
      const game = new GamePage(await context.newPage());
      const query = 'lang=english&push-base=' + encodeURIComponent(push.base + '/open');
      await game.open(site.url, query);
      await game.waitLine(/^load cfg$/, 30000);
      await game.waitLine(/^v1,1,https:\/\/apps\.kelvorin\.org\/ios,https:\/\/apps\.kelvorin\.org\/android,cn\.png,en\.png$/);
      await game.waitLine(/^load image$/);
      assert.ok(push.hits.includes('/open/game/push/img/en.png'), `the picture was asked for: ${push.hits}`);
      await sleep(1500);  // the pause before the panel, and the save written back
      await game.shot('push-panel');
      const first = await game.log();
      assert.equal(first.filter((line) => /DownloadImage error|refused|HTTP \d+/.test(line)).length, 0, first.join('\n'));

      // The same version again: the picture is read from the save folder, not fetched.
      const asked = push.hits.filter((hit) => hit.endsWith('.png')).length;
      await game.open(site.url, query);
      await game.waitLine(/^load imgs end$/, 30000);
      const again = await game.log();
      assert.ok(again.some((line) => /^file:\/\/\/.*\/en\.png$/.test(line)), again.join('\n'));
      assert.equal(push.hits.filter((hit) => hit.endsWith('.png')).length, asked, 'the cached picture was fetched again');
    } finally {
      await context.close();
    }
  });

  it('says once that the browser refused a server of another origin that does not allow the page', async () => {
    const context = await phoneContext(chrome.browser, phone);
    try {
      const game = new GamePage(await context.newPage());
      await game.open(site.url, 'lang=english&push-base=' + encodeURIComponent(push.base + '/closed'));
      const said = await game.waitLine(/the browser refused the request/, 30000);
      assert.match(said, /127\.0\.0\.1 is another origin that does not allow this page \(CORS\)/);
      assert.match(said, /\(http:\/\/127\.0\.0\.1:\d+\/closed\/game\/push\/push-kelvorin\.csv\)$/);
      await game.waitFrames(60);
      const lines = await game.log();
      assert.equal(lines.filter((line) => /refused/.test(line)).length, 1, lines.join('\n'));
      assert.ok(!lines.includes('load cfg'), 'a refused answer was read');
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });

  it('keeps the desktop\'s rules for what comes back', async () => {
    const cases = [
      { base: '/open/big', says: /^the answer is larger than 65536 bytes \(http:\/\/127\.0\.0\.1:\d+\/open\/big\/game\/push\/push-kelvorin\.csv\)$/ },
      { base: '/open/gone', says: /^HTTP 404 \(http:\/\/127\.0\.0\.1:\d+\/open\/gone\/game\/push\/push-kelvorin\.csv\)$/ },
      { base: '/open/moved', says: /^load cfg$/, read: true },
      // The browser writes where it ended in its own way ([::ffff:7f00:1]).
      { base: '/open/away', says: /^refused the redirect to http:\/\/\[::ffff:7f00:1\]:\d+\/open\/game\/push\/push-kelvorin\.csv: plain http is only for this machine; use https \(http:\/\/127\.0\.0\.1:\d+\/open\/away\/game\/push\/push-kelvorin\.csv\)$/ },
      // This machine by another name: no request that started elsewhere reaches it.
      { base: 'https://[::ffff:127.0.0.1]:9', says: /^refused to connect: \[::ffff:127\.0\.0\.1\] is this machine, and the request did not start here/ },
    ];
    const context = await phoneContext(chrome.browser, phone);
    try {
      const game = new GamePage(await context.newPage());
      for (const c of cases) {
        const base = c.base.startsWith('/') ? push.base + c.base : c.base;
        await game.open(site.url, 'lang=english&push-base=' + encodeURIComponent(base));
        await game.waitLine(c.says, 30000);
        await game.waitFrames(30);
        const lines = await game.log();
        if (!c.read) assert.ok(!lines.includes('load cfg'), `${c.base}: a refused answer was read`);
      }
    } finally {
      await context.close();
    }
  });
});
