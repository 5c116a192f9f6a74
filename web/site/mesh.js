'use strict';
// A mesh file in the page: every device node's OLED in a grid (a click gives a node the keyboard
// focus), the map of the nodes with the links in range and the transmission on the air, and the
// radio timeline, one row per node, scrolling with simulated time; a click on a bar shows the packet.
const meshView = (() => {
  const api = device.api;
  const lab = device.page;
  const element = id => document.getElementById(id);
  const svgSpace = 'http://www.w3.org/2000/svg';
  const timelineSpanMs = 20000;
  // How long after its end a transmission's receivers stay marked on the map.
  const marksStayMs = 2500;
  const outcomeWords = {
    received: 'empfangen', collision: 'Kollision', 'half-duplex': 'sendete selbst', lost: 'Zufallsverlust',
  };
  // "SNR 7,3 dB": a reception's signal over noise and interference, as the radio log has it.
  const snrText = reception => `SNR ${reception.snr_db.toFixed(1).replace('.', ',')} dB`;
  let tiles = null;  // node name -> { figure, canvas, pixels }
  let generation = -1;  // of the mesh the views show
  let tileFactor = 0;
  let logSize = -1;
  let transmissions = [];
  let receptions = [];
  let selected = null;  // the transmission whose packet is shown
  let packet = { transmissions: [], receptions: [] };  // its way (lab.mesh.packetPath)
  let drawnFor = '';  // what the map and timeline show: the time, the log and the selection

  function svg(name, attributes = {}, text = null) {
    const node = document.createElementNS(svgSpace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== null) node.textContent = text;
    return node;
  }

  function titled(node, text) {
    node.append(svg('title', {}, text));
    return node;
  }

  function buildGrid() {
    const grid = element('mesh-grid');
    tiles = new Map();
    tileFactor = 0;
    grid.replaceChildren(...api.nodes.map(name => {
      const figure = document.createElement('figure');
      figure.className = 'node';
      figure.dataset.node = name;
      const caption = document.createElement('figcaption');
      caption.textContent = name;
      const canvas = document.createElement('canvas');
      canvas.width = oled.width;
      canvas.height = oled.height;
      figure.append(caption, canvas);
      figure.addEventListener('click', () => api.focus(name));
      tiles.set(name, { figure, canvas, pixels: null });
      return figure;
    }));
  }

  // As the window's grid: the number of columns that gives every tile the largest whole factor in
  // the area, the grid's gaps and each tile's caption taken off its share.
  const columnGap = 16;
  const rowGap = 8;
  const captionHeight = 18;
  function layout() {
    const area = element('oled-area');
    const room = 2 * lab.tileMargin();
    let best = { columns: 1, z: 0 };
    for (let columns = 1; columns <= tiles.size; ++columns) {
      const rows = Math.ceil(tiles.size / columns);
      const width = (area.clientWidth - (columns - 1) * columnGap) / columns;
      const height = (area.clientHeight - (rows - 1) * rowGap) / rows - captionHeight;
      const fits = width - room >= oled.width && height - room >= oled.height;
      const z = fits ? lab.tileZoom(width, height, Number(element('zoom').value)) : 0;
      if (z > best.z) best = { columns, z };
    }
    // Not even the display's own size fits them all: as many side by side as fit at it, and the rows scroll.
    if (best.z === 0) best = { columns: Math.max(1, Math.floor((area.clientWidth + columnGap) / (oled.width + room + columnGap))), z: 1 };
    return best;
  }

  function paintTiles(force) {
    const { columns, z } = layout();
    const columnsShown = `repeat(${columns}, auto)`;
    const gridBox = element('mesh-grid');
    if (gridBox.style.gridTemplateColumns !== columnsShown) gridBox.style.gridTemplateColumns = columnsShown;
    const grid = element('grid').checked;
    for (const [name, tile] of tiles) {
      tile.figure.classList.toggle('focused', name === api.focused);
      const frame = api.node(name).frame();
      if (!force && z === tileFactor && tile.pixels && frame.every((byte, i) => byte === tile.pixels[i])) continue;
      tile.pixels = frame;
      oled.paint(tile.canvas, frame, z, grid);
    }
    tileFactor = z;
    element('fit-label').textContent = oled.fitText(z);
  }

  function readLog() {
    const size = lab.mesh.logSize();
    if (size === logSize) return;
    logSize = size;
    const entries = lab.mesh.log();
    transmissions = entries.filter(entry => entry.event === 'tx');
    receptions = entries.filter(entry => entry.event === 'rx');
  }

  const on = (entry, now) => entry.start_ms <= now && now < entry.end_ms;

  // The map's names: the font of #mesh-map text, measured on a canvas of no size.
  const labelFont = '10px';
  const labelHeight = 12;
  const labelGap = 2;
  const markRadius = 13;  // a reception's ring, the widest thing drawn around a node
  const measuring = document.createElement('canvas');

  function drawMap(map) {
    const box = element('mesh-map');
    const width = box.clientWidth || 320;
    const height = box.clientHeight || 220;
    const pad = 28;
    const xs = map.nodes.map(node => node.x);
    const ys = map.nodes.map(node => node.y);
    const [minX, maxY] = [Math.min(...xs), Math.max(...ys)];
    const spanX = Math.max(...xs) - minX || 1;
    const spanY = maxY - Math.min(...ys) || 1;
    const scale = Math.min((width - 2 * pad) / spanX, (height - 2 * pad) / spanY);
    const left = (width - spanX * scale) / 2;
    const top = (height - spanY * scale) / 2;
    // North up: a larger y is higher on the map.
    const place = node => [left + (node.x - minX) * scale, top + (maxY - node.y) * scale];
    const now = map.now_ms;
    const airborne = transmissions.filter(entry => on(entry, now));
    const senders = new Set(airborne.map(entry => entry.node));
    const parts = [];
    for (const link of map.links) {
      const [a, b] = [map.nodes[link.a], map.nodes[link.b]];
      const [ax, ay] = place(a);
      const [bx, by] = place(b);
      // The margin above the sensitivity sets the width: a thin line barely reaches.
      const margin = Math.min(Math.max(link.dbm - map.sensitivity_dbm, 0), 30);
      const active = senders.has(a.name) || senders.has(b.name);
      parts.push(titled(svg('line', {
        x1: ax, y1: ay, x2: bx, y2: by, class: active ? 'link active' : 'link', 'stroke-width': 1 + margin / 6,
        'data-pair': `${a.name}-${b.name}`,
      }), `${a.name} – ${b.name}: ${link.dbm.toFixed(1)} dBm`));
    }
    const recent = transmissions.filter(entry => entry.end_ms <= now && now - entry.end_ms < marksStayMs);
    const recentIndices = new Set(recent.map(entry => entry.transmission));
    const outcomes = new Map();  // node name -> outcome of the latest reception among the recent ones
    for (const reception of receptions) {
      if (recentIndices.has(reception.transmission)) outcomes.set(reception.node, reception.outcome);
    }
    // The names by the window's rule (mesh/LabelPlacement): none covers a symbol or another name.
    const measure = measuring.getContext('2d');
    measure.font = `${labelFont} ${getComputedStyle(box).fontFamily}`;
    const marks = map.nodes.map(node => {
      const [x, y] = place(node);
      return { left: x - markRadius, top: y - markRadius, width: 2 * markRadius, height: 2 * markRadius,
        textWidth: Math.ceil(measure.measureText(node.name).width) + 2, textHeight: labelHeight,
        rank: node.kind === 'device' ? 0 : 1 };
    });
    const names = lab.placeLabels(width, height, labelGap, marks);
    map.nodes.forEach((node, i) => {
      const [x, y] = place(node);
      const group = svg('g', { class: `site ${node.kind}${senders.has(node.name) ? ' sending' : ''}`, 'data-node': node.name });
      if (outcomes.has(node.name)) group.append(svg('circle', { cx: x, cy: y, r: 13, class: `mark ${outcomes.get(node.name)}` }));
      if (node.kind === 'device') group.append(svg('rect', { x: x - 8, y: y - 5, width: 16, height: 10 }));
      else if (node.kind === 'relay') group.append(svg('path', { d: `M${x} ${y - 8}l8 14h-16z` }));
      else group.append(svg('path', { d: `M${x} ${y - 8}l8 8l-8 8l-8-8z` }));
      if (names[i]) {
        const [left, top] = names[i];
        group.append(svg('text', { x: left + marks[i].textWidth / 2, y: top + labelHeight - 3, 'text-anchor': 'middle',
          class: 'name' }, node.name));
      }
      parts.push(titled(group, `${node.name} (${{ device: 'Gerät', relay: 'Relais', bot: 'Bot' }[node.kind]}) · ` +
        `${node.x} m, ${node.y} m${outcomes.has(node.name) ? ` · ${outcomeWords[outcomes.get(node.name)]}` : ''}`));
    });
    parts.push(...packetHops(map, place));
    box.replaceChildren(...parts);
  }

  // The selected packet's way, hop by hop as the window draws it: each copy's sender to every node
  // that took it intact (an arrowhead at the receiver), a thin dashed line to those that lost it.
  function packetHops(map, place) {
    const at = name => place(map.nodes.find(node => node.name === name));
    const hops = [];
    for (const { transmission, node } of packet.receptions) {
      const sent = transmissions.find(entry => entry.transmission === transmission);
      const reception = receptions.find(entry => entry.transmission === transmission && entry.node === node);
      if (!sent || !reception) continue;
      const [fx, fy] = at(sent.node);
      const [tx, ty] = at(node);
      const intact = reception.outcome === 'received';
      hops.push(svg('line', { x1: fx, y1: fy, x2: tx, y2: ty, class: intact ? 'hop' : 'hop lost',
        'data-hop': `${sent.node}>${node}` }));
      const length = Math.hypot(tx - fx, ty - fy);
      if (!intact || length < 2 * markRadius) continue;
      const [ux, uy] = [(tx - fx) / length, (ty - fy) / length];
      const [px, py] = [tx - ux * markRadius, ty - uy * markRadius];
      hops.push(svg('path', { class: 'hop-head',
        d: `M${px} ${py}L${px - ux * 9 - uy * 5} ${py - uy * 9 + ux * 5}L${px - ux * 9 + uy * 5} ${py - uy * 9 - ux * 5}z` }));
    }
    return hops;
  }

  function drawTimeline(map) {
    const box = element('mesh-timeline');
    const labelWidth = 70;
    const rowHeight = 18;
    const axisHeight = 16;
    const width = box.clientWidth || 600;
    const height = axisHeight + rowHeight * map.nodes.length;
    box.setAttribute('height', height);
    const now = map.now_ms;
    const from = Math.max(0, now - timelineSpanMs);
    const x = ms => labelWidth + (ms - from) * (width - labelWidth - 16) / timelineSpanMs;
    const row = name => map.nodes.findIndex(node => node.name === name);
    const copies = new Set(packet.transmissions);
    const heard = new Set(packet.receptions.map(r => `${r.transmission}>${r.node}`));
    const parts = [];
    for (let s = Math.ceil(from / 1000); s * 1000 <= from + timelineSpanMs; ++s) {
      if (s % 5 !== 0) continue;
      parts.push(svg('line', { x1: x(s * 1000), y1: axisHeight - 4, x2: x(s * 1000), y2: height, class: 'tick' }));
      parts.push(svg('text', { x: x(s * 1000), y: 11, 'text-anchor': 'middle', class: 'axis' }, `${s} s`));
    }
    map.nodes.forEach((node, i) => parts.push(svg('text', { x: 4, y: axisHeight + i * rowHeight + 13 }, node.name)));
    for (const entry of transmissions) {
      if (entry.end_ms < from) continue;
      const left = Math.max(x(entry.start_ms), labelWidth);
      const bar = svg('rect', {
        x: left, y: axisHeight + row(entry.node) * rowHeight + 3, width: Math.max(2, x(entry.end_ms) - left), height: 10,
        class: `bar${entry.hops === 0 ? '' : ' forwarded'}${on(entry, now) ? ' on-air' : ''}` +
          `${copies.has(entry.transmission) ? ' in-packet' : ''}${selected === entry.transmission ? ' selected' : ''}`,
        'data-transmission': entry.transmission,
      });
      parts.push(titled(bar, `${entry.node}: ${entry.origin} #${entry.packet}`));
    }
    for (const reception of receptions) {
      if (reception.at_ms < from) continue;
      const at = x(reception.at_ms);
      const top = axisHeight + row(reception.node) * rowHeight + 13;
      const kind = reception.outcome === 'received' && !reception.first_copy ? 'duplicate' : reception.outcome;
      const ours = heard.has(`${reception.transmission}>${reception.node}`) ? ' in-packet' : '';
      parts.push(svg('path', { d: `M${at} ${top}l-4 5h8z`, class: `rx ${kind}${ours}`,
        'data-transmission': reception.transmission, 'data-node': reception.node }));
    }
    box.replaceChildren(...parts);
  }

  // The selected transmission's packet: origin, number, hop, text, who heard it, who lost it and why.
  function showPacket() {
    const panel = element('mesh-packet');
    const entry = transmissions.find(candidate => candidate.transmission === selected);
    if (!entry) {
      panel.textContent = 'Ein Balken der Zeitleiste zeigt sein Paket.';
      return;
    }
    const heard = receptions.filter(r => r.transmission === selected && r.outcome === 'received');
    const lost = receptions.filter(r => r.transmission === selected && r.outcome !== 'received');
    const content = entry.kind === 'advert' ? 'Advert' : entry.kind === 'discovery' ? 'Discovery-Anfrage'
      : `${entry.channel}: „${entry.text}“`;
    const answers = entry.answers ? ` · Antwort auf ${entry.answers.origin} #${entry.answers.packet}` : '';
    panel.textContent = [
      `Paket ${entry.origin} #${entry.packet} · Sprung ${entry.hops} · gesendet von ${entry.node} · ` +
        `${entry.start_ms.toFixed(0)}–${entry.end_ms.toFixed(0)} ms`,
      `${content}${answers}`,
      `gehört von: ${heard.map(r => `${r.node} (${r.first_copy ? '' : 'Duplikat, '}${snrText(r)})`).join(', ') || 'niemandem'}`,
      `verloren bei: ${lost.map(r => `${r.node} (${outcomeWords[r.outcome]}, ${snrText(r)})`).join(', ') || 'niemandem'}`,
    ].join('\n');
  }

  // A press on a bar selects its packet. The timeline is redrawn as time runs, so the press is
  // taken where it lands (a click would need the same bar under both its press and its release).
  element('mesh-timeline').addEventListener('pointerdown', event => {
    const bar = event.target.closest('.bar');
    if (!bar) return;
    selected = Number(bar.dataset.transmission);
    show(true);
  });

  // Everything from the mesh as it stands; force repaints the tiles (zoom, grid or size changed).
  function show(force = false) {
    const active = lab.mesh.active();
    element('mesh').hidden = !active;
    element('oled').hidden = active;
    element('mesh-grid').hidden = !active;
    if (!active) return false;
    if (generation !== lab.mesh.generation()) {
      generation = lab.mesh.generation();
      buildGrid();
      logSize = -1;
      selected = null;
      packet = { transmissions: [], receptions: [] };
      drawnFor = '';
    }
    paintTiles(force);
    readLog();
    const map = lab.mesh.map();
    // Redrawn only when something changed, so that a bar stays put under the pointer.
    const state = JSON.stringify([map, logSize, selected]);
    if (force || state !== drawnFor) {
      drawnFor = state;
      packet = selected === null ? { transmissions: [], receptions: [] } : lab.mesh.packetPath(selected);
      drawMap(map);
      drawTimeline(map);
      showPacket();
    }
    return true;
  }

  return { show };
})();
