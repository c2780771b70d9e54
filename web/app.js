'use strict';
// The page: wires the controls to the core (zelt.js / zelt.wasm), fetches the
// restore model, opens and saves files, and speaks Greek or English as the
// browser does. Nothing typed or opened is sent anywhere.

const texts = {
  en: {
    tagline: 'Greek ⇄ Greeklish, in your browser: no text leaves this device.',
    convertBar: 'Convert', fileBar: 'File', text: 'Text',
    restore: 'Restore Greek', html: 'Preserve HTML codes', scheme: 'Scheme',
    builtin: 'Built-in tables', openIni: 'Open ZELT.INI…', shipped: 'Shipped schemes',
    open: 'Open…', save: 'Save', undo: 'Undo', redo: 'Redo',
    placeholder: 'Type or paste text here, or drop a file.',
    encoding: 'Encoding', lineEnd: 'Line end',
    loadingModel: 'Loading the restore model…', modelFailed: 'Cannot load the restore model: %1',
    loading: 'Starting…', ready: 'Ready.', restoring: 'Restoring Greek…',
    restored: ['Restored %1 line.', 'Restored %1 lines.'],
    closeChoices: ['%1 close choice underlined (click it, or Alt+↓).',
                   '%1 close choices underlined (click one, or Alt+↓).'],
    converted: ['Converted %1 line.', 'Converted %1 lines.'], opened: 'Opened %1.', saved: 'Saved %1.',
    unencodable: 'The text holds characters that Windows-1253 cannot store. Save it as UTF-8?',
    malformed: '%1 malformed UTF-8 sequence(s) kept as they are (each byte shown as a braille pattern ⢀-⣿); the first at line %2, byte offset %3',
    noSchemes: '%1 holds no scheme.', schemesFrom: 'Schemes of %1',
    cannotStart: 'This browser cannot run ZELT: %1',
  },
  el: {
    tagline: 'Ελληνικά ⇄ Greeklish στον φυλλομετρητή σας: κανένα κείμενο δεν φεύγει από τη συσκευή.',
    convertBar: 'Μετατροπή', fileBar: 'Αρχείο', text: 'Κείμενο',
    restore: 'Διόρθωση σε σωστά ελληνικά', html: 'Διατήρηση HTML', scheme: 'Σχήμα',
    builtin: 'Ενσωματωμένοι πίνακες', openIni: 'Άνοιγμα ZELT.INI…', shipped: 'Σχήματα του ZELT',
    open: 'Άνοιγμα…', save: 'Αποθήκευση', undo: 'Αναίρεση', redo: 'Επανάληψη',
    placeholder: 'Γράψτε ή επικολλήστε κείμενο εδώ, ή αφήστε εδώ ένα αρχείο.',
    encoding: 'Κωδικοποίηση', lineEnd: 'Τέλος γραμμής',
    loadingModel: 'Φόρτωση μοντέλου διόρθωσης…',
    modelFailed: 'Δεν είναι δυνατή η φόρτωση του μοντέλου διόρθωσης: %1',
    loading: 'Εκκίνηση…', ready: 'Έτοιμο.', restoring: 'Διόρθωση σε σωστά ελληνικά…',
    restored: ['Διορθώθηκε %1 γραμμή.', 'Διορθώθηκαν %1 γραμμές.'],
    closeChoices: ['%1 αμφίβολη επιλογή υπογραμμισμένη (κάντε κλικ σε αυτή ή Alt+↓).',
                   '%1 αμφίβολες επιλογές υπογραμμισμένες (κάντε κλικ σε μία ή Alt+↓).'],
    converted: ['Μετατράπηκε %1 γραμμή.', 'Μετατράπηκαν %1 γραμμές.'], opened: 'Άνοιξε το %1.', saved: 'Αποθηκεύτηκε το %1.',
    unencodable: 'Το κείμενο περιέχει χαρακτήρες που δεν αποθηκεύονται σε Windows-1253. Να αποθηκευτεί ως UTF-8;',
    malformed: '%1 κακοσχηματισμένες ακολουθίες UTF-8 κρατήθηκαν ως έχουν (κάθε byte ως μοτίβο braille ⢀-⣿)· η πρώτη στη γραμμή %2, θέση byte %3',
    noSchemes: 'Το %1 δεν έχει σχήματα.', schemesFrom: 'Σχήματα του %1',
    cannotStart: 'Ο φυλλομετρητής δεν μπορεί να τρέξει το ZELT: %1',
  },
};
const lang = (navigator.languages?.[0] ?? navigator.language ?? 'en').toLowerCase().startsWith('el')
  ? 'el' : 'en';
// A text given as [one, more] is chosen by the last number it shows.
const t = (key, ...args) => {
  let text = texts[lang][key];
  if (Array.isArray(text)) text = text[args[args.length - 1] === 1 ? 0 : 1];
  return text.replace(/%(\d)/g, (_, n) => (typeof args[n - 1] === 'number' ?
                                            args[n - 1].toLocaleString(lang) : String(args[n - 1])));
};

