// The page with a real screen reader at its default settings, in Chromium
// and Firefox ESR: Orca under Xvfb (screen_reader_session.sh), keys typed
// with xdotool as a user types them, and what Orca speaks taken from its
// debug log. Each step waits for what Orca says, not for a fixed time.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, readSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { fileUrl, inTimeFactor, outputDir } from './page_harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// How long Orca may take to say something: 30 s of an idle machine,
// stretched as the end-to-end tests' waits are (time_factor.sh), by the
// machine's slowness measured once and its load as each wait begins.
function waitLimit() {
  return 1000 * Number(inTimeFactor('stretched 30'));
}

const questions = ['Monatlich zurückgelegte Strecke : km', 'Benzinverbrauch pro 100 km : l', 'Preis pro ein Liter Benzin : DM',
  '1/2 jährl. Versicherungsbeitrag : DM', 'Jährliche Kraftfahrzeugsteuer : DM'];
const workedExample = ['1000', '10', '1.50', '300', '250'];
const result = 'Gesamt: 2650 DM, 100 %. Benzin: 1800 DM, 67.92 %. Steuer: 250 DM, 9.43 %. '
  + 'Versicherung: 600 DM, 22.64 %. Neue Berechnung <J/N>?';
const ended = 'Das Programm ist beendet.';
// The form as read line by line in browse mode, the field empty.
const backToTyping = 'Weiter tippen: mit der Tabulatortaste zurück zum Bildschirm; nimmt er keine Tasten an, '
  + 'den Fokusmodus des Bildschirmlesers einschalten, bei Orca mit der Orca-Taste und A';
const formLines = ['MIRANDO-BELTAVIGUNES', 'Eingabe mit Enter, Esc = Ende', '(Jahresberechnung)',
  `${questions[0]} (Eingabefeld: leer, Überschreiben)`, ...questions.slice(1), backToTyping];
// The chart, a table of three rows and four columns, as Orca reads it: a
// line or the forms it may take (Orca 48 names the first column's header
// with its cells too, Orca 43 does not).
const firstColumn = (cell) => [cell, `Gesamt column header ${cell}`];
const chartLines = ['Gesamt column header', 'Benzin column header', 'Steuer column header', 'Versicherung column header',
  firstColumn('2650 DM'), 'Benzin column header 1800 DM', 'Steuer column header 250 DM', 'Versicherung column header 600 DM',
  firstColumn('100 %'), 'Benzin column header 67.92 %', 'Steuer column header 9.43 %', 'Versicherung column header 22.64 %',
  'Neue Berechnung <J/N>?', backToTyping];
// xdotool's names of the keys typed; Orca's own commands with its key,
// Insert.
const keyNames = { '.': 'period', '\r': 'Return', '\x1b': 'Escape', '\b': 'BackSpace' };
const toggleBrowseMode = 'Insert+a';

function question(n) {
  return `${questions[n]}. Eingabefeld: leer, Überschreiben`;
}

