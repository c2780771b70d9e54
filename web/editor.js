'use strict';
// The text area with what the desktop editor adds to it: close choices
// underlined (drawn on a layer behind the transparent text area) whose
// alternatives a click or Alt+Down offers, and a history in which every
// conversion, and each run of typing, is one step.

class ZeltEditor {
  constructor(area, backdrop, menu, onChange) {
    this.area = area;
    this.backdrop = backdrop;
    this.menu = menu;
    this.onChange = onChange;
    this.marks = [];  // {begin, length, alternatives: [..]}, in text order
    this.history = [{text: area.value, marks: []}];
    this.index = 0;
    this.shown = area.value;  // the value the marks were placed on
    this.lastInput = 0;

    area.addEventListener('input', () => this.typed());
    area.addEventListener('scroll', () => this.syncScroll());
    area.addEventListener('click', () => this.offerAtCaret());
    area.addEventListener('keydown', (e) => this.key(e));
    new ResizeObserver(() => this.fit()).observe(area);
    menu.addEventListener('keydown', (e) => this.menuKey(e));
    document.addEventListener('mousedown', (e) => {
      if (!menu.hidden && !menu.contains(e.target)) this.closeMenu(false);
    });
  }

  /// Replaces the whole text as one step of undo, with `marks` on the new text.
  replace(text, marks = []) {
    this.settleTyping();
    this.history.length = this.index + 1;
    this.history.push({text, marks});
    // A long session keeps the last steps only.
    if (this.history.length > 100) this.history.shift();
    this.index = this.history.length - 1;
    this.apply(this.history[this.index]);
  }

  /// Starts a new history on `text` (a loaded file).
  reset(text) {
    this.history = [{text, marks: []}];
    this.index = 0;
    this.apply(this.history[0]);
  }

  canUndo() {
    return this.index > 0 || this.area.value !== this.history[this.index].text;
  }

  canRedo() {
    return this.index < this.history.length - 1 && this.area.value === this.history[this.index].text;
  }

  undo() {
    this.settleTyping();
    if (this.index === 0) return;
    this.apply(this.history[--this.index]);
  }

  redo() {
    this.settleTyping();
    if (this.index >= this.history.length - 1) return;
    this.apply(this.history[++this.index]);
  }

  apply(state) {
    this.closeMenu(false);
    this.area.value = state.text;
    this.shown = state.text;
    this.marks = state.marks.map((m) => ({...m}));
    this.draw();
    this.onChange();
  }

  // Typing since the last step becomes a step of its own.
  settleTyping() {
    const value = this.area.value;
    if (value === this.history[this.index].text) return;
    this.history.length = this.index + 1;
    this.history.push({text: value, marks: this.marks.map((m) => ({...m}))});
    this.index = this.history.length - 1;
  }

  typed() {
    const before = this.shown;
    const after = this.area.value;
    // A pause starts a new step of typing.
    const now = performance.now();
    if (now - this.lastInput > 1000 && before !== this.history[this.index].text) {
      this.history.length = this.index + 1;
      this.history.push({text: before, marks: this.marks.map((m) => ({...m}))});
      this.index = this.history.length - 1;
    }
    this.lastInput = now;
    if (this.marks.length) this.moveMarks(before, after);
    this.shown = after;
    this.closeMenu(false);
    this.onChange();
  }

