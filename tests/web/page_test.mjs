// The web page in headless Chromium, one case per run:
//   frames      the input script through window.varnel gives the native program's frames
//   controls    the same script through the page's buttons, keys and selector, read back from the canvas
//   clock       the running page moves time on its own; pause stops it; the refresh rate limits repaints
//   png         the PNG downloads decode (libpng) to the frame at factor 1 and 4
//   bad-input   unknown names and out-of-range values throw Errors naming the valid ones
//   scenario    scenario files picked in the page replay to the native frames, their steps listed as
//               they play; files that cannot be played show the native file:line:column messages
//   parity      each file of the parity corpus gets in the page the verdict its first line names,
//               the one the native reader gives too (tests/scenario/ParityCorpusTest.cpp)
//   screenshot  a picture of the page (for the README)
//   mesh        a mesh file (two devices, a relay, a bot) and keys sent to its nodes through
//               varnel.node(...) give every device node the native frames at each checkpoint; the
//               map and the timeline show the radio log, a clicked packet highlighted on both;
//               unknown nodes throw
//   mesh-controls  the same script through clicks on the grid's tiles and the page's keys, read
//               back from each tile's canvas: keys reach the focused node only
//   mesh-screenshot  a picture of the page with a mesh (for docs/mesh.md)
// Usage: node page_test.mjs CASE --site DIR --chromium PATH --script FILE --frames PROGRAM
//        --png-check PROGRAM --out DIR [--corpus DIR]
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const options = {};
for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];

const webDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../web');
const puppeteer = createRequire(path.join(webDir, 'package.json'))('puppeteer-core');

const failures = [];
function check(ok, message) {
  if (!ok) failures.push(message);
}

// Script lines as [command, argument].
function scriptSteps() {
  return fs.readFileSync(options.script, 'utf8').split('\n')
    .filter(line => line !== '' && !line.startsWith('#'))
    .map(line => {
      const space = line.indexOf(' ');
      return space < 0 ? [line, ''] : [line.slice(0, space), line.slice(space + 1)];
    });
}

// What the native program printed, in order: { kind: 'frame', name, hex } or { kind: 'problem', text }.
function nativeRecords() {
  const output = execFileSync(options.frames, [options.script], { encoding: 'utf8' });
  return output.trim().split('\n').map(line => {
    const [kind, rest] = [line.slice(0, line.indexOf(' ')), line.slice(line.indexOf(' ') + 1)];
    if (kind === 'frame') {
      const [name, hex] = rest.split(' ');
      return { kind, name, hex };
    }
    return { kind, text: rest };
  });
}