const $ = (id) => document.getElementById(id);
const ui = {
  text: $('text'), greeklish: $('greeklish'), greek: $('greek'), restore: $('restore'),
  html: $('html'), scheme: $('scheme'), openIni: $('openIni'), open: $('open'), save: $('save'),
  undo: $('undo'), redo: $('redo'), file: $('file'), iniFile: $('iniFile'),
  encoding: $('encoding'), lineEnd: $('lineEnd'), status: $('status'),
  model: $('model'), modelProgress: $('modelProgress'), modelText: $('modelText'),
};

function translatePage() {
  document.documentElement.lang = lang;
  for (const e of document.querySelectorAll('[data-t]')) e.textContent = t(e.dataset.t);
  for (const e of document.querySelectorAll('[data-t-label]')) e.setAttribute('aria-label', t(e.dataset.tLabel));
  for (const e of document.querySelectorAll('[data-t-placeholder]')) e.placeholder = t(e.dataset.tPlaceholder);
}

const say = (message) => { ui.status.textContent = message; };

// ---- Texts and bytes in and out of the module -------------------------------

// putText(zelt, s) and takeText(zelt) are in module_text.js.
let zelt = null;

function putBytes(bytes) {
  const at = zelt.inputBytes(bytes.length);
  zelt.HEAPU8.set(bytes, at);
}

// ---- The document: its file's name and format -------------------------------

const Encoding = {Windows1253: 0, Utf8: 1, Utf16Le: 2, Utf16Be: 3};
// A new text is UTF-8 with CR LF, as in the desktop program.
const doc = {name: 'zelt.txt', encoding: Encoding.Utf8, lineEnd: 0, bom: false};

function showFormat() {
  ui.encoding.value = String(doc.encoding);
  ui.lineEnd.value = String(doc.lineEnd);
}

let editor = null;

function refreshHistory() {
  ui.undo.disabled = !editor.canUndo();
  ui.redo.disabled = !editor.canRedo();
}

function lineCount(text) {
  if (!text) return 0;
  let n = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < text.length - 1; i = text.indexOf('\n', i + 1)) ++n;
  return n;
}

// Characters the text area shows in place of others (engine/shown_text.h), and a
// leading byte-order mark, which the whole-text path would take off.
const shownInPlace = /[\u21B4\u21B5\u23CE\u204B\u2983\u2984\u2880-\u28FF\uF8F0]|^\uFEFF/;
const utf8 = new TextDecoder('utf-8');
// ASCII reads the same in it; only ASCII is given to it.
const latin1 = new TextDecoder('latin1');
const encoder = new TextEncoder();

// Whether the text is as its lines are: no stand-ins and no lone surrogates,
// so that the faster ways below can take it.
function showsAsItIs(text) {
  return text.isWellFormed !== undefined && text.isWellFormed() && !shownInPlace.test(text);
}

// The text converted as UTF-8 by the engine's whole-text path, which is
// several times faster than a line at a time; null where that path cannot
// take it.
function convertAsUtf8(text, toGreek, scheme, html) {
  const room = 3 * text.length;
  const at = zelt.inputBytes(room);
  const {written} = encoder.encodeInto(text, zelt.HEAPU8.subarray(at, at + room));
  if (!zelt.convertUtf8(written, toGreek, scheme, html)) return null;
  switch (zelt.outputBytesAsText()) {
    case 0: return latin1.decode(zelt.outputBytes());
    case 1: return takeText(zelt, true);  // decoded from well-formed UTF-8: no lone surrogate
    default: return utf8.decode(zelt.outputBytes());
  }
}

// The text converted; null when there is no such scheme. The built-in tables
// turn each character into one, so their conversion goes where the text lies,
// in UTF-16 both ways, which spares the text two passes. A scheme's pairs
// towards Greeklish go a line at a time in UTF-16 too, while towards Greek
// the whole-text path's passes over UTF-8 bytes are faster; a text with
// stand-ins goes a line at a time, as it shows.
function convertedText(text, toGreek, scheme, html) {
  const plain = showsAsItIs(text);
  if (plain && toGreek && scheme >= 0) {
    const result = convertAsUtf8(text, toGreek, scheme, html);
    if (result !== null) return result;
  }
  // A scheme's targets may hold a lone surrogate; the built-in tables' never.
  const tablesOnly = plain && scheme < 0;
  putText(zelt, text);
  return zelt.convert(toGreek, scheme, html, plain) ? takeText(zelt, tablesOnly) : null;
}

function convert(toGreek) {
  const result = convertedText(ui.text.value, toGreek, Number(ui.scheme.value), ui.html.checked);
  if (result === null) return;
  editor.replace(result);
  say(t('converted', lineCount(result)));
}