// What Orca gave speech-dispatcher to speak, line by line, as it logs it.
function spokenLines(log) {
  const lines = [];
  const pattern = /SPEECH DISPATCHER: Speaking '<speak>(.*?)<\/speak>'/g;
  for (let match = pattern.exec(log); match; match = pattern.exec(log)) {
    lines.push(match[1].replace(/<mark[^>]*\/>/g, '').replace(/&lt;/g, '<').replace(/&gt;/g, '>')
      .replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&').trim());
  }
  return lines;
}

// One browser in a session of its own, with Orca listening.
class ScreenReaderSession {
  constructor(browser) {
    this.browser = browser;
    this.dir = join(outputDir, 'screen-reader', browser);
    this.log = '';
    this.logOffset = 0;
  }

  async start() {
    rmSync(this.dir, { recursive: true, force: true });
    // The session's sockets in a short path of their own.
    this.runtime = mkdtempSync(join(tmpdir(), 'autokosten-reader-'));
    const unshare = ['--pid', '--fork', '--mount-proc', '--mount', '--kill-child'];
    if (process.getuid() !== 0) unshare.unshift('--user', '--map-root-user');
    // Firefox must have loaded nothing for 2 s of an idle machine before the
    // page is opened in it.
    const quiet = inTimeFactor('stretched 2');
    this.process = spawn('unshare', [...unshare, join(here, 'screen_reader_session.sh'), this.browser, fileUrl, this.dir, this.runtime,
      quiet], { stdio: ['ignore', 'inherit', 'inherit'] });
    this.exited = new Promise((done) => this.process.on('exit', done));
    await this.until(() => existsSync(join(this.dir, 'display')), 'the session to start');
    this.display = ':' + readFileSync(join(this.dir, 'display'), 'utf8').trim();
  }

  async stop() {
    if (this.process && this.process.exitCode === null) {
      // unshare ignores SIGTERM while it waits; its end ends the namespace's
      // first process (--kill-child), and with it every process inside.
      this.process.kill('SIGKILL');
      await this.exited;
    }
    if (this.runtime) rmSync(this.runtime, { recursive: true, force: true });
  }

  spoken() {
    const path = join(this.dir, 'orca.log');
    if (existsSync(path)) {
      const file = openSync(path, 'r');
      const chunk = Buffer.alloc(1 << 20);
      for (let read = readSync(file, chunk, 0, chunk.length, this.logOffset); read > 0;
        read = readSync(file, chunk, 0, chunk.length, this.logOffset)) {
        this.log += chunk.toString('latin1', 0, read);
        this.logOffset += read;
      }
      closeSync(file);
    }
    // Read as bytes, decoded once whole, so that no character is cut in two.
    return spokenLines(Buffer.from(this.log, 'latin1').toString('utf8'));
  }

  async until(condition, what) {
    const limit = waitLimit();
    const deadline = Date.now() + limit;
    while (!condition()) {
      if (this.process.exitCode !== null) throw new Error(`${this.browser}: the session ended while waiting for ${what}`);
      if (Date.now() > deadline) {
        throw new Error(`${this.browser}: no ${what} in ${limit / 1000} s; last heard:\n`
          + this.spoken().slice(-12).join('\n'));
      }
      await new Promise((wake) => setTimeout(wake, 50));
    }
  }

  // Waits until Orca has said `text` (a whole line, with or without a full
  // stop) after the first `from` lines; returns the number of lines up to it.
  async heard(text, from) {
    const at = () => this.spoken().map(withoutStop).indexOf(withoutStop(text), from);
    await this.until(() => at() >= 0, `"${text}" heard`);
    return at() + 1;
  }

  press(key) {
    execFileSync('xdotool', ['key', keyNames[key] ?? key], { env: { ...process.env, DISPLAY: this.display } });
  }
}

// Lines of `spoken` that Orca says for a key typed (its key echo) rather
// than for the page.
function isKeyEcho(line) {
  return /^(.|dot|return|escape)$/.test(line);
}

// Lines Orca says as it reads, without the full stop it may add.
function withoutStop(line) {
  return line.replace(/\.$/, '');
}

// A listener hears an announcement out before reading on (the result takes
// Orca's voice about eight seconds); the page takes what its live region
// said away from its text five seconds after it (page.js), and that it is
// gone by then is what this test checks. Machine-fast reading sooner can be
// quicker than the browser's caret events, which take it away at once:
// Orca 43 in Firefox 140 read the live region's text with the chart's last
// line before its caret got there.
function hearOut() {
  return new Promise((done) => setTimeout(done, 1000 * (5 + Number(inTimeFactor('stretched 1')))));
}

// Reads the page from its top in browse mode, a Down for each of `lines`
// (a line, or the forms it may take) that is not heard yet, and one Down
// more past the last; then back in focus mode. Returns what was said from
// `from` on, without full stops.
async function readPage(session, lines, from) {
  session.press(toggleBrowseMode);
  let at = await session.heard('Browse mode', from);
  session.press('ctrl+Home');
  for (const line of lines) {
    const forms = [].concat(line);
    const heardAt = () => session.spoken().slice(at).map(withoutStop).findIndex((said) => forms.includes(said));
    if (heardAt() < 0) session.press('Down');
    await session.until(() => heardAt() >= 0, `"${forms[0]}" read`);
    at += heardAt() + 1;
  }
  session.press('Down');
  session.press(toggleBrowseMode);
  at = await session.heard('Focus mode', at);
  return { read: session.spoken().slice(from, at).map(withoutStop), at };
}

for (const browser of ['chromium', 'firefox']) {
  describe(`page with Orca in ${browser === 'firefox' ? 'Firefox ESR' : 'Chromium'}`, () => {
    const session = new ScreenReaderSession(browser);
    before(() => session.start());
    after(async () => {
      await session.stop();
      writeFileSync(join(session.dir, 'spoken.txt'), session.spoken().join('\n') + '\n');
    });

    // What was heard up to here: each test goes on where the one before stopped.
    let at = 0;

    it('takes the worked example typed from the start: each question, each key with the field, the result once; the chart read line by line',
      async () => {
        at = await session.heard(question(0), at);
        for (const [field, figure] of workedExample.entries()) {
          let typed = '';
          for (const key of figure) {
            session.press(key);
            typed += key;
            at = await session.heard(`${typed}, Überschreiben`, at);
          }
          session.press('\r');
          at = await session.heard(field + 1 < questions.length ? question(field + 1) : result, at);
        }
        // The chart read line by line: its figures and the prompt, and not
        // the result said again.
        await hearOut();
        at = (await readPage(session, chartLines, at)).at;
        const spoken = session.spoken();
        assert.equal(spoken.filter((line) => line === result).length, 1, `the result not once:\n${spoken.join('\n')}`);
        // Nothing said twice in a row but keys typed twice, from the first
        // question on (before it Orca names the browser's window, twice when
        // its title changes as the page loads); no key taken by the screen
        // reader for its own commands.
        const page = spoken.slice(spoken.map(withoutStop).indexOf(question(0))).filter((line) => !isKeyEcho(line));
        const repeated = page.filter((line, n) => n > 0 && line === page[n - 1]);
        assert.deepEqual(repeated, [], `said twice in a row:\n${spoken.join('\n')}`);
        assert.deepEqual(spoken.filter((line) => /heading/.test(line)), [], `the screen reader took keys:\n${spoken.join('\n')}`);
      });

    it('gives the form again for "j", read line by line with the title as a word and each line once; typing goes on after reading; Escape ends with the note',
      async () => {
        session.press('j');
        at = await session.heard(question(0), at);
        await hearOut();
        const form = await readPage(session, formLines, at);
        at = form.at;
        for (const line of formLines) {
          assert.equal(form.read.filter((said) => said === line).length, 1, `"${line}" not read once:\n${form.read.join('\n')}`);
        }
        assert.equal(form.read.includes(question(0)), false, `the question read again:\n${form.read.join('\n')}`);
        session.press('5');
        at = await session.heard('5, Überschreiben', at);
        session.press('\x1b');
        await session.heard(ended, at);
      });
  });
}
