// The page on phones and tablets (touch, no keyboard) and for assistive
// technology: typing by the on-screen keys at three sizes, the keys' place
// beside the picture, and the screen's text in the accessibility tree.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  expectAnimationTime, expectPicture, fileUrl, goldenPicture, installTestHooks, launchBrowser, nativePicture, openPage,
  outputDir, waitForPicture,
} from './page_harness.mjs';

const form = goldenPicture('entry_form');
const chart = goldenPicture('worked_example_chart');
const blank = Buffer.alloc(640 * 350 * 3);

// The worked example, with the editing keys on the way: each field's taps end
// with Eingabe.
const workedExampleTaps = [
  ['1', '0', '0', '9', 'Rücktaste', '0'],             // 1000
  ['8'],
  ['1', '5', '0', 'Pos1', 'Rechts', 'Einfg', '.'],    // 1.50, the point put in
  ['3', '0', '0', '0', 'Links', 'Entf'],              // 300
  ['2', '5', '0', 'Ende'],
];

// Every key of the pad once, with its key on the keyboard and the field or
// the prompt it leaves: each step leaves a reading the one before did not.
const padKeys = [
  ['7', '7', 'Eingabefeld: 7, Überschreiben'],
  ['4', '4', 'Eingabefeld: 74, Überschreiben'],
  ['6', '6', 'Eingabefeld: 746, Überschreiben'],
  ['Pos1', 'Home', 'Eingabefeld: 746, Schreibmarke auf Zeichen 1, Überschreiben'],
  ['Rechts', 'ArrowRight', 'Eingabefeld: 746, Schreibmarke auf Zeichen 2, Überschreiben'],
  ['Einfg', 'Insert', 'Eingabefeld: 746, Schreibmarke auf Zeichen 2, Einfügen'],
  ['9', '9', 'Eingabefeld: 7946, Schreibmarke auf Zeichen 3, Einfügen'],
  ['Links', 'ArrowLeft', 'Eingabefeld: 7946, Schreibmarke auf Zeichen 2, Einfügen'],
  ['Entf', 'Delete', 'Eingabefeld: 746, Schreibmarke auf Zeichen 2, Einfügen'],
  ['Ende', 'End', 'Eingabefeld: 746, Einfügen'],
  ['Rücktaste', 'Backspace', 'Eingabefeld: 74, Einfügen'],
  ['0', '0', 'Eingabefeld: 740, Einfügen'],
  ['Eingabe', 'Enter', 'Eingabefeld: leer, Überschreiben'],
  ['8', '8', 'Eingabefeld: 8, Überschreiben'],
  ['.', '.', 'Eingabefeld: 8., Überschreiben'],
  ['5', '5', 'Eingabefeld: 8.5, Überschreiben'],
  ['Eingabe', 'Enter', 'Eingabefeld: leer, Überschreiben'],
  ['1', '1', 'Eingabefeld: 1, Überschreiben'],
  ['2', '2', 'Eingabefeld: 12, Überschreiben'],
  ['Eingabe', 'Enter', 'Eingabefeld: leer, Überschreiben'],
  ['3', '3', 'Eingabefeld: 3, Überschreiben'],
  ['Eingabe', 'Enter', 'Eingabefeld: leer, Überschreiben'],
  ['Eingabe', 'Enter', 'Neue Berechnung <J/N>?'],
  ['J', 'j', 'Eingabefeld: leer, Überschreiben'],
];