// ---- The restore model and restoring, in a worker (restorer.js) -------------

let restorer = null;
const asked = new Map();  // the answers awaited, by id
let lastAsked = 0;

function ask(message) {
  restorer ??= startRestorer();
  const id = ++lastAsked;
  return new Promise((resolve) => {
    asked.set(id, resolve);
    restorer.postMessage({...message, id});
  });
}

function startRestorer() {
  const worker = new Worker('restorer.js');
  worker.onmessage = ({data}) => {
    if (data.type === 'progress') {
      if (data.total) ui.modelProgress.value = data.got / data.total;
      else ui.modelProgress.removeAttribute('value');
      return;
    }
    asked.get(data.id)?.(data);
    asked.delete(data.id);
  };
  // A worker that cannot start answers nothing: every question fails.
  worker.onerror = (e) => {
    e.preventDefault();
    for (const resolve of asked.values()) resolve({error: e.message || 'restorer.js'});
    asked.clear();
    restorer = null;
  };
  return worker;
}

let modelReady = null;

// The one place the model is asked for.
function loadModel() {
  modelReady ??= (async () => {
    ui.model.hidden = false;
    ui.modelText.textContent = t('loadingModel');
    // The worker's fetches go through the service worker once it is in
    // control, so that the model is kept.
    await serviceWorkerInControl();
    const answer = await ask({type: 'load'});
    if (answer.error) {
      ui.modelText.textContent = t('modelFailed', answer.error);
      ui.modelProgress.hidden = true;
      modelReady = null;  // a later click tries again
      return false;
    }
    ui.model.hidden = true;
    document.body.dataset.model = 'ready';
    performance.mark('zelt-model-ready');
    return true;
  })();
  return modelReady;
}

// `text` restored: {text, marks: [begin, length, ...], alternatives}, or {error}.
function restoredText(text, html) {
  return ask({type: 'restore', text, html});
}

// While the worker restores, the text and the conversions wait: the result
// replaces the text it was made from.
function setBusy(busy) {
  ui.text.readOnly = busy;
  for (const b of [ui.greeklish, ui.greek, ui.restore, ui.open, ui.undo, ui.redo]) b.disabled = busy;
  if (!busy) refreshHistory();
}

async function restore() {
  setBusy(true);
  try {
    // At once when the model is loaded: the message is never drawn then.
    say(t('loadingModel'));
    if (!await loadModel()) return;
    say(t('restoring'));
    const area = ui.text;
    const whole = area.selectionStart === area.selectionEnd;
    const from = whole ? 0 : area.selectionStart;
    const to = whole ? area.value.length : area.selectionEnd;
    const result = await restoredText(area.value.slice(from, to), ui.html.checked);
    if (result.error) {
      say(t('modelFailed', result.error));
      return;
    }
    const restored = result.text;
    const alternatives = result.alternatives ? result.alternatives.split('\n') : [];
    const marks = [];
    for (let i = 0; i < result.marks.length; i += 2) {
      marks.push({begin: from + result.marks[i], length: result.marks[i + 1],
                  alternatives: alternatives[i / 2].split('\t')});
    }
    // Marks outside the restored part keep their place after it.
    const shift = restored.length - (to - from);
    const kept = editor.marks.filter((m) => m.begin + m.length < from || m.begin > to)
                     .map((m) => (m.begin > to ? {...m, begin: m.begin + shift} : m));
    const all = [...kept, ...marks].sort((a, b) => a.begin - b.begin);
    editor.replace(area.value.slice(0, from) + restored + area.value.slice(to), all);
    if (!whole) area.setSelectionRange(from, from + restored.length);
    const lines = lineCount(restored);
    // Each count with its own plural: "Restored 1 line. 3 close choices underlined …"
    say(t('restored', lines) + (marks.length ? ' ' + t('closeChoices', marks.length) : ''));
    document.body.dataset.restored = Number(document.body.dataset.restored ?? 0) + 1;
  } finally {
    setBusy(false);
  }
}

// ---- Files -----------------------------------------------------------------

async function openFile(file) {
  putBytes(new Uint8Array(await file.arrayBuffer()));
  const format = zelt.decodeFile();
  Object.assign(doc, {name: file.name, encoding: format.encoding, lineEnd: format.lineEnd,
                      bom: format.bom});
  editor.reset(takeText(zelt));
  showFormat();
  document.body.dataset.opened = Number(document.body.dataset.opened ?? 0) + 1;
  say(format.malformed
    ? t('malformed', format.malformed, format.malformedLine + 1, format.malformedOffset)
    : t('opened', file.name));
}