async function openPage(query = '?pause', viewport = {}) {
  fs.rmSync(options.out, { recursive: true, force: true });
  fs.mkdirSync(options.out, { recursive: true });
  // A fresh profile in the output folder; the network stays closed and nothing is downloaded.
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    userDataDir: path.join(options.out, 'profile'),
    args: ['--no-sandbox', '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.setViewport({ width: 1240, height: 800, ...viewport });
  await page.goto(pathToFileURL(path.join(options.site, 'index.html')).href + query);
  await page.evaluate(() => varnel.ready);
  return { browser, page, errors };
}

// The frame of the page's device, or of one device node of a mesh.
const frameHex = (page, node = null) => page.evaluate(node => Array.from((node ? varnel.node(node) : varnel).frame(),
  b => b.toString(16).padStart(2, '0')).join(''), node);

// The canvas (a mesh node's in the grid) read back into the 1024-byte page layout: the centre of
// each factor x factor square.
const canvasHex = (page, node = null) => page.evaluate(node => {
  const canvas = node ? document.querySelector(`#mesh-grid [data-node="${node}"] canvas`) : document.getElementById('oled');
  const factor = canvas.width / 128;
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const frame = new Uint8Array(1024);
  for (let y = 0; y < 64; ++y) {
    for (let x = 0; x < 128; ++x) {
      const at = ((y * factor + (factor >> 1)) * canvas.width + x * factor + (factor >> 1)) * 4;
      if (pixels[at] === 255) frame[(y >> 3) * 128 + x] |= 1 << (y & 7);
    }
  }
  return Array.from(frame, b => b.toString(16).padStart(2, '0')).join('');
}, node);

// The mesh node that the script's `node` line named last; its actions go to it.
let addressed = null;

async function apiStep(page, command, argument) {
  if (command === 'button') {
    await page.click(`#${argument}`);
    return;
  }
  if (command === 'node') {
    addressed = argument;
    return;
  }
  await page.evaluate((command, argument, node) => {
    const number = Number(argument);
    const device = node && command !== 'advance' ? varnel.node(node) : varnel;
    if (command === 'reset') device.reset();
    else if (command === 'menu' || command === 'advance') device[command](number);
    else device[command](argument);
  }, command, argument, addressed);
}

// Keys alternate between the keyboard and the on-screen buttons; events are their buttons, pages
// the selector, reset alternates between its button and the R key. Time and MENU clicks have no
// control of their own and go through the API.
const keyboardKeys = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', enter: 'Enter', menu: 'Escape' };
let useKeyboard = true;
async function controlStep(page, command, argument) {
  useKeyboard = !useKeyboard;
  if (command === 'node') {
    await page.click(`#mesh-grid [data-node="${argument}"]`);  // the keyboard focus goes to it
    addressed = argument;
  } else if (command === 'key') {
    if (useKeyboard) await page.keyboard.press(keyboardKeys[argument]);
    else await page.click(`[data-key="${argument}"]`);
  } else if (command === 'event') {
    await page.click(`[data-event="${argument}"]`);
  } else if (command === 'page') {
    const index = await page.evaluate(name => {
      const pages = varnel.names.pages;
      return /^\d+$/.test(name) ? Number(name) : pages.findIndex(page => page.toLowerCase() === name.toLowerCase());
    }, argument);
    await page.select('#pages', String(index));
  } else if (command === 'reset') {
    if (useKeyboard) await page.keyboard.press('r');
    else await page.click('#reset');
  } else {
    await apiStep(page, command, argument);
  }
}

// Picks the file in the page's chooser and waits for its replay (or its refusal) to end.
async function pickScenario(page, file, folder = path.dirname(options.script)) {
  const chooser = await page.$('#scenario-file');
  await page.$eval('#scenario', panel => delete panel.dataset.state);
  await chooser.uploadFile(path.join(folder, file));
  await page.waitForFunction(() => ['passed', 'failed', 'refused'].includes(document.getElementById('scenario').dataset.state),
    { timeout: 60000 });
  return page.$eval('#scenario', panel => ({
    state: panel.dataset.state,
    errors: panel.querySelector('#scenario-errors').hidden ? [] : panel.querySelector('#scenario-errors').textContent.split('\n'),
    verdict: panel.querySelector('#scenario-verdict').textContent,
    steps: [...panel.querySelectorAll('#scenario-steps li')].map(item => item.className),
  }));
}

// A YAML syntax error comes from two different parsers: both must refuse the file with a place,
// the words may differ. Every other problem must read the same in the page as natively.
function sameProblems(file, shown, expected) {
  const name = path.basename(file);
  if (expected.length === 1 && expected[0].includes(': YAML: ')) {
    return shown.length > 0 && shown.every(line => new RegExp(`^${name}:\\d+:\\d+: \\S`).test(line));
  }
  return JSON.stringify(shown) === JSON.stringify(expected);
}

async function replayScript(page, step, read) {
  const records = nativeRecords();
  let next = 0;
  let checkpoints = 0;
  for (const [command, argument] of scriptSteps()) {
    if (command === 'scenario') {
      const expected = [];
      while (records[next] && records[next].kind === 'problem') expected.push(records[next++].text);
      const shown = await pickScenario(page, argument);
      if (expected.length > 0) {
        check(shown.state === 'refused' && sameProblems(argument, shown.errors, expected),
          `${argument}: the page shows ${JSON.stringify(shown.errors)}, natively ${JSON.stringify(expected)}`);
      } else {
        check(shown.state === 'passed' && shown.steps.length > 0 && shown.steps.every(state => state === 'passed'),
          `${argument}: replay ${shown.state}, steps ${JSON.stringify(shown.steps)}`);
        // After the replay the page names the file and its verdict, as --run's PASS line does.
        const passLine = `PASS ${path.basename(argument)} · ${shown.steps.length} von ${shown.steps.length} Schritten`;
        check(shown.verdict === passLine, `${argument}: the verdict reads ${JSON.stringify(shown.verdict)}, not ${passLine}`);
      }
    } else if (command === 'frame') {
      ++checkpoints;
      // After a mesh file, one record per device node: "NAME/NODE".
      const nodes = await page.evaluate(() => varnel.nodes);
      for (const node of nodes.length > 0 ? nodes : [null]) {
        const name = node ? `${argument}/${node}` : argument;
        const record = records[next++];
        check(record && record.name === name && (await read(page, node)) === record.hex,
          `checkpoint ${name}: the page's frame differs from the native one`);
      }
    } else {
      await step(page, command, argument);
    }
  }
  check(checkpoints > 0 && next === records.length, `checkpoints: ${checkpoints} in the page, ${records.length} native records`);
}

async function framesCase() {
  const { browser, page, errors } = await openPage();
  await replayScript(page, apiStep, frameHex);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function controlsCase() {
  const { browser, page, errors } = await openPage('?pause', { hasTouch: true });
  await page.focus('body');
  for (const [button, title] of [['#startanimation', 'STARTANIMATION'], ['#preview', 'Preview']])
    check((await page.$eval(button, element => element.textContent)) === title, `${button} is titled as in the window`);
  await replayScript(page, controlStep, canvasHex);
  check((await page.$eval('#pages', select => select.value)) === '0',
    'the page selector follows the device back to Home after the reset');
  // A finger works as the mouse does.
  await (await page.$('[data-key="right"]')).tap();
  check((await page.$eval('#pages', select => select.value)) === '1', 'a tap on → moves to the next page');
  check((await canvasHex(page)) === (await frameHex(page)), 'the canvas shows the frame after the tap');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

// How often the canvas picture changed while sampled every 50 ms for ms, after a fresh boot splash
// (it animates for 2.5 s).
async function canvasChanges(page, ms) {
  await page.click('#startanimation');
  return page.evaluate(ms => new Promise(resolve => {
    const canvas = document.getElementById('oled');
    const picture = () => canvas.toDataURL();
    let last = picture();
    let changes = 0;
    const timer = setInterval(() => {
      const now = picture();
      if (now !== last) ++changes;
      last = now;
    }, 50);
    setTimeout(() => {
      clearInterval(timer);
      resolve(changes);
    }, ms);
  }), ms);
}

async function clockCase() {
  const { browser, page, errors } = await openPage('');
  await page.select('#rate', '60');
  const running = await canvasChanges(page, 1200);
  check(running >= 3, `at 60 Hz the splash animates on the page's own clock (${running} changes in 1.2 s)`);
  await page.select('#rate', '1');
  const slow = await canvasChanges(page, 2200);
  check(slow >= 1 && slow <= 3, `at 1 Hz the canvas is repainted once a second (${slow} changes in 2.2 s)`);
  await page.select('#rate', '60');
  await page.click('#paused');
  check(await page.evaluate(() => varnel.paused), 'the Pause checkbox pauses the page');
  const paused = await canvasChanges(page, 1200);
  check(paused === 0, `paused, the picture stands still (${paused} changes)`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function waitForFile(file) {
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise(resolve => setTimeout(resolve, 100));
  return fs.existsSync(file);
}

async function pngCase() {
  const { browser, page } = await openPage();
  const downloads = path.join(options.out, 'downloads');
  fs.mkdirSync(downloads);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.evaluate(() => { varnel.advance(3000); varnel.event('rx-packet'); varnel.page('Diagnostics'); });
  const frame = await frameHex(page);
  for (const [button, factor] of [['#png', 1], ['#png4', 4]]) {
    const file = path.join(downloads, 'varnel-simulation.png');
    fs.rmSync(file, { force: true });
    await page.click(button);
    check(await waitForFile(file), `${button}: no varnel-simulation.png downloaded`);
    try {
      execFileSync(options['png-check'], [file, String(factor), frame], { stdio: 'pipe' });
    } catch (error) {
      check(false, `${button}: ${error.stderr}`);
    }
  }
  await browser.close();
}

async function thrown(page, call) {
  return page.evaluate(call => {
    try {
      new Function(call)();
      return 'no error';
    } catch (error) {
      return `${error.name}: ${error.message}`;
    }
  }, call);
}

async function badInputCase() {
  const { browser, page, errors } = await openPage();
  const before = await frameHex(page);
  const cases = [
    ['varnel.key("jump")', /unknown key "jump"; valid keys: up, down, left, right, enter, menu$/],
    ['varnel.event("rx")', /unknown event "rx"; valid events: status-idle, rx-packet, .*noise-unknown$/],
    ['varnel.page("Nowhere")', /unknown page "Nowhere"; valid pages: 0 Home, 1 Timezone, .*12 Discovery$/],
    ['varnel.page(13)', /unknown page "13"/],
    ['varnel.key(183)', /unknown key 183/],
    ['varnel.menu(4)', /^RangeError: varnel.menu: clicks must be 1, 2 or 3/],
    ['varnel.advance(-5)', /^RangeError: varnel.advance: ms must be a whole number/],
  ];
  for (const [call, expected] of cases) {
    const message = await thrown(page, call);
    check(expected.test(message), `${call}: ${message}`);
  }
  check((await frameHex(page)) === before, 'a refused call leaves the frame as it was');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function scenarioCase() {
  const { browser, page, errors } = await openPage();
  await replayScript(page, apiStep, frameHex);
  // Listed as they play: while a replay runs, some steps are done and the others still to come.
  const seen = page.evaluate(() => new Promise(resolve => {
    const observer = new MutationObserver(() => {
      const items = [...document.querySelectorAll('#scenario-steps li')];
      const done = items.filter(item => item.classList.contains('passed')).length;
      if (done > 0 && done < items.length) {
        observer.disconnect();
        resolve(true);
      }
    });
    observer.observe(document.getElementById('scenario-steps'), { subtree: true, attributes: true, childList: true });
    setTimeout(() => resolve(false), 30000);
  }));
  await pickScenario(page, 'scenarios/replay.yaml');
  check(await seen, 'the steps are listed one by one as the replay plays them');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function parityCase() {
  const { browser, page, errors } = await openPage();
  const files = fs.readdirSync(options.corpus).filter(name => name.endsWith('.yaml')).sort();
  check(files.length >= 15, `the corpus holds ${files.length} files`);
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(options.corpus, file));
    const utf16 = bytes[0] === 0xff && bytes[1] === 0xfe;  // the corpus's UTF-16 file is little-endian
    const expected = (utf16 ? bytes.subarray(2).toString('utf16le') : bytes.toString('utf8')).split('\n')[0];
    const shown = await pickScenario(page, file, options.corpus);
    const verdict = shown.state === 'refused' ? shown.errors.join(' | ') : shown.state === 'passed' ? 'playable' : shown.state;
    check(`# verdict: ${verdict}` === expected, `${file}: the page says "${verdict}"; expected "${expected}"`);
  }
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function screenshotCase() {
  const { browser, page } = await openPage();
  await pickScenario(page, 'scenarios/replay.yaml');
  await page.evaluate(() => { varnel.event('gps-moving'); varnel.page('GPS Course'); });
  const file = path.join(options.out, 'web.png');
  await page.screenshot({ path: file });
  check(fs.statSync(file).size > 10000, 'the screenshot was written');
  await browser.close();
}

// The nodes, links and timeline bars the page draws, and the radio log behind them.
const meshDrawing = page => page.evaluate(() => ({
  sites: [...document.querySelectorAll('#mesh-map .site')].map(site => `${site.dataset.node}:${site.classList[1]}`),
  links: [...document.querySelectorAll('#mesh-map .link')].map(link => link.dataset.pair),
  bars: [...document.querySelectorAll('#mesh-timeline .bar')].map(bar => Number(bar.dataset.transmission)),
  marks: document.querySelectorAll('#mesh-timeline .rx').length,
}));

async function meshCase() {
  const { browser, page, errors } = await openPage();
  await replayScript(page, apiStep, frameHex);
  // The script ends with a lone scenario: no nodes to address until a mesh file comes again.
  check(/^Error: varnel.node: no mesh file is open; pick or drop one first$/.test(await thrown(page, 'varnel.node("Anna")')),
    'without a mesh, varnel.node names the reason');
  await pickScenario(page, '../../scenarios/mesh/bot-answer-two-hops.yaml');
  check(JSON.stringify(await page.evaluate(() => varnel.nodes)) === '["Anna","Ben"]', 'the device nodes are Anna and Ben');
  // The grid uses its room as the window's does: the columns that give the largest factor, the
  // window's small room around each display (the single display's margin left 1× and most room empty).
  const tiles = await page.evaluate(() => {
    const area = document.getElementById('oled-area').getBoundingClientRect();
    const canvases = [...document.querySelectorAll('#mesh-grid canvas')];
    const factor = canvases[0].width / 128;
    const fitsDouble = (area.width - 16) / 2 - 12 >= 128 * (factor + 1) && area.height - 18 - 12 >= 64 * (factor + 1);
    const fitsSingle = area.width - 12 >= 128 * (factor + 1) && (area.height - 8) / 2 - 18 - 12 >= 64 * (factor + 1);
    return { factor, fitsLarger: fitsDouble || fitsSingle, area: `${area.width}x${area.height}` };
  });
  check(tiles.factor >= 2 && !tiles.fitsLarger, `mesh tiles at ${tiles.factor}× in ${tiles.area}`);
  const cases = [
    ['varnel.node("Hill")', /^Error: varnel.node: unknown node "Hill"; valid nodes: Anna, Ben$/],
    ['varnel.node("Anna").key("jump")', /^Error: varnel.node\("Anna"\).key: unknown key "jump"; valid keys: up,/],
    ['varnel.node("Ben").menu(0)', /^RangeError: varnel.node\("Ben"\).menu: clicks must be 1, 2 or 3/],
    ['varnel.focus("Meteo")', /^Error: varnel.focus: unknown node "Meteo"; valid nodes: Anna, Ben$/],
  ];
  for (const [call, expected] of cases) {
    const message = await thrown(page, call);
    check(expected.test(message), `${call}: ${message}`);
  }

  // The map and the timeline: every node with its kind, the links in range, a bar for every
  // transmission of the last 20 simulated seconds and a mark for each of their receptions. Anna
  // asks the bot once more first.
  await page.evaluate(() => {
    varnel.advance(3000);  // Hill's last forward is over; a question now reaches it
    const anna = varnel.node('Anna');
    anna.page('Messages');
    for (const key of ['enter', 'enter', 'down', 'down', 'enter', 'enter', 'enter']) anna.key(key);
    varnel.advance(15000);
  });
  const drawn = await meshDrawing(page);
  const { log, now } = await page.evaluate(() => ({ log: device.page.mesh.log(), now: device.page.mesh.map().now_ms }));
  const recent = log.filter(entry => entry.event === 'tx' && entry.end_ms >= now - 20000);
  const recentIndices = new Set(recent.map(entry => entry.transmission));
  check(JSON.stringify(drawn.sites) === '["Anna:device","Hill:relay","Meteo:bot","Ben:device"]', `map sites ${drawn.sites}`);
  // Anna is 5 km from Meteo and Ben: she reaches them only through Hill.
  check(JSON.stringify(drawn.links) === '["Anna-Hill","Hill-Meteo","Hill-Ben","Meteo-Ben"]', `map links ${drawn.links}`);
  check(recent.length >= 3 && JSON.stringify(drawn.bars) === JSON.stringify(recent.map(entry => entry.transmission)),
    `timeline bars ${drawn.bars}, radio log ${[...recentIndices]}`);
  check(drawn.marks === log.filter(entry => entry.event === 'rx' && recentIndices.has(entry.transmission)).length,
    `timeline marks ${drawn.marks}`);
  // The names by the window's rule: every one written, none over a symbol or another name ("Beneo").
  const overlaps = await page.evaluate(() => {
    const box = element => element.getBoundingClientRect();
    const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const names = [...document.querySelectorAll('#mesh-map .site text.name')].map(box);
    const symbols = [...document.querySelectorAll('#mesh-map .site rect, #mesh-map .site path')].map(box);
    const found = [];
    names.forEach((name, i) => {
      if (symbols.some(symbol => meet(name, symbol))) found.push(`name ${i} over a symbol`);
      names.forEach((other, j) => { if (j > i && meet(name, other)) found.push(`names ${i} and ${j}`); });
    });
    return { count: names.length, found };
  });
  check(overlaps.count === 4 && overlaps.found.length === 0, `map names: ${overlaps.count}, ${overlaps.found.join(', ')}`);
  // A click on the bot's answer shows its packet: origin, number, hop, text, who heard it and who lost it.
  const answer = recent.find(entry => entry.node === 'Meteo' && entry.hops === 0);
  await page.click(`#mesh-timeline .bar[data-transmission="${answer.transmission}"]`);
  const shown = await page.$eval('#mesh-packet', panel => panel.textContent.split('\n'));
  const receptions = log.filter(entry => entry.event === 'rx' && entry.transmission === answer.transmission);
  const heard = receptions.filter(entry => entry.outcome === 'received')
    .map(entry => `${entry.node} (${entry.first_copy ? '' : 'Duplikat, '}SNR ${entry.snr_db.toFixed(1).replace('.', ',')} dB)`)
    .join(', ');
  check(shown[0].startsWith(`Paket Meteo #${answer.packet} · Sprung 0 · gesendet von Meteo · `) &&
    shown[1] === `#Varnel: „21 C, dry“ · Antwort auf ${answer.answers.origin} #${answer.answers.packet}` &&
    answer.answers.origin === 'Anna' && shown[2] === `gehört von: ${heard}` && heard.includes('Hill') &&
    shown[3].startsWith('verloren bei: '), `packet shown: ${JSON.stringify(shown)}`);
  // The packet is highlighted through the window's rule: every copy's bar across the rows, every
  // reception of those copies, and on the map its way hop by hop (Meteo to Hill, Hill on to Anna).
  const copies = recent.filter(entry => entry.origin === 'Meteo' && entry.packet === answer.packet);
  const copyNumbers = new Set(copies.map(entry => entry.transmission));
  const ways = log.filter(entry => entry.event === 'rx' && copyNumbers.has(entry.transmission))
    .map(entry => `${copies.find(copy => copy.transmission === entry.transmission).node}>${entry.node}`);
  const highlight = await page.evaluate(() => ({
    bars: [...document.querySelectorAll('#mesh-timeline .bar.in-packet')].map(bar => Number(bar.dataset.transmission)),
    marks: [...document.querySelectorAll('#mesh-timeline .rx.in-packet')].map(mark => `${mark.dataset.transmission}>${mark.dataset.node}`),
    hops: [...document.querySelectorAll('#mesh-map .hop')].map(line => line.dataset.hop),
    plainMarks: document.querySelectorAll('#mesh-timeline .rx:not(.in-packet)').length,
  }));
  const sorted = list => JSON.stringify([...list].sort());
  check(copies.length >= 2 && sorted(highlight.bars) === sorted(copyNumbers),
    `highlighted bars ${highlight.bars}, the packet's copies ${[...copyNumbers]}`);
  check(highlight.marks.length === ways.length && highlight.plainMarks > 0,
    `highlighted receptions ${highlight.marks.length} of ${ways.length} (${highlight.plainMarks} others)`);
  check(sorted(highlight.hops) === sorted(ways) && ways.includes('Meteo>Hill') && ways.includes('Hill>Anna'),
    `hops on the map ${highlight.hops}, the radio log's ${ways}`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

async function meshControlsCase() {
  const { browser, page, errors } = await openPage('?pause', { hasTouch: true });
  await page.focus('body');
  for (const [button, title] of [['#startanimation', 'STARTANIMATION'], ['#preview', 'Preview']])
    check((await page.$eval(button, element => element.textContent)) === title, `${button} is titled as in the window`);
  await replayScript(page, controlStep, canvasHex);
  check(await page.$eval('#mesh', mesh => mesh.hidden), 'after a lone scenario the mesh views are gone');
  // The running page moves the mesh's clock; Pause stops it.
  await pickScenario(page, '../../scenarios/mesh/bot-answer-two-hops.yaml');
  const meshMs = () => page.evaluate(() => device.page.mesh.map().now_ms);
  await page.click('#paused');
  const before = await meshMs();
  await new Promise(resolve => setTimeout(resolve, 1000));
  const ran = (await meshMs()) - before;
  check(ran >= 500 && ran <= 1500, `the mesh's clock ran ${ran} ms in one second`);
  // While time runs and the timeline moves, a click on a bar still shows its packet.
  // (By the bar's place: the element itself is replaced at every repaint. On a busy machine the
  // bar can move on between reading its place and the click, so the click gets a few tries.)
  let shownWhileRunning = '';
  for (let attempt = 0; attempt < 5 && !shownWhileRunning.startsWith('Paket Anna #1'); ++attempt) {
    const { x, y } = await page.$eval('#mesh-timeline .bar[data-transmission="1"]', bar => {
      const box = bar.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    await page.mouse.click(x, y);
    shownWhileRunning = await page.$eval('#mesh-packet', panel => panel.textContent);
  }
  check(shownWhileRunning.startsWith('Paket Anna #1 · Sprung 1 · gesendet von Hill'),
    `a click on a bar of the running timeline shows its packet: ${JSON.stringify(shownWhileRunning)}`);
  await page.click('#paused');
  const stopped = await meshMs();
  await new Promise(resolve => setTimeout(resolve, 500));
  check((await meshMs()) === stopped, 'paused, the mesh stands still');
  // Tab hands the keyboard focus on; keys and buttons then reach that node only, even after a
  // call addressed to another one.
  await page.evaluate(() => { varnel.node('Ben').page('GPS Course'); varnel.node('Anna').page('Home'); });
  await page.keyboard.press('Tab');
  check((await page.evaluate(() => varnel.focused)) === 'Ben', 'Tab gives Ben the focus');
  check((await page.$eval('#pages', select => select.selectedOptions[0].text)) === 'GPS Course',
    'the page selector follows the focus to Ben');
  const anna = await frameHex(page, 'Anna');
  await page.click('#preview');
  check((await frameHex(page, 'Anna')) === anna, 'Preview goes to the focused node only');
  await page.keyboard.press('ArrowRight');
  check((await frameHex(page, 'Anna')) === anna && (await canvasHex(page, 'Ben')) === (await frameHex(page, 'Ben')),
    'with Ben focused, a key leaves Anna as she was and the canvas shows the new frame of Ben');
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
  await browser.close();
}

// The bot's answer to Anna crossing the mesh: a forward on the air, the grid, the map and the
// timeline with the question's packet shown.
async function meshScreenshotCase() {
  const { browser, page } = await openPage();
  await pickScenario(page, '../../scenarios/mesh/bot-answer-two-hops.yaml');
  await page.evaluate(() => {
    varnel.advance(3000);  // Hill's last forward is over; a question now reaches it
    const anna = varnel.node('Anna');
    anna.page('Messages');
    for (const key of ['enter', 'enter', 'down', 'down', 'enter', 'enter', 'enter']) anna.key(key);
    // On to the moment the bot's answer is forwarded by Hill.
    for (let i = 0; i < 400 && !document.querySelector('#mesh-map .site.relay.sending'); ++i) varnel.advance(50);
    varnel.focus('Ben');
  });
  const bar = await page.$('#mesh-timeline .bar');
  check(bar !== null, 'the timeline shows transmissions');
  if (bar) await bar.click();
  const file = path.join(options.out, 'web-mesh.png');
  // The grid, the map and the timeline: the part of the page that the mesh adds.
  const clip = await page.evaluate(() => {
    const top = document.getElementById('oled-area').getBoundingClientRect();
    const bottom = document.getElementById('mesh').getBoundingClientRect();
    return { x: top.left, y: top.top, width: top.width, height: bottom.bottom - top.top };
  });
  await page.screenshot({ path: file, clip });
  check(fs.statSync(file).size > 10000, 'the screenshot was written');
  await browser.close();
}

const cases = {
  frames: framesCase, controls: controlsCase, clock: clockCase, png: pngCase, 'bad-input': badInputCase, scenario: scenarioCase,
  parity: parityCase, screenshot: screenshotCase, mesh: meshCase, 'mesh-controls': meshControlsCase,
  'mesh-screenshot': meshScreenshotCase,
};
if (!cases[testCase]) {
  console.error(`unknown case ${testCase}; cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
await cases[testCase]();
for (const failure of failures) console.error(`FAIL ${failure}`);
console.log(failures.length === 0 ? `PASS web ${testCase}` : `FAIL web ${testCase}: ${failures.length} problem(s)`);
process.exit(failures.length === 0 ? 0 : 1);