async function openTouchPage(browser, viewport, deviceScaleFactor, insets = null) {
  const context = await browser.newContext({ viewport, deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  if (insets) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  }
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(fileUrl);
  await installTestHooks(page);
  await page.evaluate(() => window.addEventListener('pointerdown', (event) => { window.webTest.lastTap = event.timeStamp; },
    true));
  return page;
}

async function tap(page, name) {
  await page.getByRole('button', { name, exact: true }).tap();
}

// The picture and the keys as laid out inside the safe area (the page less
// `insets`): the keys beside or below the picture, never over it, and the
// picture the largest 4:3 area of whole device pixels in the rest.
async function checkLayout(page, label, insets = { top: 0, right: 0, bottom: 0, left: 0 }) {
  const { frame, keys, ratio, width, height } = await page.evaluate(() => ({
    frame: document.getElementById('frame').getBoundingClientRect().toJSON(),
    keys: document.getElementById('keys').getBoundingClientRect().toJSON(),
    ratio: devicePixelRatio, width: innerWidth, height: innerHeight,
  }));
  const safe = { left: insets.left, top: insets.top, right: width - insets.right, bottom: height - insets.bottom };
  const lying = safe.right - safe.left > safe.bottom - safe.top;
  assert.deepEqual([keys.right, keys.bottom], [safe.right, safe.bottom], `${label}: keys outside the safe area`);
  assert.ok(frame.left >= safe.left && frame.top >= safe.top, `${label}: picture outside the safe area`);
  if (lying) {
    assert.ok(keys.left >= frame.right && keys.top === safe.top, `${label}: keys beside, ${JSON.stringify(keys)}`);
  } else {
    assert.ok(keys.top >= frame.bottom && keys.left === safe.left, `${label}: keys below, ${JSON.stringify(keys)}`);
  }
  // (The browser keeps boxes in 1/64 CSS pixels.)
  for (const side of ['left', 'top', 'width', 'height']) {
    const whole = Math.round(frame[side] * ratio) / ratio;
    assert.ok(Math.abs(frame[side] - whole) <= 1 / 64, `${label}: ${side} ${frame[side]} is no whole device pixel`);
  }
  assert.ok(Math.abs(frame.width * 3 - frame.height * 4) <= 4 / ratio, `${label}: ${frame.width} x ${frame.height} is not 4:3`);
  const room = lying ? { width: keys.left - safe.left, height: safe.bottom - safe.top }
    : { width: safe.right - safe.left, height: keys.top - safe.top };
  assert.ok(room.width - frame.width < 1 || room.height - frame.height < 1,
    `${label}: ${frame.width} x ${frame.height} is not the largest picture in ${room.width} x ${room.height}`);
}

// The names the accessibility tree gives, by role, without the ignored nodes.
// One session per page: the tree is then built once and kept up to date,
// as for a screen reader, rather than made and dropped for each look.
async function accessibleNames(page) {
  page.accessibility ??= await page.context().newCDPSession(page);
  const { nodes } = await page.accessibility.send('Accessibility.getFullAXTree');
  return nodes.filter((node) => !node.ignored && node.name?.value?.trim())
    .map((node) => ({ role: node.role?.value, name: node.name.value.trim() }));
}

async function namesOf(page) {
  return (await accessibleNames(page)).map((node) => node.name);
}

// Records each text the live region is given, and whether the canvas then
// already showed picture `complete`.
async function recordLiveRegion(page, complete) {
  await page.evaluate((name) => {
    window.webTest.said = [];
    const region = document.getElementById('said');
    // The region is emptied a while after each text; that says nothing.
    new MutationObserver(() => region.textContent && window.webTest.said.push({ text: region.textContent,
      complete: window.webTest.differing(name) === 0 })).observe(region, { childList: true, characterData: true, subtree: true });
  }, complete);
}

describe('page on touch screens and for assistive technology', { concurrency: true }, () => {
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(async () => { await browser?.close(); });

  it('gives the golden chart for the worked example tapped on the on-screen keys, 4.6-5.0 s after Eingabe; "N" ends',
    async () => {
      const sizes = [
        // name, viewport, device pixel ratio, turned on its side after the second figure
        ['phone', { width: 390, height: 844 }, 3, { width: 844, height: 390 }],
        ['phone lying', { width: 844, height: 390 }, 3, null],
        ['tablet', { width: 820, height: 1180 }, 2, null],
      ];
      await Promise.all(sizes.map(async ([name, viewport, ratio, turned]) => {
        const page = await openTouchPage(browser, viewport, ratio);
        await expectPicture(page, 'form', form);
        await expectPicture(page, 'chart', chart);
        await expectPicture(page, 'blank', blank);
        await waitForPicture(page, 'form');
        await checkLayout(page, name);
        await page.screenshot({ path: join(outputDir, `touch-${viewport.width}x${viewport.height}@${ratio}-form.png`) });
        for (const [field, taps] of workedExampleTaps.entries()) {
          for (const key of taps) await tap(page, key);
          if (field === 1 && turned) {
            await page.setViewportSize(turned);
            await page.waitForFunction(() => document.getElementById('keys').dataset.side === 'beside');
            await checkLayout(page, `${name}, turned`);
          }
          await tap(page, 'Eingabe');
        }
        const enter = await page.evaluate(() => window.webTest.lastTap);
        const prompt = await waitForPicture(page, 'chart');
        const seconds = (prompt - enter) / 1000;
        expectAnimationTime(seconds, `${name}: Eingabe to prompt`);
        // Taps in quick succession ("0", "0") neither zoomed nor scrolled the page.
        assert.deepEqual(await page.evaluate(() => ({ focus: document.activeElement.id, scale: visualViewport.scale,
          scroll: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop] })),
        { focus: 'screen', scale: 1, scroll: [0, 0, 0, 0] }, name);
        await page.screenshot({ path: join(outputDir, `touch-${viewport.width}x${viewport.height}@${ratio}-chart.png`) });
        // At the prompt only its answers are offered.
        assert.equal(await page.getByRole('button', { name: 'Eingabe', exact: true }).count(), 0, name);
        await tap(page, 'N');
        await page.locator('#ending').waitFor({ state: 'visible', timeout: 5000 });
        await waitForPicture(page, 'blank', 1000);
        assert.equal(await page.locator('#keys').isHidden(), true, `${name}: keys after the end`);
        assert.deepEqual(page.errors, [], name);
        await page.context().close();
      }));
    });

  it('gives for each on-screen key what its key on the keyboard gives: every key of the pad once, "J" brings the form back, "Esc" ends',
    async () => {
      const touch = await openTouchPage(browser, { width: 390, height: 844 }, 3);
      const keyboard = await openPage(browser, fileUrl);
      const ways = [
        ['tapped', touch, (name) => tap(touch, name)],
        ['typed', keyboard, (name, key) => keyboard.keyboard.press(key)],
      ];
      await Promise.all(ways.map(async ([way, page, press]) => {
        await page.waitForFunction(() => document.getElementById('reading').textContent.includes('Eingabefeld: leer'));
        for (const [name, key, reading] of padKeys) {
          await press(name, key);
          // The prompt comes after the chart's animation.
          await page.waitForFunction((text) => document.getElementById('reading').textContent.includes(text), reading,
            { timeout: 10000 }).catch(async () => {
            assert.fail(`${way} ${name}: ${reading} not in ${await page.locator('#reading').textContent()}`);
          });
        }
        await press('Esc', 'Escape');
        await page.locator('#ending').waitFor({ state: 'visible', timeout: 5000 });
        assert.deepEqual(page.errors, [], way);
        await page.context().close();
      }));
    });

  it('keeps out of a notched phone\'s insets, folds the keys away when a physical key is typed and brings them back by their toggle; a desktop shows none',
    async () => {
      const insets = { top: 47, right: 0, bottom: 34, left: 0 };
      const page = await openTouchPage(browser, { width: 390, height: 844 }, 3, insets);
      await expectPicture(page, 'form', form);
      await waitForPicture(page, 'form');
      await checkLayout(page, 'notched phone', insets);
      const frameHeight = () => page.evaluate(() => document.getElementById('frame').getBoundingClientRect().height);
      const unfolded = await frameHeight();
      await page.keyboard.press('1');
      await checkLayout(page, 'notched phone, keys folded', insets);
      assert.equal(await page.getByRole('button', { name: 'Eingabe', exact: true }).count(), 0, 'keys shown after a key');
      assert.equal(await page.getByRole('button', { name: 'Tastenfeld', exact: true }).getAttribute('aria-expanded'), 'false');
      assert.ok(await frameHeight() >= unfolded, 'the picture shrank when the keys were folded');
      await tap(page, 'Tastenfeld');
      await tap(page, '2');
      assert.equal(await page.getByRole('button', { name: 'Eingabe', exact: true }).count(), 1, 'keys not back');
      // Pressed without a pointer, as assistive technology presses a button.
      await page.getByRole('button', { name: '3', exact: true }).evaluate((button) => button.click());
      await expectPicture(page, 'typed', nativePicture('123'));
      await waitForPicture(page, 'typed', 2000);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await page.context().close();

      const desktop = await browser.newPage({ viewport: { width: 1280, height: 960 } });
      await desktop.goto(fileUrl);
      await desktop.waitForFunction(() => document.getElementById('reading').childElementCount > 0);
      assert.equal(await desktop.locator('#keys').isHidden(), true);
      const roles = (await accessibleNames(desktop)).map((node) => node.role);
      assert.equal(roles.includes('button'), false, `buttons on a desktop: ${roles}`);
      await desktop.close();
    });

  it('names the form\'s questions and the typed figures in the accessibility tree, then the result, said once',
    async () => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      await page.goto(fileUrl);
      await installTestHooks(page);
      await expectPicture(page, 'form', form);
      await expectPicture(page, 'chart', chart);
      await waitForPicture(page, 'form');
      const questions = ['Monatlich zurückgelegte Strecke :', 'Benzinverbrauch pro 100 km :', 'Preis pro ein Liter Benzin :',
        '1/2 jährl. Versicherungsbeitrag :', 'Jährliche Kraftfahrzeugsteuer :'];
      const names = await namesOf(page);
      for (const question of questions) assert.ok(names.some((n) => n.startsWith(question)), `${question} in ${names}`);
      assert.ok(names.includes('(Eingabefeld: leer, Überschreiben)'), `${names}`);
      // The first question is the canvas's description, said with it as the page takes the focus.
      const { nodes } = await page.accessibility.send('Accessibility.getFullAXTree');
      assert.equal(nodes.find((node) => node.role?.value === 'textbox')?.description?.value,
        'Monatlich zurückgelegte Strecke : km. Eingabefeld: leer, Überschreiben');
      // Each step, and what the tree then says of the form.
      const steps = [
        [['1', '0', '0', '0'], ['Monatlich zurückgelegte Strecke : 1000 km', '(Eingabefeld: 1000, Überschreiben)']],
        [['Home', 'Insert'], ['(Eingabefeld: 1000, Schreibmarke auf Zeichen 1, Einfügen)']],
        // Insert held with another key is the screen reader's (Orca+A), not the program's.
        [['Insert+a', 'End'], ['(Eingabefeld: 1000, Einfügen)']],
        [['Insert', 'End', 'Enter', '8'], ['Monatlich zurückgelegte Strecke : 1000 km', 'Benzinverbrauch pro 100 km : 8 l',
          '(Eingabefeld: 8, Überschreiben)']],
        [['Enter', '1', '.', '5', 'Enter', '3', '0', '0', 'Enter', '2', '5', '0'],
          ['Preis pro ein Liter Benzin : 1.5 DM', '1/2 jährl. Versicherungsbeitrag : 300 DM',
            'Jährliche Kraftfahrzeugsteuer : 250 DM']],
      ];
      for (const [keys, expected] of steps) {
        for (const key of keys) await page.keyboard.press(key);
        const last = expected.at(-1).replace(/^\(|\)$/g, '');
        await page.waitForFunction((text) => document.getElementById('reading').textContent.includes(text), last,
          { timeout: 5000 }).catch(async () => {
          assert.fail(`after ${keys}: ${last} not in ${await page.locator('#reading').textContent()}`);
        });
        const now = await namesOf(page);
        for (const name of expected) assert.ok(now.includes(name), `${name} not in ${now}`);
      }
      // With the focus off the canvas (reading the page), the reader's keys
      // leave it there; a key typed brings it back and is the program's.
      await page.evaluate(() => document.activeElement.blur());
      for (const key of ['ArrowLeft', 'Home', 'Control+Home', 'Insert']) await page.keyboard.press(key);
      assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus taken back by a reading key');
      await page.keyboard.press('Backspace');
      await page.waitForFunction(() => document.getElementById('reading').textContent.includes('Eingabefeld: 25, Überschreiben'),
        null, { timeout: 5000 }).catch(async () => {
        assert.fail(`after Backspace off the canvas: ${await page.locator('#reading').textContent()}`);
      });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await page.keyboard.press('0');
      await page.waitForFunction(() => document.getElementById('said').textContent === '250, Überschreiben', null,
        { timeout: 5000 });
      await recordLiveRegion(page, 'chart');
      await page.keyboard.press('Enter');
      await waitForPicture(page, 'chart');
      await page.waitForFunction(() => window.webTest.said.length > 0, null, { timeout: 2000 });
      await page.waitForTimeout(300);
      const result = await accessibleNames(page);
      for (const [role, name] of [['columnheader', 'Gesamt'], ['columnheader', 'Versicherung'], ['cell', '2290 DM'],
        ['cell', '62.88 %'], ['StaticText', 'Neue Berechnung <J/N>?']])
        assert.ok(result.some((node) => node.role === role && node.name === name), `${role} ${name} in ${JSON.stringify(result)}`);
      assert.equal(result.some((node) => node.name.includes('Monatlich')), false, 'the form is still read after it is gone');
      assert.deepEqual(await page.evaluate(() => window.webTest.said), [{
        text: 'Gesamt: 2290 DM, 100 %. Benzin: 1440 DM, 62.88 %. Steuer: 250 DM, 10.92 %. Versicherung: 600 DM, 26.2 %. '
          + 'Neue Berechnung <J/N>?',
        complete: true,
      }]);
      assert.equal(await page.locator('#said').getAttribute('aria-live'), 'polite');
      // A key the prompt drops changes nothing, and says nothing again.
      await page.keyboard.press('x');
      await page.waitForTimeout(200);
      assert.equal(await page.evaluate(() => window.webTest.said.length), 1);
      assert.deepEqual(page.errors, []);
      await page.close();
    });

  it('reads and says the invalid-input message and the prompt', async () => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    await page.goto(fileUrl);
    await installTestHooks(page);
    await expectPicture(page, 'form', form);
    await waitForPicture(page, 'form');
    await recordLiveRegion(page, 'form');
    for (let field = 0; field < 5; ++field) await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.webTest.said.some((said) => said.text.includes('Neue Berechnung')));
    const names = await namesOf(page);
    for (const name of ['Ungültige Eingabe!', 'Neue Berechnung <J/N>?']) assert.ok(names.includes(name), `${name} in ${names}`);
    const said = await page.evaluate(() => window.webTest.said.map((s) => s.text));
    assert.equal(said.at(-1), 'Ungültige Eingabe! Neue Berechnung <J/N>?');
    assert.equal(said.filter((text) => text.includes('Ungültige')).length, 1, `${said}`);
    await page.close();
  });
});