function saveFile() {
  putText(zelt, ui.text.value);
  let line = zelt.encodeFile(doc.encoding, doc.lineEnd, doc.bom, ui.html.checked);
  if (line >= 0) {
    if (!confirm(t('unencodable'))) return;
    Object.assign(doc, {encoding: Encoding.Utf8, bom: false});
    showFormat();
    line = zelt.encodeFile(doc.encoding, doc.lineEnd, doc.bom, ui.html.checked);
  }
  const blob = new Blob([zelt.outputBytes().slice()], {type: 'application/octet-stream'});
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = doc.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  say(t('saved', doc.name));
}

// ---- Schemes -----------------------------------------------------------------

function useSchemes(bytes, from) {
  putBytes(bytes);
  const titles = zelt.readSchemes();
  const keep = ui.scheme.value;
  ui.scheme.length = 1;
  const group = document.createElement('optgroup');
  group.label = from ? t('schemesFrom', from) : t('shipped');
  titles.forEach((title, i) => group.append(new Option(title, String(i))));
  ui.scheme.append(group);
  ui.scheme.value = Number(keep) < titles.length ? keep : '-1';
  return titles.length;
}

async function openSchemes(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!useSchemes(bytes, file.name)) say(t('noSchemes', file.name));
  // Kept for the next visit, as the desktop program keeps its scheme file.
  try {
    localStorage.setItem('zelt.ini.name', file.name);
    localStorage.setItem('zelt.ini', String.fromCharCode(...bytes));
  } catch { /* too large or not allowed: it is used this time only */ }
}

async function shippedSchemes() {
  const own = localStorage.getItem('zelt.ini');
  if (own !== null) {
    useSchemes(Uint8Array.from(own, (c) => c.charCodeAt(0)), localStorage.getItem('zelt.ini.name'));
  } else {
    const response = await fetch('ZELT.INI');
    if (response.ok) useSchemes(new Uint8Array(await response.arrayBuffer()), '');
  }
  const chosen = localStorage.getItem('zelt.scheme');
  if (chosen !== null && [...ui.scheme.options].some((o) => o.value === chosen)) ui.scheme.value = chosen;
}

// ---- Offline -------------------------------------------------------------------

// Resolves once the service worker handles the page's requests, so that the
// model fetched next is kept; at once where there is none.
async function serviceWorkerInControl() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  if (navigator.serviceWorker.controller) return;
  try {
    await navigator.serviceWorker.register('sw.js');
  } catch {
    return;
  }
  await new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
    setTimeout(resolve, 5000);
  });
}

// ---- Start -----------------------------------------------------------------

async function start() {
  translatePage();
  say(t('loading'));
  editor = new ZeltEditor(ui.text, $('backdrop'), $('menu'), refreshHistory);
  showFormat();
  try {
    zelt = await createZelt();
  } catch (e) {
    say(t('cannotStart', e.message));
    return;
  }
  ui.html.checked = localStorage.getItem('zelt.html') === '1';
  await shippedSchemes().catch(() => {});

  ui.greeklish.addEventListener('click', () => convert(false));
  ui.greek.addEventListener('click', () => convert(true));
  ui.restore.addEventListener('click', () => restore());
  ui.undo.addEventListener('click', () => editor.undo());
  ui.redo.addEventListener('click', () => editor.redo());
  ui.html.addEventListener('change', () => localStorage.setItem('zelt.html', ui.html.checked ? '1' : '0'));
  ui.scheme.addEventListener('change', () => localStorage.setItem('zelt.scheme', ui.scheme.value));
  ui.open.addEventListener('click', () => ui.file.click());
  ui.file.addEventListener('change', () => {
    if (ui.file.files[0]) openFile(ui.file.files[0]);
    ui.file.value = '';
  });
  ui.openIni.addEventListener('click', () => ui.iniFile.click());
  ui.iniFile.addEventListener('change', () => {
    if (ui.iniFile.files[0]) openSchemes(ui.iniFile.files[0]);
    ui.iniFile.value = '';
  });
  ui.save.addEventListener('click', saveFile);
  ui.encoding.addEventListener('change', () => {
    doc.encoding = Number(ui.encoding.value);
    // UTF-16 is always written with its mark.
    doc.bom = doc.encoding >= Encoding.Utf16Le;
  });
  ui.lineEnd.addEventListener('change', () => { doc.lineEnd = Number(ui.lineEnd.value); });
  for (const target of [ui.text, document.body]) {
    target.addEventListener('dragover', (e) => e.preventDefault());
  }
  document.body.addEventListener('drop', (e) => {
    const file = e.dataTransfer?.files?.[0];
    if (!file) return;
    e.preventDefault();
    if (!ui.text.readOnly) openFile(file);  // not while a restore is to replace the text
  });

  for (const b of [ui.greeklish, ui.greek, ui.restore]) b.disabled = false;
  document.body.dataset.ready = 'true';
  performance.mark('zelt-ready');
  say(t('ready'));
  loadModel();
}

start();
