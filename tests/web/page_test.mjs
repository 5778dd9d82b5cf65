// The calculator's web page in headless Chromium, opened from disk and
// served from 127.0.0.1: the same pictures, keys, numbers and pacing as the
// native program.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  expectAnimationTime, expectPicture, fileUrl, goldenPicture, installTestHooks, launchBrowser, nativePicture, openPage, outputDir,
  pressKeypad, startServer, typeEntries, waitForPicture,
} from './page_harness.mjs';

const form = goldenPicture('entry_form');
const chart = goldenPicture('worked_example_chart');
const blank = Buffer.alloc(640 * 350 * 3);  // the text screen the program leaves: all black
const workedExample = ['1000', '8', '1.50', '300', '250'];

async function endNoteShown(page) {
  await page.locator('#ending').waitFor({ state: 'visible', timeout: 5000 });
  return page.evaluate(() => ({
    text: document.getElementById('ending').innerText.replace(/\s+/g, ' ').trim(),
    focus: document.activeElement.id,
  }));
}

// The cursor's canvas: how many pixels are lit, and their bounds.
function cursorPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('cursor');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0, left = 640, top = 350, right = -1, bottom = -1;
    const colours = new Set();
    for (let p = 0; p < rgba.length; p += 4) {
      if (rgba[p + 3] === 0) continue;
      const x = (p / 4) % 640, y = Math.floor(p / 4 / 640);
      ++count;
      left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
      colours.add(`${rgba[p]},${rgba[p + 1]},${rgba[p + 2]},${rgba[p + 3]}`);
    }
    return { count, left, top, right, bottom, colours: [...colours] };
  });
}

