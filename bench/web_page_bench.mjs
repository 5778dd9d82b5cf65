// Figures of the web page in headless Chromium, run by hand after
// scripts/build-web.sh and scripts/test.sh (for tests/web/node_modules and
// the native reference pictures):
//   node bench/web_page_bench.mjs
// It prints the page's size, the time from the start of loading to the
// complete form (page time, five loads from disk), the time from the last
// Enter to the prompt, and for each of Chromium's processes the CPU share of
// one core and the wake-ups per second (voluntary plus involuntary context
// switches of all its threads) over 10 s while the form waits and while the
// prompt waits.
import { readFileSync, readdirSync, statSync } from 'node:fs';

import {
  expectPicture, fileUrl, goldenPicture, installTestHooks, launchBrowser, pagePath, typeEntries, waitForPicture,
} from '../tests/web/page_harness.mjs';

const ticksPerSecond = 100;  // USER_HZ on Linux

function processFigures(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const cpuTicks = Number(fields[11]) + Number(fields[12]);  // utime + stime
  let switches = 0;
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    const status = readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
    for (const match of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)$/gm)) switches += Number(match[1]);
  }
  return { cpuTicks, switches };
}

async function chromiumProcesses(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  return processInfo.map((p) => ({ type: p.type, pid: p.id }));
}

// The renderer that runs `page`: the one whose CPU time grows while the
// page is kept busy for a second.
async function pageRenderer(browser, page) {
  const renderers = (await chromiumProcesses(browser)).filter((p) => p.type === 'renderer');
  const before = renderers.map((p) => processFigures(p.pid).cpuTicks);
  await page.evaluate(() => { const end = performance.now() + 1000; while (performance.now() < end); });
  const grown = renderers.map((p, i) => processFigures(p.pid).cpuTicks - before[i]);
  return renderers[grown.indexOf(Math.max(...grown))].pid;
}

async function atRest(browser, pagePid, what, seconds = 10) {
  const processes = (await chromiumProcesses(browser)).map((p) => (p.pid === pagePid ? { ...p, type: "the page's renderer" } : p));
  const before = processes.map((p) => processFigures(p.pid));
  const start = process.hrtime.bigint();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  processes.forEach((p, i) => {
    const after = processFigures(p.pid);
    const cpu = ((after.cpuTicks - before[i].cpuTicks) / ticksPerSecond / elapsed) * 100;
    const wakeups = (after.switches - before[i].switches) / elapsed;
    console.log(`${what}: ${p.type} (pid ${p.pid}): CPU ${cpu.toFixed(2)} % of one core, ${wakeups.toFixed(1)} wake-ups/s`);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const form = goldenPicture('entry_form');
const chart = goldenPicture('worked_example_chart');
console.log(`page: ${pagePath}, ${statSync(pagePath).size} bytes`);

// The page time of each picture drawn: the form is the first, if the canvas
// shows the form after one drawing.
function notingDrawings(context) {
  return context.addInitScript(() => {
    window.drawnAt = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.drawnAt.push(performance.now());
      return put.apply(this, args);
    };
  });
}

const browser = await launchBrowser();
const loads = [];
for (let run = 0; run < 5; ++run) {
  const context = await browser.newContext();
  await notingDrawings(context);
  const page = await context.newPage();
  await page.goto(fileUrl);
  await installTestHooks(page);
  await expectPicture(page, 'form', form);
  await waitForPicture(page, 'form');
  const drawnAt = await page.evaluate(() => window.drawnAt);
  if (drawnAt.length !== 1) throw new Error(`the form took ${drawnAt.length} drawings`);
  loads.push(drawnAt[0]);
  await context.close();
}
console.log(`start of loading to the form on the canvas (page time, ms): median ${median(loads).toFixed(1)}, all ${loads.map((t) => t.toFixed(1)).join(' ')}`);
await browser.close();

// A browser with the one page only, so that no renderer of a closed page
// is counted.
const restBrowser = await launchBrowser();
const restContext = await restBrowser.newContext({ viewport: { width: 1280, height: 960 } });
await notingDrawings(restContext);
const page = await restContext.newPage();
await page.goto(fileUrl);
await installTestHooks(page);
await expectPicture(page, 'form', form);
await expectPicture(page, 'chart', chart);
await waitForPicture(page, 'form');
const pagePid = await pageRenderer(restBrowser, page);
await atRest(restBrowser, pagePid, 'form waiting');
await typeEntries(page, ['1000', '8', '1.50', '300', '250']);
const enter = await page.evaluate(() => window.webTest.lastEnter);
const prompt = await waitForPicture(page, 'chart');
const promptDrawn = (await page.evaluate(() => window.drawnAt)).at(-1);
console.log(`Enter to prompt: drawn after ${((promptDrawn - enter) / 1000).toFixed(3)} s, ` +
  `seen on the canvas after ${((prompt - enter) / 1000).toFixed(3)} s`);
await atRest(restBrowser, pagePid, 'prompt waiting');
await restBrowser.close();
