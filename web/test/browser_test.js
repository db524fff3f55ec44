// The page in a real browser: Debian's headless Chromium, driven over the
// DevTools protocol, opens the built page from its files, types each of the
// three examples into the fields as a user would, calculates, and compares
// every result label with what the desktop program prints for the same
// design (`velmora --batch` on the design file the page saves). A bad field
// must bring the desktop program's message. One calculation's time in the
// browser is measured and printed.
//
//   node web/test/browser_test.js PAGE_DIR VELMORA [--screenshots DIR]
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

let WebSocket;
try {
  WebSocket = require('ws');
} catch {
  WebSocket = require('/usr/share/nodejs/ws');
}

const [pageDir, velmora] = process.argv.slice(2, 4);
const shotsAt = process.argv.indexOf('--screenshots');
const shotsDir = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!pageDir || !velmora) {
  console.error('usage: browser_test.js PAGE_DIR VELMORA [--screenshots DIR]');
  process.exit(2);
}

// --- A small DevTools client --------------------------------------------------
class DevTools {
  constructor(url) {
    this.ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    this.next = 1;
    this.pending = new Map();
    this.waiters = [];
    this.ws.on('message', (data) => {
      const m = JSON.parse(data.toString());
      if (m.id && this.pending.has(m.id)) {
        const { resolve, reject } = this.pending.get(m.id);
        this.pending.delete(m.id);
        if (m.error) reject(new Error(m.error.message));
        else resolve(m.result);
      } else if (m.method) {
        this.waiters = this.waiters.filter((w) => !(w.method === m.method && (w.resolve(m.params), true)));
      }
    });
  }
  open() {
    return new Promise((resolve, reject) => { this.ws.once('open', resolve); this.ws.once('error', reject); });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  event(method) {
    return new Promise((resolve) => this.waiters.push({ method, resolve }));
  }
  close() { this.ws.close(); }
}

function launchBrowser(profile) {
  const chromium = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--allow-file-access-from-files', `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let err = '';
    const timer = setTimeout(() => reject(new Error('the browser did not start:\n' + err)), 30000);
    chromium.stderr.on('data', (d) => {
      err += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) { clearTimeout(timer); resolve({ chromium, url: m[1] }); }
    });
    chromium.on('exit', (code) => reject(new Error(`the browser ended (${code}):\n${err}`)));
  });
}