for (const origin of ['file', 'http']) {
  describe(`page from ${origin}`, { concurrency: true }, () => {
    let browser;
    let server;
    let url;
    before(async () => {
      browser = await launchBrowser();
      if (origin === 'http') server = await startServer();
      url = origin === 'http' ? server.url : fileUrl;
    });
    after(async () => {
      await browser?.close();
      server?.close();
    });

    it('shows the waiting form as the golden image, with the focus, taken before the page\'s load ended, and a cursor blinking in the first field',
      async () => {
        const page = await openPage(browser, url);
        await expectPicture(page, 'form', form);
        await waitForPicture(page, 'form');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
        assert.equal(await page.evaluate(() => window.focusAtLoad), 'screen');
        // Row 10, column 53: pixels x 416-423; the underline of scan lines 6-7 is rows 10-13 of the cell.
        const lit = { count: 32, left: 416, top: 136, right: 423, bottom: 139, colours: ['170,170,170,255'] };
        const seen = new Set();
        for (let sample = 0; sample < 40 && seen.size < 2; ++sample) {
          const cursor = await cursorPixels(page);
          if (cursor.count === 0) seen.add('off');
          else { assert.deepEqual(cursor, lit); seen.add('on'); }
          await page.waitForTimeout(70);
        }
        assert.equal(seen.size, 2, `cursor seen only ${[...seen]}`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });

    it('gives the golden chart for the worked example typed partly on the keypad, 4.6-5.0 s after Enter; "n" ends',
      async () => {
        const page = await openPage(browser, url);
        await expectPicture(page, 'form', form);
        await expectPicture(page, 'chart', chart);
        await expectPicture(page, 'blank', blank);
        await waitForPicture(page, 'form');
        await typeEntries(page, ['1000']);
        // 8 on the keypad with Num Lock on, confirmed with its Enter.
        await pressKeypad(page, ['Numpad8'], { numLock: true });
        await page.keyboard.press('NumpadEnter');
        // 1.550 with Num Lock on, then with it off twice left and Delete: 1.50.
        await pressKeypad(page, ['Numpad1', 'NumpadDecimal', 'Numpad5', 'Numpad5', 'Numpad0'], { numLock: true });
        await pressKeypad(page, ['Numpad4', 'Numpad4', 'NumpadDecimal'], { numLock: false });
        await page.keyboard.press('Enter');
        await typeEntries(page, ['300', '250']);
        const enter = await page.evaluate(() => window.webTest.lastEnter);
        const prompt = await waitForPicture(page, 'chart');
        const seconds = (prompt - enter) / 1000;
        expectAnimationTime(seconds, 'Enter to prompt');
        await page.keyboard.press('n');
        assert.deepEqual(await endNoteShown(page), { text: 'Das Programm ist beendet. Neu starten', focus: 'restart' });
        await waitForPicture(page, 'blank', 1000);
        assert.deepEqual(page.errors, []);
        await page.close();
      });

    it('keeps keys typed during the animation for the prompt: "x" is dropped, "j" gives the form, "7" goes into it',
      async () => {
        const page = await openPage(browser, url);
        await expectPicture(page, 'form', form);
        await expectPicture(page, 'again', nativePicture(workedExample.join('\r') + '\rxj7'));
        await waitForPicture(page, 'form');
        await typeEntries(page, workedExample);
        const enter = await page.evaluate(() => window.webTest.lastEnter);
        await page.waitForTimeout(1000);
        await page.keyboard.type('xj7');
        const again = await waitForPicture(page, 'again');
        const seconds = (again - enter) / 1000;
        assert.ok(seconds >= 4.6, `the form came back ${seconds.toFixed(3)} s after Enter, before the prompt`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });

    it('ends with the note when Escape is typed in a field, and starts again from the note', async () => {
      const page = await openPage(browser, url);
      await expectPicture(page, 'form', form);
      await expectPicture(page, 'blank', blank);
      await waitForPicture(page, 'form');
      await page.keyboard.type('12');
      await page.keyboard.press('Escape');
      assert.deepEqual(await endNoteShown(page), { text: 'Das Programm ist beendet. Neu starten', focus: 'restart' });
      await waitForPicture(page, 'blank', 1000);
      assert.equal((await cursorPixels(page)).count, 0, 'no cursor after the end');
      // Keys on the page no longer reach the program.
      await page.locator('#screen').focus();
      await page.keyboard.press('Escape');
      await Promise.all([page.waitForEvent('load'), page.locator('#restart').click()]);
      await installTestHooks(page);
      await expectPicture(page, 'form', form);
      await waitForPicture(page, 'form');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it('lets Backspace, Tab and Space change only the field; the browser keeps its own keys', async () => {
      const page = await openPage(browser, url);
      await expectPicture(page, 'form', form);
      await expectPicture(page, 'field', nativePicture('12\b\t '));
      await waitForPicture(page, 'form');
      const before = await page.evaluate(() => ({ url: location.href, history: history.length }));
      // Seen after the page's own handler; the browser's keys are then held
      // back here, so that F5 does not reload the test's page.
      await page.evaluate(() => {
        window.webTest.keys = [];
        window.addEventListener('keydown', (event) => {
          window.webTest.keys.push([event.key, event.defaultPrevented]);
          event.preventDefault();
        });
      });
      await page.keyboard.type('12');
      for (const key of ['Backspace', 'Tab', 'Space', 'Shift+Tab', 'F5', 'F11', 'F12', 'Control+r', 'Alt+ArrowLeft'])
        await page.keyboard.press(key);
      const after = await page.evaluate(() => ({
        keys: window.webTest.keys, focus: document.activeElement.id, scroll: [scrollX, scrollY],
        url: location.href, history: history.length,
      }));
      assert.deepEqual(after, {
        keys: [['1', true], ['2', true], ['Backspace', true], ['Tab', true], [' ', true], ['Shift', false],
          ['Tab', true], ['F5', false], ['F11', false], ['F12', false], ['Control', false], ['r', false],
          ['Alt', false], ['ArrowLeft', false]],
        focus: 'screen', scroll: [0, 0], url: before.url, history: before.history,
      });
      await waitForPicture(page, 'field', 2000);
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it('types a point for the keypad\'s decimal key on a German layout, which gives it a comma; the main comma is refused',
      async () => {
        const page = await openPage(browser, url);
        await expectPicture(page, 'form', form);
        // Enter after the comma: its picture comes only once the comma was taken.
        await expectPicture(page, 'confirmed', nativePicture('1.50\r'));
        await waitForPicture(page, 'form');
        await pressKeypad(page, ['Numpad1', 'NumpadDecimal', 'Numpad5', 'Numpad0'], { numLock: true, decimal: ',' });
        await page.keyboard.type(',');
        await page.keyboard.press('Enter');
        await waitForPicture(page, 'confirmed', 2000);
        assert.deepEqual(page.errors, []);
        await page.close();
      });

    it('computes and shows every figure as the native program does', async () => {
      const cases = [
        ['worked example, 200 DM tax', ['1000', '8', '1.50', '300', '200']],
        // Shares of 12.74 and 50.74 sit on either side of a bar row's threshold.
        ['tax share 12.74 %', ['', '', '', '43.63', '12.74']],
        ['tax share 50.74 %', ['', '', '', '24.63', '50.74']],
        ['only tax, 1.004 DM', ['', '', '', '', '1.004']],
        ['insurance 1, tax 0.005', ['', '', '', '1', '0.005']],
        ['large figures in exponent form', ['999999', '99.999', '99999', '999999', '999999']],
        ['second point ends the figure', ['1.2.3', '7.5', '1.499', '0.5', '0.01']],
        ['total below 1 DM is refused', ['', '', '', '0.4', '0.1']],
      ];
      await Promise.all(cases.map(async ([name, entries]) => {
        const page = await openPage(browser, url);
        await expectPicture(page, 'form', form);
        await expectPicture(page, name, nativePicture(entries.join('\r') + '\r'));
        await waitForPicture(page, 'form');
        await typeEntries(page, entries);
        await assert.doesNotReject(waitForPicture(page, name), name);
        assert.deepEqual(page.errors, [], name);
        await page.close();
      }));
    });

    it('fills the window with a sharp 4:3 picture in whole device pixels, takes the focus on a click, and Alt+Enter toggles full screen',
      async () => {
        mkdirSync(outputDir, { recursive: true });
        const layouts = [
          // viewport, device pixel ratio, the picture's box in CSS pixels (which the
          // browser keeps in 1/64 pixels)
          [{ width: 1280, height: 960 }, 1, { x: 0, y: 0, width: 1280, height: 960 }],
          [{ width: 800, height: 1000 }, 1, { x: 0, y: 200, width: 800, height: 600 }],
          [{ width: 1000, height: 600 }, 2, { x: 100, y: 0, width: 800, height: 600 }],
          [{ width: 1366, height: 768 }, 1.5, { x: 170 + 2 / 3, y: 0, width: 1024, height: 768 }],
        ];
        for (const [viewport, ratio, box] of layouts) {
          const name = `${viewport.width}x${viewport.height}@${ratio}`;
          const context = await browser.newContext({ viewport, deviceScaleFactor: ratio });
          const page = await context.newPage();
          await page.goto(url);
          await installTestHooks(page);
          await expectPicture(page, 'form', form);
          await waitForPicture(page, 'form');
          const shown = await page.evaluate(() => document.getElementById('frame').getBoundingClientRect().toJSON());
          for (const side of ['x', 'y', 'width', 'height'])
            assert.ok(Math.abs(shown[side] - box[side]) <= 1 / 64, `${name}: ${side} ${shown[side]}, not ${box[side]}`);
          // Sharp: every pixel of the page is one of the 16 colours, none blended.
          const shot = await page.screenshot({ path: join(outputDir, `page-${name}.png`) });
          const blended = await page.evaluate(async (png) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + png;
            await image.decode();
            const canvas = new OffscreenCanvas(image.width, image.height);
            const context2d = canvas.getContext('2d');
            context2d.drawImage(image, 0, 0);
            const rgba = context2d.getImageData(0, 0, image.width, image.height).data;
            const palette = new Set(['0,0,0', '0,0,170', '0,170,0', '0,170,170', '170,0,0', '170,0,170', '170,85,0',
              '170,170,170', '85,85,85', '85,85,255', '85,255,85', '85,255,255', '255,85,85', '255,85,255',
              '255,255,85', '255,255,255']);
            let count = 0;
            for (let p = 0; p < rgba.length; p += 4)
              if (!palette.has(`${rgba[p]},${rgba[p + 1]},${rgba[p + 2]}`)) ++count;
            return { count, width: image.width, height: image.height };
          }, shot.toString('base64'));
          assert.deepEqual(blended, { count: 0, width: Math.round(viewport.width * ratio),
            height: Math.round(viewport.height * ratio) }, name);
          // A click anywhere, on the black around the picture too, gives the canvas the focus.
          await page.evaluate(() => document.activeElement.blur());
          await page.mouse.click(1, 1);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', `${name}: focus after a click`);
          await context.close();
        }

        const page = await openPage(browser, url);
        await page.keyboard.press('Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 });
        await page.keyboard.press('Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
        assert.deepEqual(page.errors, []);
        await page.close();
      });
  });
}
