// What a phone pays for the game, measured with the DevTools protocol in a phone emulation
// (390 × 844 at device scale 3): bytes and time to a tappable main menu on a 9 Mbit/s link with
// 60 ms latency, the main thread's idle share, and frames per second while a piece slides at full
// speed and at a 4× slower CPU. The figures are printed and written to figures.json among the
// artifacts; only the byte budget is a check (times depend on the machine).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const h = require('./harness.js');

const { artifacts, PHONE, KNIGHT, T2, openGame, waitForNode, waitForBoard, at, startTwoPlayerGame } = h;
const { MAIN_TWO_PLAYERS } = h.buttons;
h.setUp();

const MB = 1e6;
const figures = {};

function report(name, value, unit) {
  figures[name] = { value, unit };
  console.log(`figure: ${name}: ${value} ${unit}`);
  fs.writeFileSync(path.join(artifacts, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
}

const median = (values) => {
  const s = values.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// When the main menu can be tapped (0 before): its buttons are on screen, every picture of the
// frame is drawn and the page's loading screen is gone.
const tappableSince = () => {
  const d = window.passantDebug;
  if (!window.Module || !window.Module.calledRun || !d.complete()) return 0;
  if (!document.getElementById('loading').classList.contains('gone')) return 0;
  return d.nodes().some((n) => /^Button name="[^"]*" tag=24 /.test(n.line)) ? performance.now() : 0;
};

test('first visit at 9 Mbit/s and 60 ms: bytes and time to a tappable main menu', async () => {
  let cdp;
  const transferred = [];
  const { context, page } = await openGame(PHONE, null, {
    beforeGoto: async (p, c) => {
      cdp = await c.newCDPSession(p);
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
      });
      cdp.on('Network.loadingFinished', (e) => transferred.push(e.encodedDataLength));
    },
  });
  let at = 0;
  const end = Date.now() + 60000;
  while (!at) {
    at = await page.evaluate(tappableSince).catch(() => 0);
    if (Date.now() > end) throw new Error('the main menu never became tappable');
    if (!at) await page.waitForTimeout(25);
  }
  const bytes = transferred.reduce((a, b) => a + b, 0);
  report('bytes to a tappable menu', +(bytes / MB).toFixed(2), 'MB');
  report('time to a tappable menu at 9 Mbit/s, 60 ms', +(at / 1000).toFixed(2), 's');
  assert.ok(bytes <= 4 * MB, `at most 4 MB before the menu can be tapped: ${bytes}`);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

test('idle main menu: the main thread\'s share over 10 s', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await h.settled(page);
  await page.waitForTimeout(1500);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const t0 = Date.now(), busy0 = await taskSeconds(cdp);
  const drawn0 = await page.evaluate(() => window.Module.passantFramesPainted());
  await page.waitForTimeout(10000);
  const busy1 = await taskSeconds(cdp), t1 = Date.now();
  const drawn1 = await page.evaluate(() => window.Module.passantFramesPainted());
  report('idle main-thread share on the menu over 10 s', +(100 * (busy1 - busy0) / ((t1 - t0) / 1000)).toFixed(2), '%');
  report('frames run while idle for 10 s', drawn1 - drawn0, 'frames');
  await context.close();
});

// Knight moves, each a 0.5 s slide, that never repeat a position (a third time would end the
// game): out and forward at full speed, aside and home at the slower CPU.
const N = KNIGHT, n = KNIGHT + T2;
const KNIGHTS_OUT = [
  [[0, 1], [2, 2], N], [[7, 1], [5, 2], n], [[0, 6], [2, 5], N], [[7, 6], [5, 5], n],
  [[2, 2], [4, 1], N], [[5, 2], [3, 1], n], [[2, 5], [4, 6], N], [[5, 5], [3, 6], n],
];
const KNIGHTS_HOME = [
  [[4, 1], [2, 0], N], [[3, 1], [5, 0], n], [[4, 6], [2, 7], N], [[3, 6], [5, 7], n],
  [[2, 0], [0, 1], N], [[5, 0], [7, 1], n], [[2, 7], [0, 6], N], [[5, 7], [7, 6], n],
];

// Frames drawn per second while each move slides.
async function slideRate(page, moves) {
  const rates = [];
  for (const [from, to, piece] of moves) {
    const a = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), from);
    await h.tapDesign(page, a.x, a.y);
    await page.waitForTimeout(200);
    const b = await page.evaluate(([r, c]) => window.passantDebug.square(r, c), to);
    const start = await page.evaluate(() => performance.now());
    await h.tapDesign(page, b.x, b.y);
    await waitForBoard(page, (b) => b[at(...to)] === piece && b[at(...from)] === 0);
    await page.waitForTimeout(1300);
    const times = await page.evaluate(() => window.Module.passantDrawTimes());
    // The slide starts with the first frame drawn after the tap on its square.
    const tapped = times.filter((t) => t > start);
    if (tapped.length < 2) continue;
    const first = tapped[0];
    const during = tapped.filter((t) => t >= first && t <= first + 450);
    rates.push((during.length - 1) / ((during[during.length - 1] - first) / 1000));
  }
  return median(rates);
}

test('a sliding piece: frames per second at full speed and at a 4× slower CPU', async () => {
  const { context, page } = await openGame(PHONE);
  await waitForNode(page, MAIN_TWO_PLAYERS, 60000);
  await startTwoPlayerGame(page);
  await h.settled(page);
  const cdp = await context.newCDPSession(page);
  report('sliding piece at full speed', +(await slideRate(page, KNIGHTS_OUT)).toFixed(1), 'frames/s');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  report('sliding piece at a 4× slower CPU', +(await slideRate(page, KNIGHTS_HOME)).toFixed(1), 'frames/s');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  // The frames drawn in parts add up to the frame drawn whole (within a step of rounding).
  await page.waitForTimeout(1500);
  const pixels = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const parts = await pixels();
  const drawn = await page.evaluate(() => window.Module.passantDrawTimes().length);
  await page.evaluate(() => window.Module.passantRedrawAll());
  await page.waitForFunction((n) => window.Module.passantDrawTimes().length > n, drawn);
  const whole = await pixels();
  let differ = 0, most = 0;
  for (let i = 0; i < whole.length; ++i) {
    const d = Math.abs(whole[i] - parts[i]);
    if (d) ++differ;
    most = Math.max(most, d);
  }
  assert.ok(most <= 2 && differ < whole.length / 10000, `drawn in parts: ${differ} values differ, by up to ${most}`);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});