  // Keeps the marks the edit did not touch, moved with the text; an edited
  // word (changed, or letters typed onto either end) loses its underline.
  moveMarks(before, after) {
    let start = 0;
    const shorter = Math.min(before.length, after.length);
    while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) ++start;
    let tail = 0;
    while (tail < shorter - start &&
           before.charCodeAt(before.length - 1 - tail) === after.charCodeAt(after.length - 1 - tail)) {
      ++tail;
    }
    const oldEnd = before.length - tail;
    const inserted = after.slice(start, after.length - tail);
    const letter = /[\p{L}\p{M}]/u;
    const touched = (m) => {
      const end = m.begin + m.length;
      return (start < end && oldEnd > m.begin) || (start > m.begin && start < end) ||
             (start === end && letter.test(inserted.slice(0, 1))) ||
             (oldEnd === m.begin && letter.test(inserted.slice(-1)));
    };
    const shift = after.length - before.length;
    this.marks = this.marks.filter((m) => !touched(m))
                     .map((m) => (m.begin >= oldEnd ? {...m, begin: m.begin + shift} : m));
    this.draw();
  }

  draw() {
    const b = this.backdrop;
    b.textContent = '';
    if (!this.marks.length) return;
    const text = this.area.value;
    const part = document.createDocumentFragment();
    let at = 0;
    this.marks.forEach((m, i) => {
      part.append(text.slice(at, m.begin));
      const mark = document.createElement('mark');
      mark.dataset.i = i;
      mark.textContent = text.slice(m.begin, m.begin + m.length);
      part.append(mark);
      at = m.begin + m.length;
    });
    // A final line break shows an empty line only with something after it.
    part.append(text.slice(at) + ' ');
    b.append(part);
    this.fit();
  }

  fit() {
    this.backdrop.style.width = this.area.offsetWidth + 'px';
    this.backdrop.style.height = this.area.offsetHeight + 'px';
    this.syncScroll();
  }

  syncScroll() {
    this.backdrop.scrollTop = this.area.scrollTop;
    this.backdrop.scrollLeft = this.area.scrollLeft;
  }

  markAtCaret() {
    const {selectionStart: s, selectionEnd: e} = this.area;
    if (s !== e) return -1;
    return this.marks.findIndex((m) => m.begin <= s && s <= m.begin + m.length);
  }

  key(e) {
    // A read-only text is being restored: it takes no step meanwhile.
    if (this.area.readOnly && e.key !== 'Escape') return;
    const mod = e.ctrlKey || e.metaKey;
    const k = e.key.toLowerCase();
    if (mod && !e.altKey && k === 'z') {
      e.preventDefault();
      e.shiftKey ? this.redo() : this.undo();
    } else if (mod && !e.altKey && !e.shiftKey && k === 'y') {
      e.preventDefault();
      this.redo();
    } else if ((e.altKey && e.key === 'ArrowDown') || e.key === 'ContextMenu' ||
               (e.shiftKey && e.key === 'F10')) {
      if (this.offerAtCaret(true)) e.preventDefault();
    } else if (e.key === 'Escape') {
      this.closeMenu(false);
    }
  }

  /// Shows the alternatives of the close choice at the caret; whether there was one.
  offerAtCaret(focus = false) {
    const i = this.area.readOnly ? -1 : this.markAtCaret();
    if (i < 0) {
      this.closeMenu(false);
      return false;
    }
    const m = this.marks[i];
    const menu = this.menu;
    menu.textContent = '';
    for (const alternative of m.alternatives) {
      const item = document.createElement('button');
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      item.textContent = alternative;
      item.addEventListener('click', () => this.choose(i, alternative));
      menu.append(item);
    }
    const word = this.backdrop.querySelector(`mark[data-i="${i}"]`);
    const r = (word || this.area).getBoundingClientRect();
    menu.hidden = false;
    const left = Math.min(r.left, window.innerWidth - menu.offsetWidth - 4);
    menu.style.left = Math.max(4, left) + window.scrollX + 'px';
    menu.style.top = r.bottom + window.scrollY + 2 + 'px';
    if (focus) menu.firstChild.focus();
    return true;
  }

  closeMenu(refocus) {
    if (this.menu.hidden) return;
    this.menu.hidden = true;
    if (refocus) this.area.focus();
  }

  menuKey(e) {
    const items = [...this.menu.children];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(Math.max(at, 0) + step) % items.length].focus();
    } else if (e.key === 'Escape' || e.key === 'Tab') {
      e.preventDefault();
      this.closeMenu(true);
    }
  }

  // Puts `alternative` in place of the word as a step of undo; the word it
  // replaced becomes one of its alternatives, so the choice can be undone there too.
  choose(i, alternative) {
    const m = this.marks[i];
    const text = this.area.value;
    const word = text.slice(m.begin, m.begin + m.length);
    const shift = alternative.length - m.length;
    const marks = this.marks.map((o, j) => {
      if (j < i) return {...o};
      if (j > i) return {...o, begin: o.begin + shift};
      return {begin: m.begin, length: alternative.length,
              alternatives: [word, ...m.alternatives.filter((a) => a !== alternative)]};
    });
    this.replace(text.slice(0, m.begin) + alternative + text.slice(m.begin + m.length), marks);
    this.closeMenu(true);
    this.area.setSelectionRange(m.begin + alternative.length, m.begin + alternative.length);
  }
}
