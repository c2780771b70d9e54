'use strict';
// The restorer, in a worker of its own: unpacking the model takes the better
// part of a second and restoring a long text may take longer, and the page
// must not freeze meanwhile. Asked {id, type: 'load'} it fetches and loads the
// model (posting {type: 'progress', got, total} as it arrives) and answers
// {id} or {id, error}; asked {id, type: 'restore', text, html} it answers
// {id, text, marks, alternatives} (see Restore in binding.cpp).

importScripts('zelt.js', 'module_text.js');

const started = createZelt();
let zelt = null;

// The model's bytes as the worker receives them, inflated here; a server that
// already inflated them (Content-Encoding) hands over the bytes themselves.
async function fetchModel() {
  const response = await fetch('restore.model.gz');
  if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  const reader = response.body.getReader();
  const first = await reader.read();
  let received = first.done ? 0 : first.value.length;
  postMessage({type: 'progress', got: received, total});
  const counted = new ReadableStream({
    start(c) { if (!first.done) c.enqueue(first.value); },
    async pull(c) {
      const {done, value} = await reader.read();
      if (done) return c.close();
      received += value.length;
      postMessage({type: 'progress', got: received, total});
      c.enqueue(value);
    },
  });
  const gzip = !first.done && first.value[0] === 0x1f && first.value[1] === 0x8b;
  const bytes = gzip ? counted.pipeThrough(new DecompressionStream('gzip')) : counted;
  const chunks = [];
  let size = 0;
  for (const r = bytes.getReader(); ;) {
    const {done, value} = await r.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
  }
  return {chunks, size};
}

async function loadModel() {
  if (zelt.modelLoaded()) return;
  const {chunks, size} = await fetchModel();
  let at = zelt.modelBuffer(size);
  for (const chunk of chunks) {
    zelt.HEAPU8.set(chunk, at);
    at += chunk.length;
  }
  const error = zelt.loadModel();
  if (error) throw new Error(error);
  // The browser compiles the restorer's busiest code at full speed only after
  // it has run for a while: restoring a sample now does that before the
  // user's first restore, which would otherwise run at half speed.
  for (let round = 0; round < 40; ++round) zelt.warmUp();
}

onmessage = async ({data}) => {
  const {id, type} = data;
  try {
    zelt ??= await started;
    if (type === 'load') {
      await loadModel();
      postMessage({id});
    } else if (type === 'restore') {
      putText(zelt, data.text);
      const result = zelt.restore(data.html);
      if (result === null) throw new Error('no model');
      postMessage({id, text: takeText(zelt), marks: result.marks, alternatives: result.alternatives});
    }
  } catch (e) {
    postMessage({id, error: e.message ?? String(e)});
  }
};
