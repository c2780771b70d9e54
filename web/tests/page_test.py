#!/usr/bin/python3
"""The page in headless Chromium, as a user drives it, against zelt-cli.

Environment: ZELT_SITE (the built site), ZELT_CLI (a built zelt-cli),
ZELT_SOURCE (the source tree, for data/ZELT.INI). Started by web/tests/run.sh.
"""
import functools
import http.server
import os
import pathlib
import subprocess
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE = pathlib.Path(os.environ['ZELT_SITE']).resolve()
CLI = os.environ['ZELT_CLI']
SHIPPED_INI = pathlib.Path(os.environ['ZELT_SOURCE'], 'data', 'ZELT.INI')
WAIT = int(os.environ.get("ZELT_WAIT", "60"))  # seconds; the model's first load is the slowest step


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Site:
    """The site on a local port; stop() takes it off the network."""

    def __init__(self):
        handler = functools.partial(QuietHandler, directory=str(SITE))
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def browser(language, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for arg in ('--headless=new', '--no-sandbox', '--disable-dev-shm-usage',
                '--window-size=1200,900', f'--lang={language}'):
        options.add_argument(arg)
    options.add_experimental_option('prefs', {
        'intl.accept_languages': language,
        'download.default_directory': str(downloads),
        'download.prompt_for_download': False,
    })
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': str(downloads)})
    return driver


def cli(args, data):
    return subprocess.run([CLI, *args], input=data, capture_output=True, check=True).stdout


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site()
        cls.dir = tempfile.TemporaryDirectory()
        cls.tmp = pathlib.Path(cls.dir.name)
        cls.downloads = cls.tmp / 'downloads'
        cls.downloads.mkdir()
        cls.driver = browser('en-US', cls.downloads)
        cls.open_page()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.site.stop()
        cls.dir.cleanup()

    @classmethod
    def open_page(cls):
        cls.driver.get(cls.site.url)
        cls.wait_for('document.body.dataset.ready === "true"')

    @classmethod
    def wait_for(cls, condition, timeout=WAIT):
        WebDriverWait(cls.driver, timeout).until(lambda d: d.execute_script(f'return {condition}'),
                                                 message=condition)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def by_id(self, name):
        return self.driver.find_element(By.ID, name)

    def value(self):
        return self.js('return document.getElementById("text").value')

    def set_text(self, text):
        area = self.by_id('text')
        area.clear()
        area.send_keys(text)

    def start_model(self):
        self.wait_for('document.body.dataset.model === "ready"')

    def restore(self):
        """Clicks Restore Greek and waits for the restorer's worker to answer."""
        done = self.js('return Number(document.body.dataset.restored ?? 0)')
        self.by_id('restore').click()
        self.wait_for(f'Number(document.body.dataset.restored) > {done}')

    def open_file(self, name, data):
        path = self.tmp / name
        path.write_bytes(data)
        opened = self.js('return Number(document.body.dataset.opened ?? 0)')
        self.by_id('file').send_keys(str(path))
        self.wait_for(f'Number(document.body.dataset.opened) > {opened}')

    def saved(self, name):
        """Clicks Save and returns the bytes the browser wrote to `name`."""
        for f in self.downloads.iterdir():
            f.unlink()
        self.by_id('save').click()
        target = self.downloads / name
        deadline = time.monotonic() + WAIT
        while not target.exists() or any(self.downloads.glob('*.crdownload')):
            if time.monotonic() > deadline:
                self.fail(f'no download of {name}: {list(self.downloads.iterdir())}')
            time.sleep(0.05)
        return target.read_bytes()

    def choose_scheme(self, value):
        self.js('const s = document.getElementById("scheme"); s.value = arguments[0];'
                's.dispatchEvent(new Event("change"))', str(value))

    def set_html(self, on):
        if self.by_id('html').is_selected() != on:
            self.by_id('html').click()

    # ---- The tests -----------------------------------------------------------

    def test_files_convert_and_save_as_zelt_cli_writes_them(self):
        greek = '<p class="θ">Η θάλασσα, Θεέ μου!</p>\r\nΚαφ#E9 σας\r\n'
        inputs = [
            ('cp1253.txt', greek.encode('cp1253'), False),
            ('utf8.txt', greek.replace('\r\n', '\n').encode('utf-8'), False),
            ('greeklish.txt', b'<p class="th">Thelw thalassa, sas.</p>\r\nCaf#E9 sas\r\n<b\r\ns>\r\n',
             True),
            ('utf16.txt', b'\xff\xfe' + 'Σ σ Ψ\n'.encode('utf-16-le'), False),
        ]
        own = self.tmp / 'own.ini'
        # A scheme file of the user's own, in Windows-1253 with CR LF.
        own.write_bytes('[*]Own\r\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\r\n'
                        '[2]ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\r\n'
                        '[3]θ-q\r\n[4]q-θ th-θ\r\n'.encode('cp1253'))
        try:
            for ini, schemes in ((SHIPPED_INI, (0, 1, 2)), (own, (1,))):
                if ini == own:
                    self.by_id('iniFile').send_keys(str(own))
                    self.wait_for('document.getElementById("scheme").options.length === 2')
                for name, data, to_greek in inputs:
                    for scheme in schemes:
                        for html in (False, True):
                            with self.subTest(file=name, ini=ini.name, scheme=scheme, html=html):
                                self.open_file(name, data)
                                self.choose_scheme(scheme - 1)
                                self.set_html(html)
                                self.by_id('greek' if to_greek else 'greeklish').click()
                                args = ['-d', '-i', str(ini)] + (['-G'] if to_greek else [])
                                args += (['-H'] if html else []) + (['-s', str(scheme)] if scheme else [])
                                self.assertEqual(self.saved(name), cli(args, data))
        finally:
            self.js('localStorage.clear()')
            self.open_page()

    def test_files_the_page_shows_come_back_byte_for_byte(self):
        cases = {
            # A lone CR and LF inside lines, the separators and, among enough
            # well-formed UTF-8 to stay UTF-8, a malformed byte.
            'mixed.txt': b'a\rb\r\nc\nd \xe1 e\r\n\xe2\x80\xa8\xe2\x80\xa9\r\n' +
                         'ά'.encode() * 200 + b'\r\n',
            'cp1253 lone lf.txt': b'\xe1\n\xe2\r\xe3\n',
            # The stand-ins themselves, and the escape, held as text.
            'standins.txt': '↵ ↴ ⣡ \uf8f0 ⦃\n'.encode('utf-8'),
            'bom.txt': b'\xef\xbb\xbfx\n',
            'utf16be.txt': b'\xfe\xff' + 'Α\r\nβ\r\n'.encode('utf-16-be'),
            'cp1253.txt': 'Καφές\r\n'.encode('cp1253'),
        }
        for name, data in cases.items():
            with self.subTest(file=name):
                self.open_file(name, data)
                self.assertEqual(self.saved(name), data)

    def test_typed_greeklish_restores_as_zelt_cli_restores_it(self):
        self.start_model()
        typed = 'kalimera se olous, tha ithela na rwthsw kati\npws eisai?'
        self.set_text(typed)
        self.restore()
        self.assertEqual(self.value(), cli(['-R'], typed.encode()).decode())

    def test_restore_of_a_selection_leaves_the_rest(self):
        self.start_model()
        self.set_text('kalimera\nkalimera')
        self.js('document.getElementById("text").setSelectionRange(9, 17)')
        self.restore()
        self.assertEqual(self.value(), 'kalimera\n' + cli(['-R'], b'kalimera').decode())

    def test_conversions_undo_and_redo_one_at_a_time(self):
        self.set_text('Kalhmera')
        self.by_id('greek').click()
        greek = self.value()
        self.assertEqual(greek, cli(['-G'], b'Kalhmera').decode())
        self.by_id('greeklish').click()
        back = self.value()
        self.assertEqual(back, cli([], greek.encode()).decode())
        steps = []
        for button in ('undo', 'undo', 'redo', 'redo'):
            self.by_id(button).click()
            steps.append(self.value())
        self.assertEqual(steps, [greek, 'Kalhmera', greek, back])
        self.assertFalse(self.by_id('redo').is_enabled())

    def test_a_close_choice_offers_its_alternatives(self):
        self.start_model()
        typed = 'tha ta poume alla'
        self.set_text(typed)
        self.restore()
        restored = self.value()
        # LINE, word, chosen form, runners-up.
        notes = [line.split('\t') for line in
                 cli(['--restore-alternatives'], typed.encode()).decode().splitlines()]
        self.assertEqual(len(notes), 1)
        _, word, chosen, *runners_up = notes[0]
        self.assertEqual(self.js('return editor.marks.map(m => [m.length, m.alternatives])'),
                         [[len(chosen), runners_up]])
        self.assertEqual(self.by_id('status').text,
                         'Restored 1 line. 1 close choice underlined (click it, or Alt+↓).')

        # A click on the underlined word opens its menu.
        mark = self.js('const r = document.querySelector("#backdrop mark").getBoundingClientRect();'
                       'const a = document.getElementById("text").getBoundingClientRect();'
                       'return [r.left + r.width / 2 - (a.left + a.width / 2),'
                       '        r.top + r.height / 2 - (a.top + a.height / 2)]')
        ActionChains(self.driver).move_to_element_with_offset(
            self.by_id('text'), round(mark[0]), round(mark[1])).click().perform()
        self.wait_for('!document.getElementById("menu").hidden')
        items = self.driver.find_elements(By.CSS_SELECTOR, '#menu button')
        self.assertEqual([i.text for i in items], runners_up)
        items[0].click()
        self.assertEqual(self.value(), restored.replace(chosen, runners_up[0]))
        self.assertTrue(self.js('return document.getElementById("menu").hidden'))

        # From the keyboard: Alt+Down on the word, then Enter on the first entry,
        # which is now the form first chosen.
        area = self.by_id('text')
        area.send_keys(Keys.END)
        self.js('const a = document.getElementById("text"); const m = editor.marks[0];'
                'a.setSelectionRange(m.begin + 1, m.begin + 1)')
        area.send_keys(Keys.ALT, Keys.ARROW_DOWN)
        self.wait_for('document.activeElement.parentElement.id === "menu"')
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.value(), restored)
        self.by_id('undo').click()
        self.assertEqual(self.value(), restored.replace(chosen, runners_up[0]))

    def test_typing_into_a_word_takes_its_underline(self):
        self.start_model()
        self.set_text('tha ta poume alla')
        self.restore()
        marks = self.js('return editor.marks')
        self.assertEqual(len(marks), 1)
        area = self.by_id('text')
        area.send_keys(Keys.END, ' kai')
        self.js('document.getElementById("text").setSelectionRange(0, 0)')
        area.send_keys('ok ')
        self.assertEqual(self.js('return editor.marks.map(m => m.begin)'), [marks[0]['begin'] + 3],
                         'typing beside the word moves its underline')
        self.js('document.getElementById("text").setSelectionRange(arguments[0], arguments[0])',
                marks[0]['begin'] + 5)
        area.send_keys('x')
        self.assertEqual(self.js('return editor.marks'), [])

    def test_reloaded_offline_the_page_still_restores(self):
        self.start_model()
        self.wait_for('navigator.serviceWorker.controller !== null')
        self.site.stop()
        try:
            self.driver.refresh()
            self.wait_for('document.body.dataset.ready === "true"')
            self.start_model()
            self.set_text('kalimera')
            self.restore()
            self.assertEqual(self.value(), cli(['-R'], b'kalimera').decode())
        finally:
            type(self).site = Site()
            self.open_page()

    def test_the_page_speaks_greek_to_a_greek_browser(self):
        driver = browser('el-GR', self.downloads)
        try:
            driver.get(self.site.url)
            WebDriverWait(driver, WAIT).until(
                lambda d: d.execute_script('return document.body.dataset.ready === "true"'))
            self.assertEqual(driver.execute_script('return document.documentElement.lang'), 'el')
            self.assertNotEqual(driver.find_element(By.ID, 'restore').text, 'Restore Greek')
        finally:
            driver.quit()


if __name__ == '__main__':
    unittest.main(verbosity=2)
