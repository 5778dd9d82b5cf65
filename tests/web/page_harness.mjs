// What the page's tests and its benchmark share: the browser, a static
// server on 127.0.0.1, the native reference pictures, and comparing the
// page's canvas with them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createReadStream, mkdirSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');

// Paths scripts/test-web.sh passes; the defaults are the usual build trees.
export const pagePath = resolve(process.env.AUTOKOSTEN_PAGE ?? join(root, 'build-web/autokosten.html'));
const referenceTool = resolve(process.env.AUTOKOSTEN_REFERENCE ?? join(root, 'build-test/tests/reference_picture'));
const testData = join(root, 'tests/data');
export const outputDir = resolve(process.env.AUTOKOSTEN_WEB_OUTPUT ?? join(root, 'build-test/web_output'));

// How many times longer than on an idle machine things may take here and
// now, reckoned as the end-to-end tests reckon it (tests/e2e/time_factor.sh):
// the machine's slowness measured once, its load as each question comes.
const timeFactorScript = join(root, 'tests/e2e/time_factor.sh');
const inTimeFactorScript = (command, env) =>
  execFileSync('bash', ['-c', `. "$1"; ${command}`, 'bash', timeFactorScript], { env }).toString().trim();
let workSlowness;
export function inTimeFactor(command) {
  workSlowness ??= inTimeFactorScript('echo "$work_slowness"', process.env);
  return inTimeFactorScript(command, { ...process.env, AUTOKOSTEN_WORK_SLOWNESS: workSlowness });
}

// The chart's animation, from the last Enter to the prompt: 4.6-5.0 s on an
// idle machine. On a busy one its last frames may come late, never early,
// so the upper bound stretches as the window tests' does.
export function expectAnimationTime(seconds, what) {
  const latest = 4.6 + 0.4 * Number(inTimeFactor('time_factor_now'));
  assert.ok(seconds >= 4.6 && seconds <= latest, `${what} took ${seconds.toFixed(3)} s, not 4.6-${latest.toFixed(2)} s`);
}

export function launchBrowser() {
  // The system's Chromium: playwright's own browser download is not used.
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });
}

// Serves the page's directory as any static web server would.
export async function startServer() {
  const dir = dirname(pagePath);
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    const file = join(dir, name);
    if (!file.startsWith(dir + '/') || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': name.endsWith('.html') ? 'text/html; charset=utf-8' : 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/${basename(pagePath)}`, close: () => server.close() };
}

export const fileUrl = pathToFileURL(pagePath).href;

// 640 x 350 RGB pixels of a golden image, or of the native program's screen
// after `keys` were typed (each character one key, "\r" Enter).
export function goldenPicture(name) {
  return execFileSync(referenceTool, ['png', join(testData, name + '.png')], { maxBuffer: 1 << 22 });
}
export function nativePicture(keys) {
  return execFileSync(referenceTool, ['keys', keys], { maxBuffer: 1 << 22 });
}

// Opens the page, ready for the tests.
export async function openPage(browser, url, viewport = { width: 1280, height: 960 }) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.errors = errors;
  // Where the focus was as the page's load ended: a screen reader takes the
  // load for the page's first focus when nothing has it yet.
  await page.addInitScript(() => addEventListener('load', () => { window.focusAtLoad = document.activeElement.id; }));
  await page.goto(url);
  await installTestHooks(page);
  return page;
}

// Gives the page the means to compare its canvas with pictures, and notes
// the page time of each Enter (again after each load).
export async function installTestHooks(page) {
  await page.evaluate(() => {
    const expected = new Map();
    window.webTest = {
      expect(name, base64) {
        const rgb = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        expected.set(name, rgb);
      },
      // Pixels of the screen canvas that differ from picture `name`.
      differing(name) {
        const rgb = expected.get(name);
        const canvas = document.getElementById('screen');
        const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0;
        for (let p = 0, q = 0; p < rgba.length; p += 4, q += 3)
          if (rgba[p] !== rgb[q] || rgba[p + 1] !== rgb[q + 1] || rgba[p + 2] !== rgb[q + 2]) ++count;
        return count;
      },
      lastEnter: null,
    };
    window.addEventListener('keydown', (event) => { if (event.key === 'Enter') window.webTest.lastEnter = event.timeStamp; },
      true);
  });
}

export async function expectPicture(page, name, rgb) {
  await page.evaluate(([n, b]) => window.webTest.expect(n, b), [name, rgb.toString('base64')]);
}

// Waits until the canvas shows picture `name`; returns the page time
// (performance.now) at which it was seen, or throws with the pixels that
// still differ, having written what the canvas shows to the output folder.
export async function waitForPicture(page, name, timeout = 10000) {
  try {
    const seen = await page.waitForFunction((n) => window.webTest.differing(n) === 0 && performance.now(), name,
      { polling: 5, timeout });
    return seen.jsonValue();
  } catch (error) {
    const differing = await page.evaluate((n) => window.webTest.differing(n), name);
    const png = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png').split(',')[1]);
    mkdirSync(outputDir, { recursive: true });
    const file = join(outputDir, `${name.replace(/[^A-Za-z0-9.]+/g, '_')}.actual.png`);
    writeFileSync(file, Buffer.from(png, 'base64'));
    throw new Error(`canvas is not ${name}: ${differing} pixels differ after ${timeout} ms; see ${file}`);
  }
}

// The keypad as Chromium reports it: with Num Lock on the digit or point
// with its key code, with Num Lock off the cursor key's name and key code;
// the keypad's place either way. (Playwright's own keypad keys are those of
// Num Lock off, and no event here can carry the Num Lock state itself.)
const keypad = {
  Numpad0: [['0', 96], ['Insert', 45]], Numpad1: [['1', 97], ['End', 35]], Numpad2: [['2', 98], ['ArrowDown', 40]],
  Numpad3: [['3', 99], ['PageDown', 34]], Numpad4: [['4', 100], ['ArrowLeft', 37]], Numpad5: [['5', 101], ['Clear', 12]],
  Numpad6: [['6', 102], ['ArrowRight', 39]], Numpad7: [['7', 103], ['Home', 36]], Numpad8: [['8', 104], ['ArrowUp', 38]],
  Numpad9: [['9', 105], ['PageUp', 33]], NumpadDecimal: [['.', 110], ['Delete', 46]],
};
// `decimal`: the character the layout gives the decimal key with Num Lock
// on ("," on a German one).
export async function pressKeypad(page, codes, { numLock, decimal = '.' }) {
  const cdp = await page.context().newCDPSession(page);
  for (const code of codes) {
    const [key, keyCode] = code === 'NumpadDecimal' && numLock ? [decimal, 110] : keypad[code][numLock ? 0 : 1];
    const common = { key, code, location: 3, isKeypad: true, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await cdp.send('Input.dispatchKeyEvent', numLock ? { type: 'keyDown', text: key, ...common } : { type: 'rawKeyDown', ...common });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }
  await cdp.detach();
}

// Types one figure per field: each entry, then Enter.
export async function typeEntries(page, entries) {
  for (const entry of entries) {
    await page.keyboard.type(entry);
    await page.keyboard.press('Enter');
  }
}