// --- The checks -----------------------------------------------------------------
let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : '\n     ' + detail}`);
}

// The desktop program's answer for a design file the page saved.
function desktopAnswer(designText) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-job-'));
  const job = path.join(dir, 'design.velmora');
  fs.writeFileSync(job, designText);
  let out;
  try {
    out = execFileSync(velmora, ['--batch', job], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (e) {
    // A design the calculation refuses is an answer too (exit code 4).
    if (e.status !== 4) throw e;
    out = e.stdout;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return JSON.parse(out.toString()).calculation;
}

async function main() {
  const started = Date.now();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-browser-'));
  const { chromium, url } = await launchBrowser(profile);
  const cdp = new DevTools(url);
  try {
    await cdp.open();
    const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
    const send = (method, params) => cdp.send(method, params, sessionId);
    const evaluate = async (expression) => {
      const r = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
      return r.result.value;
    };
    await send('Page.enable');
    await send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });
    const loaded = cdp.event('Page.loadEventFired');
    await send('Page.navigate', { url: pathToFileURL(path.resolve(pageDir, 'index.html')).href });
    await loaded;
    await evaluate('Velmora.ready.then(() => true)');
    const form = await evaluate('VELMORA_FORM');

    // A click where a user clicks: the middle of the element, after opening
    // the menu it sits in.
    async function click(selector) {
      await evaluate(`(() => { const d = document.querySelector(${JSON.stringify(selector)}).closest('details');
                                if (d && !d.open) d.querySelector('summary').click(); })()`);
      const box = await evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
                                      e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();
                                      return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
      for (const type of ['mousePressed', 'mouseReleased'])
        await send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
    const dialogText = () => evaluate(`document.getElementById('dialog').hidden ? null : document.getElementById('dialog-text').textContent`);
    async function answerDialog(button) {
      const text = await dialogText();
      if (text !== null) await click('#' + button);
      return text;
    }
    // Replaces a field's text by typing: focus, select all, type.
    async function type(control, text) {
      await evaluate(`(() => { const e = document.getElementById(${JSON.stringify(control)}); e.focus(); e.select(); })()`);
      await send('Input.insertText', { text });
    }
    const fieldTexts = (calc) => evaluate(`(${JSON.stringify(calc.fields.map((f) => f.control))}).map((c) => document.getElementById(c).value)`);
    const labelTexts = (calc) => evaluate(`Object.fromEntries(${JSON.stringify(calc.results.map((r) => r.control))}.map((c) => [c, document.getElementById(c).textContent]))`);

    for (const circuit of form.circuits) {
      const calc = form.calculations.find((c) => c.kind === circuit.exampleKind);
      // The example's texts as the page's example command writes them.
      await click('#clear');
      await answerDialog('dialog-yes');
      await click('#example-' + circuit.circuit);
      check((await answerDialog('dialog-yes')) === form.messages.example, `${circuit.name}: the example asks first`);
      const texts = await fieldTexts(calc);
      // Typed into a cleared form, laid out by its calculation.
      await click('#clear');
      await answerDialog('dialog-yes');
      await click('#calculate-' + calc.kind);
      await answerDialog('dialog-ok');
      for (let i = 0; i < calc.fields.length; i++) await type(calc.fields[i].control, texts[i]);
      await click('#calculate-' + calc.kind);
      const message = await answerDialog('dialog-ok');
      check(message === null, `${calc.title}: the typed example calculates`, message);
      const shown = await labelTexts(calc);
      const desktop = desktopAnswer(await evaluate('Velmora.designText()'));
      check(Array.isArray(desktop.labels), `${calc.title}: the desktop program calculates the same design`, JSON.stringify(desktop));
      const desktopLabels = Object.fromEntries((desktop.labels || []).map((l) => [l.label, l.text]));
      check(JSON.stringify(Object.keys(desktopLabels).sort()) === JSON.stringify(calc.results.map((r) => r.control).sort()),
            `${calc.title}: the page shows the desktop program's labels`, Object.keys(desktopLabels).join(' '));
      for (const r of calc.results)
        check(shown[r.control] === desktopLabels[r.control], `${calc.title}: ${r.control} = ${shown[r.control]}`,
              `the desktop program shows ${desktopLabels[r.control]}`);

      // The report: Windows-1251 lines ending in CR LF with every label's text.
      const report = Buffer.from(await evaluate('Array.from(Velmora.reportBytes())'));
      const reportText = new TextDecoder('windows-1251').decode(report);
      let utf8 = true;
      try { new TextDecoder('utf-8', { fatal: true }).decode(report); } catch { utf8 = false; }
      check(!utf8 && report.includes(Buffer.from('\r\n')) && !reportText.replace(/\r\n/g, '').includes('\n') &&
            reportText.includes(form.circuits[calc.circuit].name.split(' ')[0]),
            `${calc.title}: the report is Windows-1251 with CR LF`);
      check(calc.results.every((r) => reportText.includes(r.hint) && reportText.includes(shown[r.control])),
            `${calc.title}: the report names every result`);

      // The design file opens again to the same results.
      await evaluate(`(async () => { const t = new TextEncoder().encode(Velmora.designText());
                        await Velmora.openDesignBytes(t); })()`);
      check(JSON.stringify(await labelTexts(calc)) === JSON.stringify(shown), `${calc.title}: the saved design opens to the same results`);
      // The design check and the synthesis of the calculated design: the
      // core's tables as HTML, its plots as SVG.
      await click('#design-check');
      check(await dialogText() === null, `${calc.title}: the design check opens`, await answerDialog('dialog-ok'));
      const checkView = await evaluate(`(() => ({
          rows: document.querySelectorAll('#check-tables table tbody tr').length,
          verdicts: document.querySelectorAll('#check-tables tr.pass, #check-tables tr.fail, #check-tables tr.borderline').length,
          candidates: document.querySelectorAll('#check-resistors table').length,
          resistors: document.querySelectorAll('#check-resistors input').length,
          plots: document.querySelectorAll('#check-plots svg').length,
          curves: document.querySelectorAll('#check-plots svg path').length }))()`);
      const resistors = form.circuits[calc.circuit].resistors.length;
      check(checkView.rows > 0 && checkView.verdicts > 0 && checkView.resistors === resistors && checkView.candidates === resistors &&
            checkView.plots > 0 && checkView.curves >= checkView.plots,
            `${calc.title}: the check shows its table, each resistor's candidates and its plots`, JSON.stringify(checkView));
      await click('#synthesis');
      check(await dialogText() === null, `${calc.title}: the synthesis opens`, await answerDialog('dialog-ok'));
      const synthesisView = await evaluate(`(() => ({
          headline: document.getElementById('synthesis-headline').textContent,
          tables: document.querySelectorAll('#synthesis-tables table').length,
          plot: document.querySelectorAll('#synthesis-plot svg').length }))()`);
      check(synthesisView.headline !== '' && synthesisView.plot === 1 && synthesisView.tables + (await evaluate(`document.querySelectorAll('#synthesis-binding li').length`)) > 0,
            `${calc.title}: the synthesis gives its verdict, tables and region`, JSON.stringify(synthesisView));
      if (shotsDir) await screenshots(send, evaluate, shotsDir, circuit.circuit);
    }

    // A bad field: the desktop program's message for the same texts.
    const first = form.calculations[0];
    await click('#example-0');
    await answerDialog('dialog-yes');
    await type(first.fields[1].control, '12a');
    await click('#calculate-' + first.kind);
    const pageMessage = await answerDialog('dialog-ok');
    const refused = desktopAnswer(await evaluate('Velmora.designText()'));
    check(pageMessage !== null && pageMessage === refused.message, `a bad ${first.fields[1].symbol} brings the desktop program's message`,
          `page: ${pageMessage}\n     desktop: ${refused.message}`);
    check(Object.values(await labelTexts(first)).every((t) => t === ''), 'no result stays on screen after a refused calculation');

    // One calculation, as the menu runs it in the core: the mean of a batch,
    // the best of several batches, so that another process taking the
    // machine for a while does not count as the calculation's time.
    await click('#example-1');
    await answerDialog('dialog-yes');
    const batches = 10, runs = 200;
    const timing = await evaluate(`(() => { const r = { op: 'calculate', kind: ${form.calculations[3].kind}, fields: Velmora.state.fields };
                                     Velmora.call(r); const means = [];
                                     for (let b = 0; b < ${batches}; b++) {
                                       const t0 = performance.now();
                                       for (let i = 0; i < ${runs}; i++) Velmora.call(r);
                                       means.push((performance.now() - t0) / ${runs});
                                     }
                                     return { best: Math.min(...means), mean: means.reduce((a, b) => a + b) / means.length }; })()`);
    const ms = timing.best;
    const shownMs = await evaluate(`(() => { const t0 = performance.now(); Velmora.calculate(${form.calculations[3].kind});
                                      return performance.now() - t0; })()`);
    console.log(`one calculation in the browser: ${ms.toFixed(4)} ms (best mean of ${batches} batches of ${runs}; ` +
                `mean of all ${timing.mean.toFixed(4)} ms); with the form drawn: ${shownMs.toFixed(2)} ms`);
    check(ms < 1, 'a calculation takes under 1 ms in the browser', `${ms} ms`);
  } finally {
    cdp.close();
    chromium.kill();
    await new Promise((r) => chromium.once('exit', r));
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// The page at a phone's width and a desktop's with the first example; the
// other examples' check and synthesis at a desktop's.
async function screenshots(send, evaluate, dir, circuit) {
  fs.mkdirSync(dir, { recursive: true });
  const shots = circuit === 0 ? [['web-page-phone.png', 390, 844, true], ['web-page-desktop.png', 1280, 900, false]]
                              : circuit === 1 ? [['web-page-check-two-cascade.png', 1280, 900, false]] : [];
  for (const [name, width, height, mobile] of shots) {
    await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile });
    await evaluate('window.scrollTo(0, 0)');
    const shot = await send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
    fs.writeFileSync(path.join(dir, name), Buffer.from(shot.data, 'base64'));
  }
  await send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
