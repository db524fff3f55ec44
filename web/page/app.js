// The page's behaviour: it keeps the form (field texts, the calculation laid
// out, the results shown) and asks the core for everything else. The form's
// rows come from form.js, which the build writes from the core's own rows.
'use strict';

(function () {
  const FORM = window.VELMORA_FORM;
  const byKind = new Map(FORM.calculations.map((c) => [c.kind, c]));
  const $ = (id) => document.getElementById(id);

  // Every field starts as "0", as in the desktop window and after clearing.
  const state = { layout: 1, shown: 0, labels: {}, fields: {} };
  const zeroFields = () => { for (const n of FORM.allFields) state.fields[n] = '0'; };
  zeroFields();

  let callCore = null;
  const ready = VelmoraCore().then((module) => {
    callCore = (request) => module.ccall('velmora_call', 'string', ['string'], [request]);
  });

  function call(request) {
    return JSON.parse(callCore(JSON.stringify(request)));
  }

  function formRequest(op) {
    return { op, layout: state.layout, kind: state.shown, fields: state.fields, labels: state.labels };
  }

  // --- Messages and questions, as the desktop's message boxes ---------------
  function dialog(caption, text, question) {
    return new Promise((resolve) => {
      $('dialog-caption').textContent = caption;
      $('dialog-text').textContent = text;
      $('dialog-yes').hidden = !question;
      $('dialog-no').hidden = !question;
      $('dialog-ok').hidden = question;
      $('dialog').hidden = false;
      const close = (answer) => {
        $('dialog').hidden = true;
        for (const id of ['dialog-yes', 'dialog-no', 'dialog-ok']) $(id).onclick = null;
        resolve(answer);
      };
      $('dialog-yes').onclick = () => close(true);
      $('dialog-no').onclick = () => close(false);
      $('dialog-ok').onclick = () => close(true);
      (question ? $('dialog-yes') : $('dialog-ok')).focus();
    });
  }
  const showMessage = (text) => dialog(FORM.title, text, false);
  const ask = (text) => dialog(FORM.attention, text, true);

  // --- The form -------------------------------------------------------------
  function render() {
    if (!state.shown) hideViews();
    const calc = byKind.get(state.layout);
    $('layout-title').textContent = calc.title;
    const fields = $('fields');
    fields.replaceChildren();
    for (const f of calc.fields) {
      const label = document.createElement('label');
      label.htmlFor = f.control;
      label.textContent = f.hint;
      const input = document.createElement('input');
      input.id = f.control;
      input.inputMode = 'decimal';
      input.autocomplete = 'off';
      input.value = state.fields[f.number];
      input.title = f.hint;
      input.setAttribute('aria-label', f.hint);
      input.addEventListener('input', () => { state.fields[f.number] = input.value; });
      fields.append(label, input);
    }
    const results = $('results');
    results.replaceChildren();
    for (const r of calc.results) {
      const caption = document.createElement('span');
      caption.className = 'caption';
      caption.textContent = r.hint;
      const out = document.createElement('output');
      out.id = r.control;
      out.title = r.hint;
      out.textContent = state.shown ? (state.labels[r.control] || '') : '';
      results.append(caption, out);
    }
  }

  // Layout and reset first, so that no earlier result stays on screen.
  function calculate(kind) {
    state.layout = kind;
    state.shown = 0;
    state.labels = {};
    render();
    const answer = call({ op: 'calculate', kind, fields: state.fields });
    if (!answer.ok) return showMessage(answer.message);
    state.labels = answer.labels;
    state.shown = kind;
    render();
    return Promise.resolve();
  }

  async function example(circuit) {
    if (!(await ask(FORM.messages.example))) return;
    const answer = call({ op: 'example', circuit });
    Object.assign(state.fields, answer.fields);
    state.layout = answer.layout;
    state.shown = 0;
    state.labels = {};
    render();
  }

  async function clearData() {
    if (!(await ask(FORM.messages.clear))) return;
    zeroFields();
    state.layout = 1;
    state.shown = 0;
    state.labels = {};
    render();
  }

  // --- Files: downloads out, a chosen file in ---------------------------------
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  function reportBytes() {
    const answer = call(formRequest('report'));
    const raw = atob(answer.base64);
    return Uint8Array.from(raw, (c) => c.charCodeAt(0));
  }

  function designText() {
    return call(formRequest('save')).text;
  }

  // As the desktop window shows a design: fields the file does not set read
  // "0"; a design saved with its results is calculated again.
  function openDesignBytes(bytes) {
    let raw = '';
    for (const b of bytes) raw += String.fromCharCode(b);
    const answer = call({ op: 'open', base64: btoa(raw) });
    if (!answer.ok) return showMessage(answer.message);
    zeroFields();
    Object.assign(state.fields, answer.fields);
    if (answer.calculated) return calculate(answer.layout);
    state.layout = answer.layout;
    state.shown = 0;
    state.labels = {};
    render();
    return Promise.resolve();
  }

  // --- The design check and the synthesis: the core's tables and plots -------
  function table(t) {
    const tab = document.createElement('table');
    if (t.title) tab.createCaption().textContent = t.title;
    if (t.header.length) {
      const tr = tab.createTHead().insertRow();
      for (const h of t.header) {
        const th = document.createElement('th');
        th.textContent = h;
        tr.append(th);
      }
    }
    const body = tab.createTBody();
    for (const r of t.rows) {
      const tr = body.insertRow();
      if (r.borderline) tr.className = 'borderline';
      else if (r.pass !== undefined) tr.className = r.pass ? 'pass' : 'fail';
      for (const c of r.cells) tr.insertCell().textContent = c;
    }
    return tab;
  }

  function fillChoices(prefix, choices) {
    const series = $(prefix + '-series');
    const tolerance = $(prefix + '-tolerance');
    if (series.options.length) return;
    choices.series.forEach((name, i) => series.add(new Option(name, i, false, i === choices.defaultSeries)));
    for (const t of choices.tolerances) tolerance.add(new Option(t.text, t.value, false, t.value === choices.defaultTolerance));
    $(prefix + '-derating').value = choices.defaultDerating;
  }

  function viewRequest(op, prefix) {
    return { op, kind: state.shown, fields: state.fields, series: Number($(prefix + '-series').value),
             tolerance: Number($(prefix + '-tolerance').value), derating: Number($(prefix + '-derating').value) };
  }

  // The check of the design on screen; `values` are the resistors as typed.
  function showCheck(values) {
    fillChoices('check', call({ op: 'choices' }));
    const answer = call({ ...viewRequest('check', 'check'), values: values || {} });
    if (!answer.ok) return showMessage(answer.message);
    $('check-view').hidden = false;
    $('check-conditions').textContent = answer.conditions;
    const boxes = $('check-resistors');
    boxes.replaceChildren();
    for (const r of answer.resistors) {
      const box = document.createElement('div');
      box.className = 'resistor';
      const label = document.createElement('label');
      label.textContent = r.caption + ' ';
      const input = document.createElement('input');
      input.id = 'check-value-' + r.name;
      input.value = r.value;
      input.title = answer.ohmsHint;
      input.setAttribute('list', input.id + '-offered');
      const list = document.createElement('datalist');
      list.id = input.id + '-offered';
      for (const o of r.offered) list.append(new Option(o));
      input.addEventListener('change', () => showCheck(typedValues()));
      label.append(input, list);
      box.append(label);
      if (r.outside) box.append(Object.assign(document.createElement('p'), { textContent: r.outside }));
      if (r.candidates) box.append(table(r.candidates));
      boxes.append(box);
    }
    $('check-invalid').hidden = !answer.invalid;
    $('check-invalid').textContent = answer.invalid || '';
    const tables = $('check-tables');
    tables.replaceChildren();
    const plots = $('check-plots');
    plots.replaceChildren();
    if (answer.invalid) return Promise.resolve();
    tables.append(table(answer.check));
    const notes = document.createElement('ul');
    notes.className = 'notes';
    for (const n of answer.notes.concat(answer.secondCascade ? [answer.secondCascade] : []))
      notes.append(Object.assign(document.createElement('li'), { textContent: n }));
    tables.append(notes);
    for (const p of answer.plots) plots.append(VelmoraPlots.designPlot(p));
    return Promise.resolve();
  }

  function typedValues() {
    const values = {};
    for (const input of $('check-resistors').querySelectorAll('input')) values[input.id.slice('check-value-'.length)] = input.value;
    return values;
  }

  function showSynthesis() {
    fillChoices('synthesis', call({ op: 'choices' }));
    const answer = call(viewRequest('synthesis', 'synthesis'));
    if (!answer.ok) return showMessage(answer.message);
    $('synthesis-view').hidden = false;
    $('synthesis-headline').textContent = answer.headline;
    $('synthesis-tables').replaceChildren(...answer.tables.map(table));
    $('synthesis-binding').replaceChildren(...answer.binding.map((b) => Object.assign(document.createElement('li'), { textContent: b })));
    $('synthesis-plot').replaceChildren(VelmoraPlots.regionPlot(answer.plot));
    return Promise.resolve();
  }

  // A new calculation, an example, clearing or a file: the views of the
  // earlier design go.
  function hideViews() {
    $('check-view').hidden = true;
    $('synthesis-view').hidden = true;
  }

  // --- Menus ----------------------------------------------------------------
  function menuButton(text, title, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (title) b.title = title;
    b.addEventListener('click', onClick);
    return b;
  }

  for (const c of FORM.calculations) {
    const b = menuButton(c.menu, c.shortcut, () => calculate(c.kind));
    b.id = 'calculate-' + c.kind;
    $('calculations').append(b);
  }
  for (const c of FORM.circuits) {
    const b = menuButton(c.example, c.exampleHint, () => example(c.circuit));
    b.id = 'example-' + c.circuit;
    $('examples').append(b);
  }
  $('clear').addEventListener('click', clearData);
  $('save-report').addEventListener('click', () => download(reportBytes(), 'Velmora.txt', 'text/plain;charset=windows-1251'));
  $('save-design').addEventListener('click', () => download(designText(), 'Проект.velmora', 'application/json'));
  $('open-design').addEventListener('click', () => $('design-file').click());
  $('design-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (file) await openDesignBytes(new Uint8Array(await file.arrayBuffer()));
  });

  $('design-check').addEventListener('click', () => showCheck());
  $('synthesis').addEventListener('click', showSynthesis);
  for (const id of ['check-series', 'check-tolerance', 'check-derating'])
    $(id).addEventListener('change', () => showCheck(id === 'check-series' ? {} : typedValues()));
  for (const id of ['synthesis-series', 'synthesis-tolerance', 'synthesis-derating'])
    $(id).addEventListener('change', showSynthesis);

  render();

  // For the browser test and for scripts: the same commands the menus run.
  window.Velmora = { ready, state, call, calculate, reportBytes, designText, openDesignBytes, showCheck, showSynthesis };
})();
