// The browser side of the game's platform layer: the page's hidden text field, which brings up a
// phone's keyboard and takes typed, pasted and composed text for the game; sound that starts with
// the first tap and rests while the tab is hidden; and `Module.rollProbe()`, a read-only view of
// the game's state for the browser test.
(function () {
  'use strict';
  var page = Module['rollPage'] = Module['rollPage'] || {};

  // --- Text entry ---------------------------------------------------------------------------
  var field = document.getElementById('text-input');
  if (!field) {
    field = document.createElement('input');
    field.id = 'text-input';
    field.type = 'text';
    field.setAttribute('autocomplete', 'off');
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;pointer-events:none';
    document.body.appendChild(field);
  }
  var wanted = false;      // the game takes text now
  var composing = '';      // what the input method is composing
  var inComposition = false;
  var committedEarly = false;

  // Hands text to the game one code point at a time (nothing to allocate on either side).
  function send(text, isComposition) {
    if (!Module['_roll_web_text_char']) return;
    for (var i = 0; i < text.length;) {
      var cp = text.codePointAt(i);
      Module['_roll_web_text_char'](cp);
      i += cp > 0xFFFF ? 2 : 1;
    }
    Module['_roll_web_text_end'](isComposition ? 1 : 0);
  }
  var KEY_BACKSPACE = 0, KEY_RETURN = 1;
  function key(which) {
    if (!Module['_roll_web_key']) return;
    Module['_roll_web_key'](which, 1);
    Module['_roll_web_key'](which, 0);
  }
  function focusField() {
    try { field.focus({ preventScroll: true }); } catch (e) { field.focus(); }
  }

  // Called by the game: x, y, w, h is where its field is, in CSS pixels from the top-left.
  page.textInput = function (active, x, y, w, h) {
    wanted = !!active;
    if (wanted) {
      field.style.left = x + 'px';
      field.style.top = y + 'px';
      field.style.width = Math.max(1, w) + 'px';
      field.style.height = Math.max(1, h) + 'px';
      field.value = '';
      composing = '';
      inComposition = false;
      focusField();
    } else {
      field.blur();
      field.value = '';
      composing = '';
      inComposition = false;
    }
  };

  field.addEventListener('keydown', function (e) {
    // A paste shortcut goes to the browser, which pastes into the field (an 'input' event);
    // the game's own key handling would read a clipboard the page cannot reach.
    if ((e.ctrlKey || e.metaKey) && (e.key === 'v' || e.key === 'V')) {
      e.stopPropagation();
      return;
    }
    // Return while an input method composes: the composed text is kept before the game takes
    // the Return as the end of the entry.
    if (e.key === 'Enter' && inComposition && composing) {
      send(composing, false);
      composing = '';
      committedEarly = true;
    }
  });
  // Typed characters reach the game through 'input' events only, never also as key presses.
  field.addEventListener('keypress', function (e) { e.stopPropagation(); });

  field.addEventListener('beforeinput', function (e) {
    // An on-screen keyboard's backspace arrives as an edit, not as a key the game has seen.
    if (e.inputType === 'deleteContentBackward' && !inComposition && !e.isComposing) {
      e.preventDefault();
      key(KEY_BACKSPACE);
    } else if (e.inputType === 'insertLineBreak') {
      e.preventDefault();
      key(KEY_RETURN);
    }
  });
  field.addEventListener('input', function (e) {
    if (inComposition || e.isComposing) return;  // the composition events carry it
    if (field.value) send(field.value, false);
    field.value = '';
  });
  field.addEventListener('compositionstart', function () {
    inComposition = true;
    committedEarly = false;
    composing = '';
  });
  field.addEventListener('compositionupdate', function (e) {
    composing = e.data || '';
    send(composing, true);
  });
  field.addEventListener('compositionend', function (e) {
    inComposition = false;
    if (!committedEarly) send(e.data || composing, false);
    committedEarly = false;
    composing = '';
    field.value = '';
  });

  // A browser only shows the keyboard for a focus given during a tap; when the game asked
  // between taps, or the field lost the focus, the next tap gives it.
  function refocus() {
    if (wanted && document.activeElement !== field) focusField();
  }
  window.addEventListener('touchend', refocus, true);
  window.addEventListener('mouseup', refocus, true);

  // --- Sound ----------------------------------------------------------------------------------
  // Browsers start audio only after a gesture; SDL opens its audio context at start-up.
  function audioContext() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext ? sdl.audioContext : null;
  }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume().catch(function () {});
  }
  ['pointerup', 'touchend', 'mouseup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });
  // The game pauses its sounds when the tab is hidden; the context rests too, and a tab that has
  // had its tap resumes it when it is shown again.
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) {
      if (ctx.state === 'running') ctx.suspend().catch(function () {});
    } else {
      resumeAudio();
    }
  });

  // --- Probe ----------------------------------------------------------------------------------
  function readString(ptr) {
    var heap = Module['HEAPU8'] || (typeof HEAPU8 !== 'undefined' ? HEAPU8 : null);
    if (!ptr || !heap) return '';
    var end = ptr;
    while (heap[end]) ++end;
    return new TextDecoder('utf-8').decode(heap.subarray(ptr, end));
  }
  // The game's state as the web build reports it (scene, pause, place, name, coins, the
  // controls on screen with their CSS rectangles); null before the game runs.
  Module['rollProbe'] = function () {
    if (!Module['_roll_web_probe']) return null;
    var text = readString(Module['_roll_web_probe']());
    return text ? JSON.parse(text) : null;
  };
  Module['rollAudioState'] = function () {
    var ctx = audioContext();
    return ctx ? ctx.state : 'none';
  };
})();
