'use strict';
// window.varnel: the device behind the page, for the page's own controls and for anyone who
// embeds or automates it. Every call that changes the device leaves frame() showing its result;
// a name outside the shared table throws an Error that lists the valid ones. After a mesh file,
// varnel.node(name) addresses each device node, and the plain calls go to the node that has the
// keyboard focus.
const device = (() => {
  const frameBytes = 1024;
  const maxAdvanceMs = 3600 * 1000;  // one call; longer runs are several calls
  const menuClicks = [1, 2, 3];
  let wasm = null;
  let calls = null;
  let names = null;
  let paused = false;
  let mesh = null;  // { devices: [names], focused: name } after a mesh file
  let meshesOpened = 0;
  const listeners = [];

  function changed() {
    for (const listener of listeners) listener();
  }

  function mustBeReady(what) {
    if (!calls) throw new Error(`varnel.${what}: the device is still loading; await varnel.ready first`);
  }

  function lines(text) {
    return text === '' ? [] : text.split('\n');
  }

  // "name<TAB>title" lines as [name, title] pairs.
  function namedLines(text) {
    return lines(text).map(line => line.split('\t'));
  }

  function unknown(what, kind, name, valid) {
    return new Error(`varnel.${what}: unknown ${kind} ${JSON.stringify(name)}; valid ${kind}s: ${valid.join(', ')}`);
  }

  // Runs one device call and tells the page; calls that return 0 did not know the name.
  function named(what, kind, call, name, valid) {
    mustBeReady(what);
    if (typeof name !== 'string' || !call(name)) throw unknown(what, kind, name, valid);
    changed();
  }

  function meshDevice(what, name) {
    mustBeReady(what);
    if (!mesh) throw new Error(`varnel.${what}: no mesh file is open; pick or drop one first`);
    if (!mesh.devices.includes(name)) throw unknown(what, 'node', name, mesh.devices);
    return name;
  }

  // The calls that act on a device: the focused node of a mesh, or the one named.
  function deviceCalls(prefix, node) {
    const act = () => {
      if (mesh) calls.meshAct(node());
    };
    return {
      key(name) {
        named(`${prefix}key`, 'key', calls && (key => (act(), calls.key(key))), name, names ? names.keys : []);
      },
      // Physical MENU clicks with the device's timing: 1 back, 2 sound, 3 lock or unlock.
      menu(clicks) {
        mustBeReady(`${prefix}menu`);
        if (!menuClicks.includes(clicks)) throw new RangeError(`varnel.${prefix}menu: clicks must be 1, 2 or 3, not ${clicks}`);
        act();
        calls.menu(clicks);
        changed();
      },
      event(name) {
        named(`${prefix}event`, 'event', calls && (event => (act(), calls.event(event))), name, names ? names.events : []);
      },
      // A home page by its menu name (any letter case) or its number 0 to 12.
      page(nameOrNumber) {
        const valid = names ? names.pages.map((name, i) => `${i} ${name}`) : [];
        const text = Number.isInteger(nameOrNumber) ? String(nameOrNumber) : nameOrNumber;
        named(`${prefix}page`, 'page', calls && (page => (act(), calls.page(page))), text, valid);
      },
      // The hardware RESET key: a normal reset that keeps the settings.
      reset() {
        mustBeReady(`${prefix}reset`);
        act();
        calls.reset();
        changed();
      },
      frame() {
        mustBeReady(`${prefix}frame`);
        const at = mesh ? calls.meshFrame(mesh.devices.indexOf(node())) : calls.frame();
        return wasm.HEAPU8.slice(at, at + frameBytes);
      },
    };
  }

  const api = {
    ...deviceCalls('', () => mesh.focused),
    // Simulated milliseconds, whether or not the page is paused.
    advance(ms) {
      mustBeReady('advance');
      if (!Number.isInteger(ms) || ms < 0 || ms > maxAdvanceMs)
        throw new RangeError(`varnel.advance: ms must be a whole number from 0 to ${maxAdvanceMs}, not ${ms}`);
      calls.advance(ms);
      changed();
    },
    // One device node of the mesh: key, menu, event, page, reset and frame as above.
    node(name) {
      meshDevice('node', name);
      return deviceCalls(`node(${JSON.stringify(name)}).`, () => name);
    },
    // The mesh's device nodes by name, in file order; empty without a mesh.
    get nodes() {
      return mesh ? [...mesh.devices] : [];
    },
    // Gives a device node the keyboard focus (the plain calls above go to it); the status line
    // and the page selector follow it.
    focus(name) {
      mesh.focused = meshDevice('focus', name);
      calls.meshAct(name);
      changed();
    },
    get focused() {
      return mesh ? mesh.focused : null;
    },
    // Stops or resumes the page's clock; keys, events and advance still work while paused.
    pause(on) {
      paused = Boolean(on);
      changed();
    },
    get paused() {
      return paused;
    },
    // The valid names: { keys, events, pages }.
    get names() {
      mustBeReady('names');
      return { keys: [...names.keys], events: [...names.events], pages: [...names.pages] };
    },
  };

  // What the page itself needs beyond the public calls.
  const page = {
    onChange(listener) {
      listeners.push(listener);
    },
    // The page's clock at the browser's time (performance.now()); the device gets the whole
    // milliseconds since the last call unless paused, as the window's clock does.
    clock(now) {
      calls.clock(now, paused ? 0 : 1);
    },
    // After a RESET: the time spent before it is not handed to the new device.
    restartClock(now) {
      calls.clockRestart(now);
    },
    // The window's paint throttle: true, and counted as painted, when a frame is due at rate Hz.
    paintDue: (now, rate) => calls.paintDue(now, rate) === 1,
    // True, and kept as the frame shown, when the device's frame differs from the one shown last.
    frameChanged: () => calls.frameChanged() === 1,
    // The window's zoom rule for an area of the page and the zoom selector's value.
    effectiveZoom: (width, height, requested) => calls.effectiveZoom(width, height, requested),
    // The factor of one display of a mesh's grid in an area of that size (the window's tile rule).
    tileZoom: (width, height, requested) => calls.tileZoom(width, height, requested),
    tileMargin: () => calls.tileMargin(),
    // The window's keyboard: the device key's name by the web name of the computer key.
    keyboard: () => Object.fromEntries(lines(calls.keyboard()).map(line => line.split('\t'))),
    render() {
      calls.render();
    },
    // STARTANIMATION and Preview, on the focused node of a mesh.
    splash() {
      if (mesh) calls.meshAct(mesh.focused);
      calls.splash();
      changed();
    },
    preview() {
      if (mesh) calls.meshAct(mesh.focused);
      calls.preview();
      changed();
    },
    pageIndex: () => calls.pageIndex(),
    status: () => calls.status(),
    appName: () => calls.appName(),
    appSlug: () => calls.appSlug(),
    eventTitles: () => namedLines(calls.eventTitles()),
    commandTitles: () => namedLines(calls.commandTitles()),
    // The mesh map's names by the window's placement rule: a [left, top] or null per label.
    placeLabels: (width, height, gap, labels) => lines(calls.placeLabels([`${width} ${height} ${gap}`,
      ...labels.map(l => `${l.left} ${l.top} ${l.width} ${l.height} ${l.textWidth} ${l.textHeight} ${l.rank}`)].join('\n')))
      .map(line => line === '-' ? null : line.split(' ').map(Number)),
    // The window's refresh rates in Hz, and the one it starts at.
    refreshRates: () => lines(calls.refreshRates()).map(Number),
    defaultRefreshRate: () => calls.defaultRefreshRate(),
    // The scenario document tree as the page's YAML parser walks it; the adding calls are false
    // once the tree is too large to be a scenario file.
    tree: {
      clear: () => calls.treeClear(),
      openMap: (line, column) => calls.treeOpenMap(line, column) === 1,
      openSequence: (line, column) => calls.treeOpenSequence(line, column) === 1,
      close: () => calls.treeClose(),
      scalar: (text, line, column) => calls.treeScalar(text, line, column) === 1,
      none: (line, column) => calls.treeNull(line, column) === 1,
    },
    scenario: {
      maxBytes: () => calls.scenarioMaxBytes(),
      // The problems as "file:line:column: message" lines; none when it can be played.
      compile: file => lines(calls.scenarioCompile(file)),
      // The text rules both readers share, before the YAML reader: [] or one message.
      checkText: (file, text) => {
        const bytes = new TextEncoder().encode(text);
        return lines(calls.scenarioCheckText(file, bytes, bytes.length));
      },
      labels: () => lines(calls.scenarioLabels()),
      start() {
        calls.scenarioStart();
        const devices = lines(calls.meshDevices());
        mesh = devices.length > 0 ? { devices, focused: devices[0] } : null;
        ++meshesOpened;
        changed();
      },
      step() {
        const flags = calls.scenarioStep();
        const outcome = {
          passed: (flags & 1) !== 0, snapshot: (flags & 2) !== 0, ends: (flags & 4) !== 0,
          message: calls.scenarioMessage(), ms: calls.scenarioStepMs(),
        };
        changed();
        return outcome;
      },
    },
  };

  // The mesh for the page's map and timeline.
  page.mesh = {
    active: () => mesh !== null,
    // Changes whenever a file is played, so that the views start over.
    generation: () => meshesOpened,
    map: () => JSON.parse(calls.meshMap()),
    logSize: () => calls.meshLogSize(),
    log: () => lines(calls.meshLog().trimEnd()).map(line => JSON.parse(line)),
    // The packet that transmission carried, by the window's rule (mesh/PacketPath): the numbers of
    // its copies and each of their receptions as { transmission, node }.
    packetPath(transmission) {
      const [copies = '', ...heard] = calls.meshPacketPath(transmission).split('\n');
      return {
        transmissions: copies === '' ? [] : copies.split(' ').map(Number),
        receptions: heard.map(line => {
          const tab = line.indexOf('\t');
          return { transmission: Number(line.slice(0, tab)), node: line.slice(tab + 1) };
        }),
      };
    },
  };

  api.ready = createVarnelModule().then(module => {
    wasm = module;
    calls = varnelCalls(module);
    oled.learnLayout(calls.pixelByte, calls.pixelMask);
    names = { keys: lines(calls.keyNames()), events: lines(calls.eventNames()), pages: lines(calls.pageNames()) };
    calls.start();
    return api;
  });

  window.varnel = api;
  return { api, page };
})();
