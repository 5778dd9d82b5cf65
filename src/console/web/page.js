// The page around the program: the canvas and its place in the window, the
// keyboard, the waits of the program, the blinking cursor, full screen and
// the end note. Runs before the program starts.
Module['page'] = (function () {
  'use strict';
  const width = 640;
  const height = 350;
  const frame = document.getElementById('frame');
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const ending = document.getElementById('ending');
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

  // The picture's 4:3 area in whole device pixels, so that the nearest-
  // neighbour scaling is the same on every screen and sharp on HiDPI ones.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const deviceWidth = Math.round(window.innerWidth * ratio);
    const deviceHeight = Math.round(window.innerHeight * ratio);
    const stack = stackSave();
    const area = stackAlloc(16);
    Module['_page_picture_area'](deviceWidth, deviceHeight, area);
    const [x, y, w, h] = HEAP32.subarray(area >> 2, (area >> 2) + 4);
    stackRestore(stack);
    frame.style.left = x / ratio + 'px';
    frame.style.top = y / ratio + 'px';
    frame.style.width = w / ratio + 'px';
    frame.style.height = h / ratio + 'px';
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
    // Called directly: while the program waits, ccall would answer with a
    // promise instead of whether the key is the program's.
    const stack = stackSave();
    const answer = Module['_page_key_down'](stackString(event.key), stackString(event.code), modifiers(event));
    stackRestore(stack);
    if (answer & 1) event.preventDefault();
    if ((answer & 2) && !event.repeat) toggleFullScreen();
  }

  function showEnd(failed) {
    document.getElementById(failed ? 'failed' : 'ended').hidden = false;
    ending.hidden = false;
    document.getElementById('restart').focus();
  }

  function start() {
    layout();
    window.addEventListener('resize', layout);
    // A change of the device pixel ratio (zoom, another screen) fires no resize everywhere.
    const watchRatio = () => matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
      .addEventListener('change', () => { layout(); watchRatio(); }, { once: true });
    watchRatio();
    screen.addEventListener('keydown', keyDown);
    document.addEventListener('mousedown', (event) => {
      if (ending.hidden) { event.preventDefault(); screen.focus(); }
    });
    document.getElementById('restart').addEventListener('click', () => location.reload());
    screen.focus();
  }

  return { suspend: suspend, wake: wake, requestPresent: requestPresent, drawPicture: drawPicture,
    drawCursor: drawCursor, showEnd: showEnd, start: start };
})();
// Before main, once the program's exports can be called.
Module['onRuntimeInitialized'] = Module['page'].start;
Module['onAbort'] = function () { Module['page'].showEnd(true); };
