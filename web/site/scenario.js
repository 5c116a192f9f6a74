'use strict';
// Scenario files in the page: read with the yaml package, then checked and played by the same
// compiler and player as `varnel-simulator --run`, on the page's own device, one step at a time
// with its outcome in the list. Stored snapshot pictures stay on disk, so snapshot steps are
// shown, not compared.
(() => {
  const api = device.api;
  const lab = device.page;
  const element = id => document.getElementById(id);
  const panel = element('scenario');
  const errors = element('scenario-errors');
  const steps = element('scenario-steps');
  // How long a played step stays on screen: its simulated time, within these bounds.
  const shortestShowMs = 150;
  const longestShowMs = 1000;
  const nullWords = ['', '~', 'null', 'Null', 'NULL'];
  let playing = 0;  // the replay running now; a newer file stops an older replay
  let pausedBefore = null;  // the page's pause setting before the first of the replays running now

  // A file saved as UTF-16 with its byte-order mark reads as the runner reads it (the same
  // messages when it is broken); any other file as UTF-8.
  function utf16Text(bytes, little) {
    const order = little ? 'UTF-16LE' : 'UTF-16BE';
    if (bytes.length % 2 !== 0) throw new Error(`the file starts as ${order} but has an odd number of bytes`);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const units = [];
    for (let at = 2; at < bytes.length; at += 2) {
      const unit = view.getUint16(at, little);
      const low = unit >= 0xd800 && unit < 0xdc00 && at + 3 < bytes.length ? view.getUint16(at + 2, little) : 0;
      if (low >= 0xdc00 && low < 0xe000) {
        units.push(unit, low);
        at += 2;
        continue;
      }
      if (unit >= 0xd800 && unit < 0xe000) throw new Error(`the ${order} file has half of a surrogate pair at byte ${at}`);
      units.push(unit);
    }
    let text = '';
    for (let from = 0; from < units.length; from += 4096) text += String.fromCharCode(...units.slice(from, from + 4096));
    return text;
  }

  async function fileText(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes[0] === 0xff && bytes[1] === 0xfe) return utf16Text(bytes, true);
    if (bytes[0] === 0xfe && bytes[1] === 0xff) return utf16Text(bytes, false);
    return new TextDecoder().decode(bytes);
  }

  // What became of the file, by its name: playing, PASS or FAIL with the count of steps, as --run says it.
  function showVerdict(text, state) {
    const verdict = element('scenario-verdict');
    verdict.textContent = text;
    verdict.hidden = text === '';
    verdict.dataset.state = state;
  }

  function showErrors(lines) {
    errors.textContent = lines.join('\n');
    errors.hidden = lines.length === 0;
  }

  // The document tree as the compiler takes it: kind, 1-based line and column, scalar text. An
  // empty value has no place of its own; it takes its key's (or its list's), as on the desktop.
  // False once the tree went beyond the limits.
  function send(node, yamlDocument, lineCounter, around) {
    const yaml = scenarioYaml;
    if (yaml.isAlias(node)) node = node.resolve(yamlDocument);
    const empty = !node || (yaml.isScalar(node) && node.type === 'PLAIN' && node.source === '');
    const at = empty || !node.range ? around : lineCounter.linePos(node.range[0]);
    if (yaml.isMap(node)) {
      if (!lab.tree.openMap(at.line, at.col)) return false;
      for (const pair of node.items) {
        const keyAt = pair.key && pair.key.range ? lineCounter.linePos(pair.key.range[0]) : at;
        if (!send(pair.key, yamlDocument, lineCounter, at) || !send(pair.value, yamlDocument, lineCounter, keyAt)) {
          return false;
        }
      }
      lab.tree.close();
      return true;
    }
    if (yaml.isSeq(node)) {
      if (!lab.tree.openSequence(at.line, at.col)) return false;
      for (const item of node.items) {
        if (!send(item, yamlDocument, lineCounter, at)) return false;
      }
      lab.tree.close();
      return true;
    }
    if (!empty && yaml.isScalar(node) && !(node.type === 'PLAIN' && nullWords.includes(String(node.value)))) {
      return lab.tree.scalar(String(node.value), at.line, at.col);
    }
    return lab.tree.none(at.line, at.col);
  }

  // "file:line:column: message" for each syntax error, or nothing when the text parses.
  function parse(name, text) {
    const refused = lab.scenario.checkText(name, text);
    if (refused.length > 0) return { problems: refused };
    const lineCounter = new scenarioYaml.LineCounter();
    // Every scalar as its text (the compiler reads numbers and words itself); duplicate keys are
    // kept so that the compiler can point at them.
    const yamlDocument = scenarioYaml.parseDocument(text, {
      lineCounter, schema: 'failsafe', uniqueKeys: false, prettyErrors: false,
    });
    if (yamlDocument.errors.length > 0) {
      return { problems: yamlDocument.errors.map(error => {
        const { line, col } = lineCounter.linePos(error.pos[0]);
        return `${name}:${line}:${col}: ${error.message.split('\n')[0]}`;
      }) };
    }
    lab.tree.clear();
    send(yamlDocument.contents, yamlDocument, lineCounter, { line: 1, col: 1 });
    return { problems: [] };  // a tree beyond the limits is reported by the compile step
  }

  const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

  // The page's clock runs again as it did before the replays.
  function endReplays() {
    if (pausedBefore === null) return;
    api.pause(pausedBefore);
    pausedBefore = null;
  }

  function listSteps(labels) {
    steps.replaceChildren(...labels.map(label => {
      const item = document.createElement('li');
      item.textContent = label;
      return item;
    }));
    return [...steps.children];
  }

  async function play(name, replay) {
    const items = listSteps(lab.scenario.labels());
    panel.dataset.state = 'playing';
    if (pausedBefore === null) pausedBefore = api.paused;
    api.pause(true);  // the scenario's time is its own
    lab.scenario.start();
    showVerdict(`${name} läuft …`, 'playing');
    let failed = 0;
    for (const item of items) {
      if (replay !== playing) return;  // a newer file took over
      item.classList.add('playing');
      item.scrollIntoView({ block: 'nearest' });
      const outcome = lab.scenario.step();
      item.classList.remove('playing');
      item.classList.add(outcome.passed ? 'passed' : 'failed');
      if (outcome.snapshot) item.textContent += ' (Bild nicht verglichen)';
      if (!outcome.passed) {
        ++failed;
        item.textContent += ` — ${outcome.message}`;
      }
      await pause(Math.min(Math.max(outcome.ms, shortestShowMs), longestShowMs));
      if (outcome.ends) break;
    }
    showErrors(failed === 0 ? [] : [`FAIL ${name}: ${failed} Schritt(e) fehlgeschlagen`]);
    const played = items.filter(item => item.classList.contains('passed') || item.classList.contains('failed')).length;
    showVerdict(failed === 0 ? `PASS ${name} · ${played} von ${items.length} Schritten`
                             : `FAIL ${name} · ${failed} von ${played} gespielten Schritten fehlgeschlagen`,
                failed === 0 ? 'passed' : 'failed');
    panel.dataset.state = failed === 0 ? 'passed' : 'failed';
    endReplays();
  }

  async function load(file) {
    const replay = ++playing;
    steps.replaceChildren();
    showVerdict('', 'none');
    let problems = [];
    if (file.size > lab.scenario.maxBytes()) {
      problems = [`${file.name}: larger than ${lab.scenario.maxBytes()} bytes`];
    } else {
      let text = null;
      try {
        text = await fileText(file);
      } catch (error) {
        problems = [`${file.name}:1:1: ${error.message}`];
      }
      try {
        if (text !== null) ({ problems } = parse(file.name, text));
      } catch (error) {
        problems = [`${file.name}: ${error.message}`];  // e.g. nesting too deep for the parser itself
      }
      if (problems.length === 0) problems = lab.scenario.compile(file.name);
    }
    showErrors(problems);
    if (problems.length === 0) {
      await play(file.name, replay);
      return;
    }
    showVerdict(`FAIL ${file.name} · nicht gespielt`, 'refused');
    panel.dataset.state = 'refused';
    endReplays();
  }

  function start() {
    const picker = element('scenario-file');
    picker.addEventListener('change', () => {
      if (picker.files.length > 0) load(picker.files[0]);
      picker.value = '';  // the same file again replays it again
    });
    document.addEventListener('dragover', event => {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', event => {
      event.preventDefault();
      document.body.classList.remove('dropping');
      if (event.dataTransfer.files.length > 0) load(event.dataTransfer.files[0]);
    });
  }

  api.ready.then(start, () => {});
})();
