'use strict';
// The page around the device: the window's controls and keys, and the clock that turns the
// browser's frames into simulated time.
(() => {
  const api = device.api;
  const lab = device.page;
  const element = id => document.getElementById(id);
  const canvas = element('oled');

  const resetKey = 'r';  // plain R: Ctrl+R would reload the page

  let keyboard = {};
  let lastPixels = null;  // the frame shown, for a repaint at another zoom or size
  let appSlug = 'varnel';

  function factor() {
    const area = element('oled-area');
    return lab.effectiveZoom(area.clientWidth, area.clientHeight, Number(element('zoom').value));
  }

  function repaint() {
    if (meshView.show(true)) return;
    const z = factor();
    oled.paint(canvas, lastPixels, z, element('grid').checked);
    element('fit-label').textContent = oled.fitText(z);
  }

  // Selectors and status follow the device; the canvas only when a pixel changed.
  function show() {
    element('pages').value = String(lab.pageIndex());
    element('paused').checked = api.paused;
    element('status').textContent = lab.status();
    if (meshView.show()) return;
    if (!lab.frameChanged()) return;
    lastPixels = api.frame();
    repaint();
  }

  // The window's refresh: the device draws its current screen, the page shows it.
  function refresh() {
    lab.render();
    show();
  }

  function tick(now) {
    lab.clock(now);
    if (lab.paintDue(now, Number(element('rate').value))) refresh();
    requestAnimationFrame(tick);
  }

  function hardwareReset() {
    api.reset();
    lab.restartClock(performance.now());
  }

  function onKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target.closest('select, input[type=file]')) return;  // arrows belong to the selector
    if (event.key === 'Tab' && api.nodes.length > 0) {
      event.preventDefault();  // Tab hands the keyboard focus to the next device node
      const nodes = api.nodes;
      api.focus(nodes[(nodes.indexOf(api.focused) + (event.shiftKey ? nodes.length - 1 : 1)) % nodes.length]);
      return;
    }
    if (event.key.toLowerCase() === resetKey) {
      event.preventDefault();
      if (!event.repeat) hardwareReset();
      return;
    }
    const name = keyboard[event.key];
    if (!name) return;
    event.preventDefault();  // no page scrolling, no second press of a focused button
    // Enter and MENU act once per press; a held arrow repeats the move.
    if (event.repeat && (name === 'enter' || name === 'menu')) return;
    api.key(name);
  }

  async function download(factorOfPng) {
    const blob = await oled.pngBlob(api.frame(), factorOfPng);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `${appSlug}-simulation.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function plate(text, action) {
    const button = document.createElement('button');
    button.className = 'plate';
    button.textContent = text;
    button.addEventListener('click', action);
    return button;
  }

  function buildLists() {
    const pages = element('pages');
    api.names.pages.forEach((name, i) => pages.add(new Option(name, String(i))));
    pages.addEventListener('change', () => api.page(Number(pages.value)));
    const events = element('events');
    for (const [name, title] of lab.eventTitles()) {
      const button = plate(title, () => api.event(name));
      button.dataset.event = name;
      events.append(button);
    }
  }

  // A command button says what the window's does (data-command: its scenario word).
  function titleCommands() {
    for (const [word, title] of lab.commandTitles()) {
      for (const button of document.querySelectorAll(`[data-command="${word}"]`)) button.textContent = title;
    }
  }

  // The refresh rates are the window's (simulator/FrontEndSession.h).
  function listRates() {
    for (const rate of lab.refreshRates()) {
      const option = new Option(`${rate} Hz`, String(rate), false, rate === lab.defaultRefreshRate());
      element('rate').append(option);
    }
  }

  function wireControls() {
    for (const button of document.querySelectorAll('[data-key]'))
      button.addEventListener('click', () => api.key(button.dataset.key));
    element('reset').addEventListener('click', hardwareReset);
    element('startanimation').addEventListener('click', lab.splash);
    element('preview').addEventListener('click', lab.preview);
    element('zoom').addEventListener('change', repaint);
    element('grid').addEventListener('change', repaint);
    element('paused').addEventListener('change', () => api.pause(element('paused').checked));
    element('png').addEventListener('click', () => download(1));
    element('png4').addEventListener('click', () => download(4));
    document.addEventListener('keydown', onKey);
    new ResizeObserver(() => lastPixels && repaint()).observe(element('oled-area'));
  }

  api.ready.then(
    () => {
      const appName = lab.appName();
      appSlug = lab.appSlug();
      document.title = `${appName} Simulator — SIMULATION`;
      element('header').textContent = `${appName} / Display Simulator`;
      keyboard = lab.keyboard();
      buildLists();
      titleCommands();
      listRates();
      wireControls();
      lab.onChange(show);
      // ?pause starts with the clock stopped, for tests and embedding that drive time themselves.
      if (new URLSearchParams(location.search).has('pause')) api.pause(true);
      refresh();
      requestAnimationFrame(tick);
    },
    error => {
      element('status').textContent = `SIMULATION: Gerät nicht geladen: ${error.message}`;
      element('status').classList.add('error');
    });
})();
