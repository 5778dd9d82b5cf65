// The page around the program: the canvas and its place in the window, the
// keyboard and the on-screen keys, the waits of the program, the blinking
// cursor, the screen's text for assistive technology, full screen and the
// end note. Runs before the program starts.
Module['page'] = (function () {
  'use strict';
  const width = 640;
  const height = 350;
  const frame = document.getElementById('frame');
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const ending = document.getElementById('ending');
  const stage = document.getElementById('stage');
  const keys = document.getElementById('keys');
  const keysToggle = document.getElementById('keys-toggle');
  const reading = document.getElementById('reading');
  const said = document.getElementById('said');
  const screenContext = screen.getContext('2d', { alpha: false });
  const cursorContext = cursor.getContext('2d');
  const picture = new ImageData(width, height);

  // The waiting program: how to resume it, the timer that ends the wait,
  // and whether a key ends it too.
  let resume = null;
  let waitTimer = null;
  let keyEndsWait = false;
  let presentRequested = false;
  let blinkTimer = null;

  function endWait() {
    clearTimeout(waitTimer);
    waitTimer = null;
    keyEndsWait = false;
    const go = resume;
    resume = null;
    if (go) go();
  }

  function suspend(wakeUp, milliseconds, untilKey) {
    resume = wakeUp;
    keyEndsWait = !!untilKey;
    if (milliseconds >= 0) waitTimer = setTimeout(endWait, milliseconds);
  }

  function wake() {
    if (!resume || !keyEndsWait) return;
    keyEndsWait = false;
    clearTimeout(waitTimer);
    waitTimer = setTimeout(endWait, 0);
  }

  function present() {
    presentRequested = false;
    clearTimeout(blinkTimer);
    blinkTimer = null;
    const nextBlink = Module['_page_present']();
    if (nextBlink >= 0) blinkTimer = setTimeout(present, nextBlink);
  }

  function requestPresent() {
    if (presentRequested) return;
    presentRequested = true;
    requestAnimationFrame(present);
  }

  function drawPicture(rgba) {
    picture.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    screenContext.putImageData(picture, 0, 0);
  }

  function drawCursor(x, y, w, h, r, g, b) {
    cursorContext.clearRect(0, 0, width, height);
    if (w <= 0) return;
    cursorContext.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    cursorContext.fillRect(x, y, w, h);
  }

  // What the picture may fill: the safe area, less the on-screen keys when
  // they are shown, below it upright and beside it lying.
  function pictureBounds() {
    const safe = stage.getBoundingClientRect();
    if (keys.hidden) return safe;
    keys.dataset.side = safe.width > safe.height ? 'beside' : 'below';
    const taken = keys.getBoundingClientRect();
    return keys.dataset.side === 'beside' ? new DOMRect(safe.x, safe.y, taken.left - safe.x, safe.height)
      : new DOMRect(safe.x, safe.y, safe.width, taken.top - safe.y);
  }

  // The picture's 4:3 area in whole device pixels, so that the nearest-
  // neighbour scaling is the same on every screen and sharp on HiDPI ones.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const bounds = pictureBounds();
    const left = Math.round(bounds.left * ratio);
    const top = Math.round(bounds.top * ratio);
    const stack = stackSave();
    const area = stackAlloc(16);
    Module['_page_picture_area'](Math.round(bounds.right * ratio) - left, Math.round(bounds.bottom * ratio) - top, area);
    const [x, y, w, h] = HEAP32.subarray(area >> 2, (area >> 2) + 4);
    stackRestore(stack);
    frame.style.left = (left + x) / ratio + 'px';
    frame.style.top = (top + y) / ratio + 'px';
    frame.style.width = w / ratio + 'px';
    frame.style.height = h / ratio + 'px';
  }

  // The on-screen keys: accessible name (the German key cap), the cap shown,
  // the key typed (KeyboardEvent key and code, as the physical key gives
  // them), and the place taken on the pad.
  const entryKeys = [
    ['Esc', 'Esc', 'Escape', 'Escape'], ['Einfg', 'Einfg', 'Insert', 'Insert'], ['Entf', 'Entf', 'Delete', 'Delete'],
    ['Pos1', 'Pos1', 'Home', 'Home'], ['Ende', 'Ende', 'End', 'End'],
    ...digitKeys('789'), ['Links', '\u2190', 'ArrowLeft', 'ArrowLeft'], ['Rechts', '\u2192', 'ArrowRight', 'ArrowRight'],
    ...digitKeys('456'), ['R\u00fccktaste', '\u232b', 'Backspace', 'Backspace', 'wide'],
    ...digitKeys('123'), ['Eingabe', '\u21b5', 'Enter', 'Enter', 'wide tall enter'],
    ['0', '0', '0', 'Digit0', 'wide'], ['.', '.', '.', 'Period'],
  ];
  // The prompt takes the lowercase letters.
  const answerKeys = [['J', 'J', 'j', 'KeyJ'], ['N', 'N', 'n', 'KeyN']];

  function digitKeys(digits) {
    return [...digits].map((d) => [d, d, d, 'Digit' + d]);
  }

  function makeKeys(pad, table) {
    // forEach, not for-of: the page's minifier drops a for-of's variable.
    table.forEach(([name, cap, key, code, place]) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = cap;
      button.setAttribute('aria-label', name);
      button.dataset.key = key;
      button.dataset.code = code;
      if (place) button.className = place;
      pad.append(button);
    });
  }

  function fold(folded) {
    keys.classList.toggle('folded', folded);
    keysToggle.setAttribute('aria-expanded', String(!folded));
    layout();
  }

  function press(button) {
    if (button === keysToggle) fold(!keys.classList.contains('folded'));
    else keyDown(new KeyboardEvent('keydown', { key: button.dataset.key, code: button.dataset.code }));
  }

  // A key acts as the finger comes down; the default action (focus, text
  // selection, the click's delay) is refused, so the canvas keeps the focus.
  function startKeys() {
    makeKeys(keys.querySelector('.pad.entry'), entryKeys);
    makeKeys(keys.querySelector('.pad.answer'), answerKeys);
    keys.addEventListener('pointerdown', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      event.preventDefault();
      button.classList.add('down');
      press(button);
    });
    ['pointerup', 'pointercancel', 'pointerout'].forEach((type) => keys.addEventListener(type, (event) => {
      const button = event.target.closest('button');
      if (button) button.classList.remove('down');
    }));
    // A click with no pointer behind it: the button was pressed by the
    // keyboard or by assistive technology.
    keys.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button && event.detail === 0) press(button);
    });
    // Shown where a finger is the only way to type, until a key comes from a keyboard.
    keys.hidden = !(navigator.maxTouchPoints > 0);
    screen.addEventListener('keydown', () => { if (!keys.hidden && !keys.classList.contains('folded')) fold(true); });
  }

  // The screen's text as page_description (reading_text.h) gives it, one
  // element a block. A block that did not change keeps its element, and a
  // line that did is changed in place, so a typed key changes the field's
  // line alone and assistive technology is told of that one change, not of
  // the whole screen again.
  let shownBlocks = [];  // { text, node } in order

  function makeTable(lines) {
    const table = document.createElement('table');
    lines.forEach((line) => {
      const cells = line.split('\t');
      const heading = cells.shift() === 'h';
      const row = table.insertRow();
      cells.forEach((text) => {
        const cell = document.createElement(heading ? 'th' : 'td');
        if (heading) cell.scope = 'col';
        cell.textContent = text;
        row.append(cell);
      });
    });
    return table;
  }

  // A line, and with the field its state in words after it.
  function setLine(paragraph, line) {
    const parts = line.split('\t');
    const text = paragraph.firstChild;
    if (!text) paragraph.append(parts[1]);
    else if (text.data !== parts[1]) text.data = parts[1];
    let field = paragraph.querySelector('span');
    if (parts[0] !== 'f') {
      if (field) field.remove();
      paragraph.removeAttribute('aria-current');
      return;
    }
    if (!field) {
      paragraph.append(field = document.createElement('span'));
      field.append('');
    }
    const state = ' (' + parts[2] + ')';
    if (field.firstChild.data !== state) field.firstChild.data = state;
    paragraph.setAttribute('aria-current', 'true');
  }

  // The description's blocks: a table's rows go with its heading row.
  function blocksOf(lines) {
    const blocks = [];
    lines.forEach((line) => {
      if (line.charAt(0) === 'r') blocks[blocks.length - 1].push(line);
      else blocks.push([line]);
    });
    return blocks;
  }

  function showReading(description) {
    const lines = description.split('\n');
    keys.dataset.screen = lines.shift();
    shownBlocks = blocksOf(lines).map((block, index) => {
      const text = block.join('\n');
      const shown = shownBlocks[index];
      if (shown && shown.text === text) return shown;
      const isLine = block[0].charAt(0) !== 'h';
      let node = shown && isLine && shown.node.localName === 'p' ? shown.node : null;
      if (!node) {
        node = isLine ? document.createElement('p') : makeTable(block);
        if (shown) shown.node.replaceWith(node);
        else reading.append(node);
      }
      if (isLine) setLine(node, block[0]);
      return { text: text, node: node };
    });
    while (reading.childNodes.length > shownBlocks.length) reading.lastChild.remove();
  }

  // What the live region says is taken away again once the screen reader
  // has read it: after five seconds, or sooner when the user goes reading
  // the page (the focus leaves the canvas, or the caret moves into the
  // text). A screen reader reads the region's text as it comes to the
  // change, which on a busy machine may be most of a second later; text
  // gone by then is never said.
  let saidTimer = null;
  const saidFor = 5000;

  function unsay() {
    clearTimeout(saidTimer);
    saidText.data = '';
  }

  // One text node, changed in place: a new one each time would be told as
  // one more change.
  const saidText = said.appendChild(document.createTextNode(''));

  // The first question is the canvas's description rather than a live
  // region's news: a screen reader says it with the canvas as the page gets
  // the focus, or as it changes while the canvas has it. (Orca drops what a
  // live region says while it presents the page's first focus, which on a
  // busy machine may come at any moment.) From the first key typed on, the
  // live region says everything.
  const question = document.getElementById('question');

  function announce(text) {
    if (screen.hasAttribute('aria-describedby')) {
      question.textContent = text;
      return;
    }
    clearTimeout(saidTimer);
    saidText.data = text;
    saidTimer = setTimeout(unsay, saidFor);
  }

  function stackString(text) {
    const size = lengthBytesUTF8(text) + 1;
    const address = stackAlloc(size);
    stringToUTF8(text, address, size);
    return address;
  }

  // The bits page_key_down (page_frontend.cpp) takes and answers.
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0) |
      (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // A browser may refuse full screen (a frame without the permission): then
  // the page simply stays as it is.
  function toggleFullScreen() {
    const change = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    change.catch(() => {});
  }

  function keyDown(event) {
    if (event.isComposing || !ending.hidden) return;
    screen.removeAttribute('aria-describedby');
    // Called directly: while the program waits, ccall would answer with a
    // promise instead of whether the key is the program's.
    const stack = stackSave();
    const answer = Module['_page_key_down'](stackString(event.key), stackString(event.code), modifiers(event));
    stackRestore(stack);
    if (answer & 1) event.preventDefault();
    if ((answer & 2) && !event.repeat) toggleFullScreen();
  }

  // Insert is also the screen reader's own key (Orca's, held with another
  // key), and Firefox hands it to the page as well while Orca 48 reads: it is
  // the program's only when let go with no other key pressed meanwhile.
  let heldInsert = null;

  function typedKeyDown(event) {
    if (event.key === 'Insert') {
      if (!event.repeat) heldInsert = event;
      event.preventDefault();
      return;
    }
    keyDown(event);
  }

  function typedKeyUp(event) {
    if (event.key !== 'Insert' || !heldInsert) return;
    const insert = heldInsert;
    heldInsert = null;
    keyDown(insert);
  }

  // What a user types for the program, as against the keys a screen reader
  // moves through the page with (arrows, Home, Tab...) or takes with a
  // modifier, which Firefox hands to the page too while Orca 48 reads.
  function isTyping(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    return event.key.length === 1 || ['Enter', 'Backspace', 'Delete', 'Escape'].includes(event.key);
  }

  // The note is the button's description, so that it is said with the
  // button as the focus moves there.
  function showEnd(failed) {
    const note = failed ? 'failed' : 'ended';
    const restart = document.getElementById('restart');
    document.getElementById(note).hidden = false;
    restart.setAttribute('aria-describedby', note);
    ending.hidden = false;
    restart.focus();
    keys.hidden = true;
    layout();
  }

  function start() {
    startKeys();
    layout();
    window.addEventListener('resize', layout);
    if (window.screen.orientation) window.screen.orientation.addEventListener('change', layout);
    // A change of the device pixel ratio (zoom, another screen) fires no resize everywhere.
    const watchRatio = () => matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
      .addEventListener('change', () => { layout(); watchRatio(); }, { once: true });
    watchRatio();
    screen.addEventListener('keydown', typedKeyDown);
    screen.addEventListener('keyup', typedKeyUp);
    // The canvas is editable only for assistive technology: what a key the
    // program leaves to the browser would put in (a paste, a drop) is refused.
    screen.addEventListener('beforeinput', (event) => event.preventDefault());
    screen.addEventListener('blur', unsay);
    // Reading the page moves the caret through the screen's text (Orca in
    // Firefox, which leaves the focus where it is).
    document.addEventListener('selectionchange', () => {
      const caret = document.getSelection().anchorNode;
      if (caret && !screen.contains(caret)) unsay();
    });
    // Reading the page with a screen reader may take the focus off the
    // canvas; a key typed then brings it back and is the program's. The
    // reader's own keys leave it where the reader is.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Insert') heldInsert = null;
      if (event.target === screen || event.target.closest('button') || !ending.hidden || !isTyping(event)) return;
      screen.focus();
      keyDown(event);
    });
    document.addEventListener('mousedown', (event) => {
      if (ending.hidden) { event.preventDefault(); screen.focus(); }
    });
    document.getElementById('restart').addEventListener('click', () => location.reload());
    screen.focus();
  }

  return { suspend: suspend, wake: wake, requestPresent: requestPresent, drawPicture: drawPicture,
    drawCursor: drawCursor, showReading: showReading, announce: announce, showEnd: showEnd, start: start };
})();
// Before main, once the program's exports can be called.
Module['onRuntimeInitialized'] = Module['page'].start;
Module['onAbort'] = function () { Module['page'].showEnd(true); };
