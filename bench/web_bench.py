#!/usr/bin/python3
"""The page's figures in headless Chromium: what the first visit transfers,
how soon a later visit is ready, conversion and restoring speed, and whether
restoring a large text gives zelt-cli's result. Started by bench/web_bench.sh.
"""
import functools
import http.server
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

SITE = pathlib.Path(os.environ['ZELT_SITE']).resolve()
CLI = os.environ['ZELT_CLI']
GREEKLISH = [pathlib.Path(p) for p in sys.argv[1:]]


class CountingHandler(http.server.SimpleHTTPRequestHandler):
    sent = 0

    def log_message(self, *args):
        pass

    def copyfile(self, source, destination):
        before = source.tell()
        super().copyfile(source, destination)
        CountingHandler.sent += source.tell() - before


def serve():
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(CountingHandler, directory=str(SITE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f'http://127.0.0.1:{server.server_address[1]}/'


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for arg in ('--headless=new', '--no-sandbox', '--disable-dev-shm-usage',
                '--window-size=1200,900', f'--user-data-dir={profile}'):
        options.add_argument(arg)
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def wait(driver, condition, timeout=120):
    WebDriverWait(driver, timeout).until(lambda d: d.execute_script(f'return {condition}'))


def mark(driver, name):
    return driver.execute_script(f'return performance.getEntriesByName("{name}")[0].startTime')


# Times `body` (JavaScript, the text in `text`) in the page, after `before`
# (not timed): the best of `runs`, in seconds.
TIMED = '''
// Flat, as a text area's value is: a repeated string is a chain of pieces,
// which the browser's encoder reads several times slower.
const text = new TextDecoder().decode(new TextEncoder().encode(arguments[0].repeat(arguments[2])));
const runs = arguments[1];
let best = Infinity, out = '';
%s
for (let r = 0; r < runs; ++r) {
  const start = performance.now();
  %s
  best = Math.min(best, performance.now() - start);
}
return [best / 1000, out.length];
'''


def timed(driver, body, text, runs=3, times=1, before=''):
    return driver.execute_script(TIMED % (before, body), text, runs, times)


# Restores `text` as the page does, in its worker: the seconds it took and the result.
def restored(driver, text):
    return driver.execute_async_script(
        'const done = arguments[arguments.length - 1], start = performance.now();'
        'restoredText(arguments[0], false).then((r) => done([(performance.now() - start) / 1000,'
        ' r.text]));', text)


def main():
    server, url = serve()
    profile = tempfile.TemporaryDirectory()
    driver = browser(profile.name)
    driver.set_script_timeout(300)
    # The page's long tasks: while one runs, it takes no key or click.
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': (
        'window.zeltLongTasks = []; new PerformanceObserver((l) => { for (const e of '
        'l.getEntries()) window.zeltLongTasks.push(e.duration); })'
        '.observe({type: "longtask", buffered: true});')})
    try:
        driver.get(url)
        wait(driver, 'document.body.dataset.model === "ready"')
        wait(driver, 'navigator.serviceWorker.controller !== null')
        print(f'first visit: {CountingHandler.sent / 1e6:.2f} MB transferred '
              f'(page, module and model; the service worker keeps them)')
        sizes = {p.name: p.stat().st_size for p in SITE.iterdir()}
        print('  files: ' + ', '.join(f'{n} {s / 1e3:.0f} kB' for n, s in sorted(sizes.items())))

        ready, model, frozen = [], [], []
        for _ in range(5):
            CountingHandler.sent = 0
            driver.refresh()
            wait(driver, 'document.body.dataset.model === "ready"')
            ready.append(mark(driver, 'zelt-ready'))
            model.append(mark(driver, 'zelt-model-ready'))
            frozen.append(driver.execute_script('return Math.max(0, ...window.zeltLongTasks)'))
        print(f'later visit (all kept): interactive after {statistics.median(ready):.0f} ms, '
              f'restorer ready (and warmed up) after {statistics.median(model):.0f} ms, the '
              f'longest task on the page {statistics.median(frozen):.0f} ms (median of 5); '
              f'{CountingHandler.sent} bytes transferred')

        greeklish = ''.join(p.read_text(encoding='utf-8') for p in GREEKLISH)
        greek = cli_run(['-G'], greeklish.encode()).decode()
        mb = len(greeklish.encode()) / 1e6
        # Restoring first, while the restorer has seen none of the words (its
        # warm-up restores a sample of its own, with working memory of its own).
        seconds, _ = restored(driver, greeklish)
        print(f'restore: {mb / seconds:.2f} MB/s of Greeklish ({mb:.2f} MB in {seconds:.2f} s, '
              f'words not seen before, handed to the worker and back)')
        seconds = min(restored(driver, greeklish)[0] for _ in range(2))
        print(f'restore again: {mb / seconds:.2f} MB/s (words seen)')
        # The same text natively, now: the machine may be shared.
        before = os.times()
        start = time.monotonic()
        cli_run(['-R'], greeklish.encode())
        wall = time.monotonic() - start
        cpu = os.times().children_user - before.children_user
        print(f'zelt-cli -R on it now, for reference: {mb / wall:.2f} MB/s wall clock, '
              f'{mb / max(cpu, 1e-3):.2f} MB/s of its CPU time')
        same = restored(driver, greeklish)[1] == cli_run(['-R'], greeklish.encode()).decode()
        print(f'restore: {"identical to" if same else "DIFFERENT FROM"} zelt-cli -R')

        for name, text, to_greek, scheme in (('to Greeklish, built-in', greek, 'false', -1),
                                             ('to Greek, built-in', greeklish, 'true', -1),
                                             ('to Greeklish, scheme 1', greek, 'false', 0),
                                             ('to Greek, scheme 1', greeklish, 'true', 0)):
            times = max(1, int(40e6 // len(text.encode())))
            mb = times * len(text.encode()) / 1e6
            seconds, _ = timed(driver, f'out = convertedText(text, {to_greek}, {scheme}, false);',
                               text, times=times)
            # The module's part alone. The built-in tables, and schemes to
            # Greeklish, convert the text in UTF-16 (the built-in tables where
            # it lies, which makes it the output): that conversion is timed
            # with the text's copying in, less the copying alone. A scheme's
            # text to Greek is already in the module's memory as UTF-8.
            if scheme < 0 or to_greek == 'false':
                copied, _ = timed(driver, 'putText(zelt, text);', text, times=times)
                both, _ = timed(driver, f'putText(zelt, text); zelt.convert({to_greek}, {scheme}, '
                                'false, true);', text, times=times)
                inside = max(both - copied, 1e-6)
            else:
                inside, _ = timed(driver, 'zelt.convertUtf8(written, %s, %d, false);'
                                  % (to_greek, scheme), text, times=times,
                                  before='const room = 3 * text.length; '
                                  'const at = zelt.inputBytes(room); const {written} = '
                                  'encoder.encodeInto(text, zelt.HEAPU8.subarray(at, at + room));')
            print(f'convert {name}: {mb / seconds:.0f} MB/s of UTF-8 text from and to the text '
                  f'area, {mb / inside:.0f} MB/s in the module ({mb:.0f} MB)')
    finally:
        driver.quit()
        server.shutdown()
        profile.cleanup()


def cli_run(args, data):
    return subprocess.run([CLI, *args], input=data, capture_output=True, check=True).stdout


if __name__ == '__main__':
    main()
