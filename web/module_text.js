'use strict';
// Texts in and out of a module instance (zelt.js), for the page and for the
// restorer's worker alike: UTF-16 units straight into its input buffer and
// out of its output buffer, with no string conversion on the way.

const utf16Decoder = new TextDecoder('utf-16le');

function putText(module, s) {
  const at = module.inputUnits(s.length) / 2;
  const heap = module.HEAPU16;  // after the call: memory may have grown
  for (let i = 0; i < s.length; ++i) heap[at + i] = s.charCodeAt(i);
}

// `wellFormed`: the output cannot hold a lone surrogate (one-to-one tables
// on a well-formed text, a text decoded from well-formed UTF-8), so it is
// not looked for.
function takeText(module, wellFormed = false) {
  const at = module.outputUnits() / 2;
  const units = module.HEAPU16.subarray(at, at + module.outputLength());
  if (wellFormed || !module.outputHasLoneSurrogate()) return utf16Decoder.decode(units);
  // The decoder would replace a lone surrogate; this keeps it.
  let s = '';
  for (let i = 0; i < units.length; i += 8192) s += String.fromCharCode(...units.subarray(i, i + 8192));
  return s;
}
