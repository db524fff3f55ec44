// Plots as SVG from the core's data: curves, the allowed band, the axes with
// the ticks and their texts as the core wrote them. Nothing here computes a
// figure of the design; it only maps values to the drawing.
'use strict';

window.VelmoraPlots = (function () {
  const NS = 'http://www.w3.org/2000/svg';
  const W = 640, H = 400, M = { left: 64, right: 16, top: 30, bottom: 52 };
  const COLOURS = ['#1f5fa8', '#c0392b', '#2e8b57', '#8e44ad', '#d35400', '#16a085', '#7f8c8d'];

  function el(name, attrs, text) {
    const e = document.createElementNS(NS, name);
    for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function frame(title, x, y) {
    const svg = el('svg', { viewBox: `0 0 ${W} ${H}`, role: 'img', 'aria-label': title, class: 'plot' });
    const sx = (v) => M.left + (v - x.from) / (x.to - x.from || 1) * (W - M.left - M.right);
    const sy = (v) => H - M.bottom - (v - y.from) / (y.to - y.from || 1) * (H - M.top - M.bottom);
    svg.append(el('text', { x: W / 2, y: 18, 'text-anchor': 'middle', class: 'plot-title' }, title));
    const axes = el('g', { class: 'axes' });
    for (const t of x.ticks) {
      axes.append(el('line', { x1: sx(t.value), x2: sx(t.value), y1: M.top, y2: H - M.bottom, class: 'grid' }));
      axes.append(el('text', { x: sx(t.value), y: H - M.bottom + 16, 'text-anchor': 'middle' }, t.text));
    }
    for (const t of y.ticks) {
      axes.append(el('line', { x1: M.left, x2: W - M.right, y1: sy(t.value), y2: sy(t.value), class: 'grid' }));
      axes.append(el('text', { x: M.left - 6, y: sy(t.value) + 4, 'text-anchor': 'end' }, t.text));
    }
    axes.append(el('rect', { x: M.left, y: M.top, width: W - M.left - M.right, height: H - M.top - M.bottom, class: 'box' }));
    axes.append(el('text', { x: (M.left + W - M.right) / 2, y: H - 12, 'text-anchor': 'middle', class: 'axis-title' }, x.title));
    axes.append(el('text', { x: 14, y: (M.top + H - M.bottom) / 2, 'text-anchor': 'middle', class: 'axis-title',
                             transform: `rotate(-90 14 ${(M.top + H - M.bottom) / 2})` }, y.title));
    svg.append(axes);
    return { svg, sx, sy };
  }

  function legend(names) {
    const ul = document.createElement('ul');
    ul.className = 'legend';
    for (const [name, colour, dashed] of names) {
      if (!name) continue;
      const li = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch' + (dashed ? ' dashed' : '');
      swatch.style.borderColor = colour;
      li.append(swatch, name);
      ul.append(li);
    }
    return ul;
  }

  // A plot of the design check: curves against the allowed band.
  function designPlot(p) {
    const { svg, sx, sy } = frame(p.title, p.x, p.y);
    const names = [];
    if (p.band) {
      const b = p.band;
      const r = b.ofX
        ? { x: sx(Math.min(b.from, b.to)), y: M.top, width: Math.abs(sx(b.to) - sx(b.from)), height: H - M.top - M.bottom }
        : { x: M.left, y: sy(Math.max(b.from, b.to)), width: W - M.left - M.right, height: Math.abs(sy(b.from) - sy(b.to)) };
      svg.append(el('rect', { ...r, class: 'band' }));
      names.push([b.name, '#9fd39f', false]);
    }
    p.curves.forEach((c, i) => {
      const colour = COLOURS[i % COLOURS.length];
      const d = c.points.map((pt, k) => `${k ? 'L' : 'M'}${sx(pt[0]).toFixed(1)},${sy(pt[1]).toFixed(1)}`).join('');
      svg.append(el('path', { d, fill: 'none', stroke: colour, 'stroke-width': 2, ...(c.dashed ? { 'stroke-dasharray': '6 4' } : {}) }));
      names.push([c.name, colour, c.dashed]);
    });
    return wrap(svg, names);
  }

  // The feasible region of the synthesis: passing bands of Uвх.ном per
  // standard value, or the grid of Rг1 × Rг2, with the choice marked.
  function regionPlot(p) {
    const { svg, sx, sy } = frame(p.title, p.x, p.y);
    const names = [];
    for (const run of p.runs) {
      if (run.length > 1) {
        const top = run.map((q) => `${sx(q[0]).toFixed(1)},${sy(q[2]).toFixed(1)}`);
        const bottom = run.slice().reverse().map((q) => `${sx(q[0]).toFixed(1)},${sy(q[1]).toFixed(1)}`);
        svg.append(el('polygon', { points: top.concat(bottom).join(' '), class: 'band' }));
      }
      for (const q of run) svg.append(el('line', { x1: sx(q[0]), x2: sx(q[0]), y1: sy(q[1]), y2: sy(q[2]), stroke: '#2e8b57', 'stroke-width': 2 }));
    }
    if (p.runs.length) names.push([p.bandName, '#2e8b57', false]);
    for (const q of p.pass) svg.append(el('circle', { cx: sx(q[0]), cy: sy(q[1]), r: 3, fill: '#2e8b57' }));
    for (const q of p.fail) svg.append(el('circle', { cx: sx(q[0]), cy: sy(q[1]), r: 2.5, fill: '#c0392b' }));
    if (p.pass.length) names.push([p.passName, '#2e8b57', false]);
    if (p.fail.length) names.push([p.failName, '#c0392b', false]);
    if (p.limit !== undefined) {
      svg.append(el('line', { x1: M.left, x2: W - M.right, y1: sy(p.limit), y2: sy(p.limit), stroke: '#1f5fa8', 'stroke-dasharray': '6 4' }));
      names.push([p.limitName, '#1f5fa8', true]);
    }
    if (p.choice) {
      svg.append(el('circle', { cx: sx(p.choice[0]), cy: sy(p.choice[1]), r: 6, fill: 'none', stroke: '#d35400', 'stroke-width': 3 }));
      names.push([p.choiceName, '#d35400', false]);
    }
    return wrap(svg, names);
  }

  function wrap(svg, names) {
    const figure = document.createElement('figure');
    figure.className = 'plot-figure';
    figure.append(svg, legend(names));
    return figure;
  }

  return { designPlot, regionPlot };
})();
