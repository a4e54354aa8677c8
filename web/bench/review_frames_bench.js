// review_frames_bench.js: the phone page's frames while the engine reviews a game of 60 moves
// (390 × 844 at device scale 3, headless Chromium, DevTools protocol). The game is resumed from
// the store, its review opened and "Analyse" tapped; a DevTools trace records every frame's
// callback (FireAnimationFrame) from the tap to the end of the review. Per round and CPU rate:
// the seconds the review took, frames a second, and the callbacks' median, 95th percentile and
// largest time, and how many took longer than a 60 Hz frame (16.7 ms). Medians over the rounds.
//   node web/bench/review_frames_bench.js [SITE]   (ROUNDS=3, CPUS=1,4)
'use strict';

const path = require('path');
const h = require('../e2e/harness.js');
const { startServer } = require('../serve.js');
const { benchmarkGame, storeOf, openReview, reviewMessage, ANALYSE } = require('../e2e/review_game.js');

const ROUNDS = Number(process.env.ROUNDS || 3);
const CPUS = (process.env.CPUS || '1,4').split(',').map(Number);
const BUDGET_MS = 1000 / 60;

const median = (values) => {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (v.length === 0) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const percentile = (values, p) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(p * v.length))] : NaN;
};

async function traced(cdp, run) {
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReportEvents' });
  const result = await run();
  await cdp.send('Tracing.end');
  await complete;
  return { events, result };
}

async function round(store, cpu) {
  const script = `if (!localStorage.getItem('passant-store')) localStorage.setItem('passant-store', ${JSON.stringify(store)});`;
  const { context, page } = await h.openGame(h.PHONE, script);
  try {
    await h.waitForNode(page, h.buttons.MAIN_TWO_PLAYERS, 60000);
    await h.settled(page);
    await openReview(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    const { events, result: seconds } = await traced(cdp, async () => {
      const started = Date.now();
      await h.tapNode(page, ANALYSE);
      for (;;) {
        await page.waitForTimeout(250);
        const text = await reviewMessage(page);
        if (!/^Analysing/.test(text || '')) return (Date.now() - started) / 1000;
        if (Date.now() - started > 900000) throw new Error(`still ${text}`);
      }
    });
    const frames = events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X').map((e) => e.dur / 1000);
    return {
      seconds,
      rate: frames.length / seconds,
      median: median(frames),
      p95: percentile(frames, 0.95),
      max: Math.max(...frames),
      over: frames.filter((d) => d > BUDGET_MS).length,
      frames: frames.length,
    };
  } finally {
    await context.close();
  }
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build-web', 'site'));
  const server = await startServer(site, 0);
  h.env.address = `http://127.0.0.1:${server.address().port}/`;
  h.env.browser = await h.chromium.launch({ executablePath: h.chromiumPath(), args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
  const store = JSON.stringify(storeOf(benchmarkGame()));
  try {
    console.log(`review_frames_bench ${site}: ${ROUNDS} rounds, medians (callback times in ms)`);
    console.log('cpu  review(s)  frames/s  median   p95    max   over 16.7 ms (of frames)');
    for (const cpu of CPUS) {
      const rounds = [];
      for (let i = 0; i < ROUNDS; ++i) {
        const r = await round(store, cpu);
        console.log(`  round ${i + 1} at ${cpu}x: ${r.seconds.toFixed(1)} s, ${r.frames} frames, ` +
                    `median ${r.median.toFixed(2)} ms, p95 ${r.p95.toFixed(2)}, max ${r.max.toFixed(2)}, over ${r.over}`);
        rounds.push(r);
      }
      const m = (k) => median(rounds.map((r) => r[k]));
      console.log(`${String(cpu).padEnd(4)} ${m('seconds').toFixed(1).padStart(9)} ${m('rate').toFixed(1).padStart(9)} ` +
                  `${m('median').toFixed(2).padStart(7)} ${m('p95').toFixed(2).padStart(6)} ` +
                  `${Math.max(...rounds.map((r) => r.max)).toFixed(2).padStart(6)}   ${m('over')} (of ${m('frames')})`);
    }
  } finally {
    await h.env.browser.close();
    server.close();
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
