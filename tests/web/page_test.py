"""The web page in headless Chromium, driven by Selenium: the window as the
other platforms show it, conversions typed into the box found by its label,
the About box, Quitter and the close box, and the tools beside the window:
its files compared byte for byte with quavix-convert's, and the import of
RTTTL and Sendo text. Then the page as people use it, at a phone's size and
a computer's: the layout, the on-screen keypad, copies, the shared address
and the kept melody, the service worker offline, dark mode, the help, both
languages, and axe-core's accessibility rules.

    page_test.py SITE_DIR QUAVIX_CONVERT AUTHOR_EMAIL AXE_JS [unittest options]
"""

import functools
import http.server
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE = CONVERT = EMAIL = AXE = None

INPUT_LABEL = 'Mélodie  Alcatel  302/304'
OUTPUT_LABEL = 'Mélodie  Sendo  (Editeur)'

# The two sizes the page is checked at: a phone's, in portrait, and a
# computer's window.
SIZES = {'phone': (390, 844, True), 'computer': (1280, 800, False)}

# The converter's cases: what the upper box holds, what the lower box shows.
CONVERSIONS = [
    ('1 2#8 3*88 0', '4c2 2#d2 8e3 4- '),
    ('1 2 3', '4c2 4d2 4e2 '),
    ('12', '4c2 '),
    ('18x2', '2c2 4d2 '),
    ('1882', '8c2 4d2 '),
    ('1*#', '4c3 '),
    ('0 08 088', '4- 2- 8- '),
    ('0#', '4- '),
    ('01', '4- '),
    ('0*1', '4- 4c2 '),
    ('5#*88 6#*8 7*8', '8#g3 2#a3 2b3 '),
    ('9 8 # *', ''),
    ('', ''),
    ('1\n2', '4c2 4d2 '),
    ('é1 ½2', '4c2 4d2 '),
    ('1', '4c2 '),
    ('1' * 299, '4c2 ' * 150),
    # Past 299 characters the rest is left out: the last "2" is character 301.
    ('1 ' * 150 + '2', '4c2 ' * 150),
    # A line break is CR LF in the box, two of its 299 characters: 99 lines
    # "1" CR LF, then "1" and the CR of the 100th line.
    ('1\n' * 150, '4c2 ' * 100),
]

# The longest melody the window converts, 299 characters, as long as it can
# sound: 100 half notes (two keys and a separator each, the last without).
LONGEST = '18 ' * 99 + '18'

# Most characters the user may enter into a box of the window (Windows'
# default limit), and the most that an import reads (quavix-convert's).
BOX_LIMIT = 30000
IMPORT_LIMIT = 1 << 20


def wav_samples(wav):
    data = wav.index(b'data')
    (size,) = struct.unpack_from('<I', wav, data + 4)
    return struct.unpack_from('<%dh' % (size // 2), wav, data + 8)


# A hash of 16-bit samples, the same in the page (RENDERED_HASH) and here.
def samples_hash(samples):
    h = 2166136261
    for s in samples:
        h = ((h ^ (s & 0xFFFF)) * 16777619) & 0xFFFFFFFF
    return h


RENDERED_HASH = """
    window.quavixPage.renderMelody().then((samples) => {
      let h = 2166136261, whole = true;
      for (const x of samples) {
        whole = whole && Number.isInteger(x);
        h = Math.imul(h ^ (Math.round(x) & 0xFFFF), 16777619) >>> 0;
      }
      arguments[0]({length: samples.length, hash: h, whole});
    });"""


class Site:
    """The site on an HTTP server of its own, on a free port of 127.0.0.1;
    `directory` is the server's root, and the site is in its folder `path`.
    Closed, it answers nothing more, not even on the connections that the
    browser opened ahead of its requests."""

    def __init__(self, directory, path=''):
        connections = self.connections = set()

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def setup(self):
                super().setup()
                connections.add(self.connection)

            def finish(self):
                super().finish()
                connections.discard(self.connection)

            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = 'http://127.0.0.1:%d/%s' % (self.server.server_port, path)

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        for connection in list(self.connections):
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def start_chromium(downloads, language='fr'):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--window-size=1280,800', '--autoplay-policy=no-user-gesture-required',
                     '--lang=' + language):
        options.add_argument(argument)
    # The languages the browser asks for, which pages read as
    # navigator.languages (headless Chromium takes them from here, not --lang).
    options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                              'download.prompt_for_download': False,
                                              'intl.accept_languages': language})
    service = Service(shutil.which('chromedriver') or '/usr/bin/chromedriver')
    driver = webdriver.Chrome(service=service, options=options)
    driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': downloads})
    return driver


def quavix_convert(text, *options):
    """What quavix-convert writes for `text` on its standard input."""
    run = subprocess.run([CONVERT, *options], input=text, capture_output=True, check=True)
    return run.stdout


class PageTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.downloads = tempfile.mkdtemp(prefix='quavix-web-')
        cls.driver = start_chromium(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.site.close()
        shutil.rmtree(cls.downloads)

    def setUp(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.first_visit()

    def tearDown(self):
        errors = [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']
        self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        self.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})
        self.assertEqual(errors, [])

    # Helpers.

    def load(self, url, driver=None):
        """Opens `url` and waits for the window's program to run."""
        driver = driver or self.driver
        driver.get(url)
        self.wait_for(lambda: not driver.find_element(By.ID, 'tools').get_property('disabled'),
                      'the program on ' + url)

    def first_visit(self):
        """Opens the page as on a first visit: no melody or language kept."""
        self.driver.execute_cdp_cmd('Storage.clearDataForOrigin', {
            'origin': self.site.url.rstrip('/'), 'storageTypes': 'local_storage'})
        self.load(self.site.url)

    def set_size(self, size):
        """Shows the page at one of SIZES, as that device lays it out."""
        width, height, mobile = SIZES[size]
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': mobile})

    def grant_clipboard(self):
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.site.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def clipboard(self):
        return self.driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]("" + e));')

    def axe_violations(self, driver=None):
        """What axe-core finds wrong on the page, rule by rule."""
        driver = driver or self.driver
        with open(AXE, encoding='utf-8') as f:
            driver.execute_script(f.read())
        return driver.execute_async_script("""
            axe.run(document).then((result) => arguments[0](result.violations.map(
                (v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));""")

    def wait_for(self, condition, what='the page', timeout=10):
        try:
            return WebDriverWait(self.driver, timeout).until(lambda _: condition())
        except TimeoutException:
            self.fail('waited %d s for %s' % (timeout, what))

    def by_id(self, name):
        return self.driver.find_element(By.ID, name)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def box(self, label_text):
        """The text box that the label with exactly this text names."""
        box = self.js("""
            const label = [...document.querySelectorAll('label')]
                .find((l) => l.textContent === arguments[0]);
            return label && label.control;""", label_text)
        self.assertIsNotNone(box, 'no box labelled %r' % label_text)
        return box

    def button(self, text):
        buttons = [b for b in self.driver.find_elements(By.CSS_SELECTOR, '.qx-frame button')
                   if b.text == text]
        self.assertEqual(len(buttons), 1, 'button %r' % text)
        return buttons[0]

    def frame(self):
        return self.driver.find_element(By.CSS_SELECTOR, '.qx-frame')

    def type_into(self, field, text):
        """Replaces the field's text as a user does: selects it all, deletes
        it, and types."""
        field.send_keys(Keys.CONTROL, 'a')
        field.send_keys(Keys.DELETE)
        if text:
            field.send_keys(text.replace('\n', Keys.ENTER))

    def type_melody(self, text):
        self.type_into(self.box(INPUT_LABEL), text)

    def generate(self, text):
        self.type_melody(text)
        self.button('Générer').click()
        return self.box(OUTPUT_LABEL).get_property('value')

    def download(self, button_id, name):
        self.by_id(button_id).click()
        path = os.path.join(self.downloads, name)
        self.wait_for(lambda: os.path.exists(path) and not os.path.exists(path + '.crdownload'),
                      'the download of ' + name)
        with open(path, 'rb') as f:
            return f.read()

    def message_boxes(self):
        return self.driver.find_elements(By.CSS_SELECTOR, 'dialog[open]')

    def assert_ended(self, exit_code):
        self.wait_for(lambda: self.by_id('ended').is_displayed(), 'the end of the program')
        self.assertIn('code de sortie %d' % exit_code, self.by_id('ended').text)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '.qx-frame'), [])
        self.assertTrue(self.by_id('tools').get_property('disabled'))
        self.assertTrue(self.by_id('import').get_property('disabled'))

    # The window.

    def test_window_as_on_the_other_platforms(self):
        frame = self.frame()
        self.assertEqual((frame.size['width'], frame.size['height']), (400, 240))
        self.assertEqual(frame.find_element(By.CSS_SELECTOR, '.qx-caption-text').text,
                         'Quavix Version 1.0')
        self.assertEqual(self.js('return getComputedStyle(arguments[0]).backgroundColor;',
                                 frame.find_element(By.CSS_SELECTOR, '.qx-client')),
                         'rgb(192, 192, 192)')
        labels = [l.get_property('textContent')
                  for l in frame.find_elements(By.CSS_SELECTOR, 'label')]
        self.assertEqual(labels, [INPUT_LABEL, OUTPUT_LABEL])
        for label in labels:
            box = self.box(label)
            self.assertEqual(box.tag_name, 'textarea')
            self.assertEqual(box.accessible_name, ' '.join(label.split()))
            self.assertEqual((box.size['width'], box.size['height']), (253, 80))
            self.assertEqual(box.get_property('value'), '')
        underlined = {}
        for text in ('Générer', 'A Propos...', 'Quitter'):
            button = self.button(text)
            underlined[text] = button.find_element(By.TAG_NAME, 'u').text
            self.assertEqual((button.size['width'], button.size['height']), (95, 23))
        self.assertEqual(underlined, {'Générer': 'G', 'A Propos...': 'A', 'Quitter': 'Q'})
        picture = frame.find_element(By.CSS_SELECTOR, 'img.qx-picture')
        self.assertEqual(self.js('return [arguments[0].naturalWidth, arguments[0].naturalHeight];',
                                 picture), [101, 80])
        self.assertEqual((picture.size['width'], picture.size['height']), (101, 80))
        # Nobody has the focus: the program gives it to no control.
        self.assertEqual(self.js('return document.activeElement.localName;'), 'body')
        # The clef is the page's icon.
        with open(os.path.join(SITE, 'favicon.ico'), 'rb') as f:
            self.assertEqual(f.read(4), b'\0\0\1\0')
        self.assertEqual(self.js("return document.querySelector('link[rel=icon]').href;"),
                         self.site.url + 'favicon.ico')

    def test_generate_converts_as_the_window_does(self):
        for melody, sendo in CONVERSIONS:
            with self.subTest(melody=melody[:40]):
                self.assertEqual(self.generate(melody), sendo)
        # Twice in a row gives the same, and the upper box keeps its text.
        self.assertEqual(self.generate('1 2#8 3*88 0'), '4c2 2#d2 8e3 4- ')
        self.button('Générer').click()
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value'), '4c2 2#d2 8e3 4- ')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')

    def test_about_box(self):
        self.button('A Propos...').click()
        self.wait_for(lambda: len(self.message_boxes()) == 1, 'the About box')
        box = self.message_boxes()[0]
        self.assertEqual(box.find_element(By.CSS_SELECTOR, '.qx-caption-text').text,
                         'Quavix Version 1.0')
        self.assertEqual(box.find_element(By.CSS_SELECTOR, '.qx-box-text')
                         .get_property('textContent'),
                         ' Convertisseur de Mélodies Alcatel > Sendo' + ' ' * 14 + '\n\n\n' +
                         ' ' * 9 + 'E-mail:   ' + EMAIL)
        self.assertEqual(box.find_element(By.CSS_SELECTOR, '[role=img]').accessible_name,
                         'Information')
        self.assertEqual(box.accessible_name, 'Quavix Version 1.0')
        ok = box.find_element(By.CSS_SELECTOR, '.qx-box-buttons button')
        self.assertEqual(ok.text, 'OK')
        self.assertEqual(self.js('return document.activeElement;'), ok)
        # The box has no owner window: the window goes on working meanwhile.
        self.assertEqual(self.generate('1 2 3'), '4c2 4d2 4e2 ')
        ok.click()
        self.wait_for(lambda: not self.message_boxes(), 'the About box to close')
        self.assertEqual(self.generate('0 08 088'), '4- 2- 8- ')
        # Escape closes it as OK does.
        self.button('A Propos...').click()
        self.wait_for(lambda: len(self.message_boxes()) == 1, 'the About box')
        self.message_boxes()[0].send_keys(Keys.ESCAPE)
        self.wait_for(lambda: not self.message_boxes(), 'Escape to close the About box')
        self.assertEqual(self.generate('12'), '4c2 ')

    def test_quit_ends_with_zero_and_the_page_starts_it_again(self):
        self.type_melody('1 2 3')
        self.button('Quitter').click()
        self.assert_ended(0)
        self.assertEqual(self.by_id('rtttl').get_property('value'), '')
        self.by_id('restart').click()
        self.wait_for(lambda: not self.by_id('tools').get_property('disabled'), 'a new start')
        self.assertFalse(self.by_id('ended').is_displayed())
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, '.qx-frame')), 1)
        # A new run, which brings back the last melody as the next visit
        # does, converted.
        self.assert_restored('1 2 3', '4c2 4d2 4e2 ', '125', '')
        self.assertEqual(self.by_id('rtttl').get_property('value'), 'quavix:d=4,o=5,b=125:c,d,e')
        self.assertEqual(self.generate('5#*88 6#*8 7*8'), '8#g3 2#a3 2b3 ')
        # An imported melody comes back as it was imported, with its tempo
        # and name.
        self.import_melody('rtttl', 'Ode:d=4,o=5,b=90:e,e,f,g')
        self.frame().find_element(By.CSS_SELECTOR, '.qx-close').click()
        self.assert_ended(0)
        self.by_id('restart').click()
        self.wait_for(lambda: not self.by_id('tools').get_property('disabled'), 'a new start')
        self.assert_restored('3 3 4 5', '4e2 4e2 4f2 4g2 ', '90', 'Ode')
        self.assertEqual(self.fragment()['f'], ['rtttl'])

    def test_close_box_ends_with_zero(self):
        self.frame().find_element(By.CSS_SELECTOR, '.qx-close').click()
        self.assert_ended(0)

    def test_minimize_box_keeps_the_caption_and_brings_it_back(self):
        self.type_melody('1 2 3')
        minimize = self.frame().find_element(By.CSS_SELECTOR, '.qx-minimize')
        self.assertEqual(minimize.accessible_name, 'Réduire')
        minimize.click()
        self.assertFalse(self.box(INPUT_LABEL).is_displayed())
        self.assertTrue(minimize.is_displayed())
        minimize.click()
        self.assertEqual(self.generate('1 2 3'), '4c2 4d2 4e2 ')

    def test_quit_while_the_about_box_is_open(self):
        self.button('A Propos...').click()
        self.wait_for(lambda: len(self.message_boxes()) == 1, 'the About box')
        self.button('Quitter').click()
        self.assert_ended(0)
        self.assertEqual(self.message_boxes(), [])

    # Beside the window.

    def test_rtttl_wav_and_midi_as_quavix_convert_writes_them(self):
        cases = [('1 2#8 3*88 0', '125'), ('5#*88 6#*8 7*8\n0 08 088\n3#4', '160'),
                 ('1 ' * 200, '900'), ('', '25')]
        for melody, tempo in cases:
            with self.subTest(melody=melody[:20], tempo=tempo):
                self.type_melody(melody)
                self.type_into(self.by_id('tempo'), tempo)
                # The box holds CR LF line breaks, and so does what
                # quavix-convert reads.
                text = melody.replace('\n', '\r\n').encode('cp1252')
                expected_line = quavix_convert(text, '-f', 'rtttl', '--tempo=' + tempo)
                self.assertEqual(self.by_id('rtttl').get_property('value') + '\n',
                                 expected_line.decode('ascii'))
                if not melody:
                    # No note: no RTTTL line (quavix-convert's line is empty),
                    # and no sound file from either.
                    with tempfile.TemporaryDirectory() as tmp:
                        run = subprocess.run([CONVERT, '--wav=' + os.path.join(tmp, 'q.wav')],
                                             input=text, capture_output=True)
                        self.assertEqual((run.returncode, os.listdir(tmp)), (1, []))
                    for name in ('wav', 'midi', 'imelody', 'ott'):
                        self.by_id(name).click()
                    time.sleep(0.5)
                    self.assertEqual(os.listdir(self.downloads), [])
                    continue
                with tempfile.TemporaryDirectory() as tmp:
                    wav, mid = os.path.join(tmp, 'q.wav'), os.path.join(tmp, 'q.mid')
                    quavix_convert(text, '--tempo=' + tempo, '--wav=' + wav, '--midi=' + mid)
                    with open(wav, 'rb') as f:
                        expected_wav = f.read()
                    with open(mid, 'rb') as f:
                        expected_midi = f.read()
                self.assertEqual(self.download('wav', 'quavix.wav'), expected_wav)
                self.assertEqual(self.download('midi', 'quavix.mid'), expected_midi)
                # The other phones' notations, as quavix-convert writes them.
                for button, file_name, notation in (('imelody', 'quavix.imy', 'imelody'),
                                                    ('ott', 'quavix.ott', 'ott')):
                    self.assertEqual(self.download(button, file_name),
                                     quavix_convert(text, '-f', notation, '--tempo=' + tempo))
                for name in os.listdir(self.downloads):
                    os.remove(os.path.join(self.downloads, name))

    def test_listen_plays_the_samples_of_the_wav(self):
        self.type_melody('1 2#8 3*88 0 5#*88')
        wav = self.download('wav', 'quavix.wav')
        data = wav.index(b'data')
        (size,) = struct.unpack_from('<I', wav, data + 4)
        samples = list(struct.unpack_from('<%dh' % (size // 2), wav, data + 8))
        self.assertGreater(len(samples), 22050)
        rendered = self.driver.execute_async_script(
            'window.quavixPage.renderMelody().then(arguments[0]);')
        self.assertEqual(len(rendered), len(samples))
        differ = next((i for i, (r, w) in enumerate(zip(rendered, samples)) if r != w), None)
        self.assertIsNone(differ, 'sample %s: played %r, in the WAV %r' % (
            differ, differ is not None and rendered[differ], differ is not None and samples[differ]))
        # Écouter plays it, and can stop it.
        listen = self.by_id('listen')
        listen.click()
        self.wait_for(lambda: listen.text == 'Arrêter', 'Écouter to play')
        self.assertEqual(self.by_id('listen-status').text, 'Lecture…')
        listen.click()
        self.assertEqual(listen.text, 'Écouter')
        # A short melody plays to its end.
        self.type_into(self.by_id('tempo'), '900')
        self.type_melody('188')
        listen.click()
        self.wait_for(lambda: listen.text == 'Écouter', 'the end of the melody')
        # Nothing to play.
        self.type_melody('9')
        listen.click()
        self.assertIn('aucune note', self.by_id('listen-status').text)

    def paste(self, field, text):
        """Pastes `text` into `field` at its caret, through the clipboard."""
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.site.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.assertEqual(self.driver.execute_async_script(
            'navigator.clipboard.writeText(arguments[0]).then(() => arguments[1]("ok"), '
            '(e) => arguments[1]("" + e));', text), 'ok')
        field.send_keys(Keys.CONTROL, 'v')

    def set_melody(self, text):
        """Replaces the upper box's text with `text`, pasted."""
        box = self.box(INPUT_LABEL)
        self.type_into(box, '')
        self.paste(box, text)

    def heap_bytes(self):
        """The module's memory, the most it ever took (it never shrinks)."""
        return self.js('return window.quavixPage.program().HEAPU8.length;')

    # What the page says while it makes the sound, in French.
    MAKING = re.compile(r'^Son en préparation : (\d+) s sur (\d+) s…$')

    def watch_making(self, status_id, done, what):
        """Follows the line `status_id` while the page makes a sound, until
        done(): the seconds it says are made, each time the page answers a
        script in between (a page held by one long task answers none until
        the end). Prints the longest task that the browser saw meanwhile."""
        seen = []
        deadline = time.monotonic() + 60
        while not done():
            self.assertLess(time.monotonic(), deadline, 'waited 60 s for ' + what)
            found = self.MAKING.match(self.by_id(status_id).text)
            if found and (not seen or seen[-1] != found.groups()):
                seen.append(found.groups())
        longest = self.js('return Math.max(0, ...window.quavixTasks);')
        print('\nlongest task while making %s: %.0f ms' % (what, longest), file=sys.stderr)
        return [(int(made), int(total)) for made, total in seen]

    def watch_tasks(self):
        """Keeps the durations of the page's long tasks in window.quavixTasks;
        and has the page answer after each piece of a WAV file that it
        makes, so that the steps are seen whatever the machine's speed."""
        self.js("""
            window.quavixPage.setSliceMs(0);
            window.quavixTasks = [];
            new PerformanceObserver((list) => {
              for (const entry of list.getEntries()) window.quavixTasks.push(entry.duration);
            }).observe({type: 'longtask'});""")

    def assert_made_in_slices(self, seen):
        """The seconds said while the sound was made: more and more of it,
        in several steps, the whole melody's 480 s."""
        self.assertGreaterEqual(len(seen), 3, seen)
        self.assertEqual({total for _, total in seen}, {480}, seen)
        self.assertEqual([made for made, _ in seen], sorted({made for made, _ in seen}), seen)

    def test_longest_melody_at_the_slowest_tempo_plays_and_downloads(self):
        self.set_melody(LONGEST)
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), LONGEST)
        for tempo in ('125', '25'):
            with self.subTest(tempo=tempo):
                self.type_into(self.by_id('tempo'), tempo)
                with tempfile.TemporaryDirectory() as tmp:
                    wav, mid = os.path.join(tmp, 'q.wav'), os.path.join(tmp, 'q.mid')
                    quavix_convert(LONGEST.encode(), '--tempo=' + tempo, '--wav=' + wav,
                                   '--midi=' + mid)
                    with open(wav, 'rb') as f:
                        expected_wav = f.read()
                    with open(mid, 'rb') as f:
                        expected_midi = f.read()
                path = os.path.join(self.downloads, 'quavix.wav')
                self.watch_tasks()
                self.by_id('wav').click()
                # Made in slices, the page answering, and said as it goes.
                seen = self.watch_making(
                    'download-status', lambda: os.path.exists(path) and not os.path.exists(
                        path + '.crdownload') and not self.by_id('download-status').text,
                    'the WAV file at tempo ' + tempo)
                if tempo == '25':
                    self.assert_made_in_slices(seen)
                with open(path, 'rb') as f:
                    downloaded = f.read()
                self.assertEqual(len(downloaded), len(expected_wav))
                self.assertTrue(downloaded == expected_wav, 'the WAV differs')
                self.assertEqual(self.download('midi', 'quavix.mid'), expected_midi)
                for name in os.listdir(self.downloads):
                    os.remove(os.path.join(self.downloads, name))
        # 400 eighths of 1.2 s: 480 s, 21 MB of samples.
        self.assertEqual(len(expected_wav), 44 + 2 * 480 * 22050)
        samples = wav_samples(expected_wav)
        rendered = self.driver.execute_async_script(RENDERED_HASH)
        self.assertEqual(rendered, {'length': len(samples), 'hash': samples_hash(samples),
                                    'whole': True})
        listen = self.by_id('listen')
        self.watch_tasks()
        listen.click()
        self.assertEqual(listen.text, 'Arrêter')
        self.assert_made_in_slices(self.watch_making(
            'listen-status', lambda: self.by_id('listen-status').text == 'Lecture…',
            'the sound of Écouter'))
        listen.click()
        self.assertEqual(listen.text, 'Écouter')
        # Stopped while it is made: it stops, and plays nothing after.
        listen.click()
        self.wait_for(lambda: self.MAKING.match(self.by_id('listen-status').text), 'the making')
        listen.click()
        self.assertEqual((listen.text, self.by_id('listen-status').text), ('Écouter', ''))
        time.sleep(3)
        self.assertEqual((listen.text, self.by_id('listen-status').text), ('Écouter', ''))
        # The WAV file is handed over a piece at a time: the module keeps
        # the memory it started with.
        heap = self.heap_bytes()
        print('\nmodule memory after the longest melody at tempo 25: %d bytes' % heap,
              file=sys.stderr)
        self.assertLessEqual(heap, 4 << 20)
        self.assertEqual(self.generate(LONGEST), '2c2 ' * 100)

    def test_a_box_takes_what_windows_takes_whatever_is_pasted(self):
        box = self.box(INPUT_LABEL)
        # 10 MB pasted: the first 30,000 characters go in.
        self.set_melody('1 ' * 5000000)
        self.assertEqual(box.get_property('value'), '1 ' * (BOX_LIMIT // 2))
        self.assertEqual(self.generate_as_is(), '4c2 ' * 150)
        # At the limit nothing more goes in, wherever it is typed.
        box.send_keys(Keys.CONTROL, Keys.HOME)
        box.send_keys('2')
        self.assertEqual(box.get_property('value'), '1 ' * (BOX_LIMIT // 2))
        # A line break counts two (CR LF), and a paste is cut where the
        # limit comes, inside it: one character of "45", 6 and its line
        # break left out.
        lines = '1\n' * (BOX_LIMIT // 3 - 1)
        self.set_melody(lines + '23')
        self.assertEqual(box.get_property('value'), lines + '23')
        box.send_keys(Keys.CONTROL, Keys.END)
        self.paste(box, '45\n6')
        self.assertEqual(box.get_property('value'), lines + '234')
        self.assertEqual(self.generate_as_is(), '4c2 ' * 100)
        # Taking a character out makes room for one.
        box.send_keys(Keys.BACKSPACE, Keys.BACKSPACE)
        box.send_keys('567')
        self.assertEqual(box.get_property('value'), lines + '256')

    def generate_as_is(self):
        self.button('Générer').click()
        return self.box(OUTPUT_LABEL).get_property('value')

    def test_imports_up_to_the_limit_of_quavix_convert(self):
        rtttl, sendo = 'rtttl', 'sendo'
        head = 'x:d=4,o=5,b=63:'
        for notation, text, notes in [
                (rtttl, head + 'c,' * ((IMPORT_LIMIT - len(head)) // 2) + 'p\n',
                 (IMPORT_LIMIT - len(head)) // 2 + 1),
                (sendo, '4c2 ' * (IMPORT_LIMIT // 4) + '\n', IMPORT_LIMIT // 4)]:
            with self.subTest(notation=notation):
                self.driver.find_element(
                    By.CSS_SELECTOR, '#import-notation option[value="%s"]' % notation).click()
                self.js('arguments[0].value = arguments[1];', self.by_id('import-text'), text)
                self.assertEqual(len(text), IMPORT_LIMIT + 1)
                self.by_id('import-button').click()
                status = self.by_id('import-status').text
                self.assertTrue(status.startswith('Mélodie importée : %d notes et '
                                                  'silences' % notes), status)
                self.assertEqual(len(self.box(INPUT_LABEL).get_property('value')), BOX_LIMIT)
                self.assertEqual(self.generate_as_is(), '4c2 ' * 150)
                # One character more is refused, in words.
                self.js('arguments[0].value = "1" + arguments[1];', self.by_id('import-text'),
                        text)
                self.by_id('import-button').click()
                self.assertEqual(self.by_id('import-status').text,
                                 'Le texte à importer fait 1048577 caractères : Quavix en '
                                 'importe au plus 1048576.')
        print('\nmodule memory after importing 1 MiB: %d bytes' % self.heap_bytes(),
              file=sys.stderr)

    def test_a_failure_of_the_module_is_told_in_words(self):
        for what, script, words in [
                # The memory runs out in an import: the program aborts.
                ('abort', 'window.quavixPage.program()._malloc(250 << 20);'
                          'document.getElementById("import-notation").value = "sendo";'
                          'document.getElementById("import-text").value = "4c2 ".repeat(1 << 18);'
                          'document.getElementById("import-button").click();', 'mémoire épuisée'),
                # A trap: memory out of bounds.
                ('trap', 'const p = window.quavixPage.program(), sendo = p._malloc(6);'
                         'p.HEAPU8.set([115, 101, 110, 100, 111, 0], sendo);'
                         'setTimeout(() => p._PageImport(sendo, 0x7FFFFF00, 1 << 20));',
                 'memory access out of bounds')]:
            with self.subTest(what=what):
                self.type_melody('1 2 3')
                self.js(script)
                self.wait_for(lambda: self.by_id('ended').is_displayed(), 'the failure')
                text = self.by_id('ended').text
                self.assertIn('Quavix s\'est arrêté sur une erreur interne', text)
                self.assertIn('(%s)' % words, text)
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '.qx-frame'), [])
                self.assertTrue(self.by_id('tools').get_property('disabled'))
                self.assertTrue(self.by_id('import').get_property('disabled'))
                if what == 'abort':
                    # Said again in the other language.
                    self.by_id('language').click()
                    self.assertIn('Quavix stopped on an internal error (out of memory).',
                                  self.by_id('ended').text)
                    self.by_id('language').click()
                self.by_id('restart').click()
                self.wait_for(lambda: not self.by_id('tools').get_property('disabled'),
                              'a new start')
                self.assertFalse(self.by_id('ended').is_displayed())
                self.assertEqual(self.generate('1 2 3'), '4c2 4d2 4e2 ')

    def test_phone_problems_and_transposition(self):
        """The problems of the melody for the chosen phone, in quavix-convert
        --check's words, each marking its place in the box; the melody moved
        by the buttons, and its RTTTL line made for the phone as
        quavix-convert --phone makes it."""
        self.by_id('language').click()  # English, as quavix-convert speaks here
        items = lambda: [item.text for item in
                         self.driver.find_elements(By.CSS_SELECTOR, '#problems li')]
        # No melody, or none that has a note: nothing that the phone plays.
        no_melody = ['No melody yet: type one on the keypad, or import one.']
        for text in ('', ' \n '):
            with self.subTest(text=text):
                self.type_melody(text)
                self.wait_for(lambda: items() == no_melody, 'no melody said for %r' % text)
        self.type_melody('0')
        self.wait_for(lambda: items() == ['No problem: the phone plays this melody as it is.'],
                      'a rest played')
        melody = '123 x\n1*#'
        self.type_melody(melody)
        check = subprocess.run([CONVERT, '--check'], input=melody.encode('cp1252'),
                               capture_output=True)
        self.assertEqual(check.returncode, 1)
        expected = [re.sub(r'^standard input:(\d+):(\d+): warning: ',
                           r'line \1, column \2: ', line)
                    for line in check.stderr.decode('ascii').splitlines()]
        self.wait_for(lambda: items() == expected, 'the problems of %r' % melody)
        # A problem's place, marked in the box.
        self.driver.find_elements(By.CSS_SELECTOR, '#problems li button')[1].click()
        self.assertEqual(self.js("""
            const box = document.activeElement;
            return box.value.substring(box.selectionStart, box.selectionEnd);"""), 'x')

        # For a phone: its RTTTL line as quavix-convert makes it.
        self.type_melody('1 5 1* 5*88 0 3#*8')
        Select(self.by_id('phone')).select_by_value('nokia-3310')
        for button, semitones in (('[data-transpose="12"]', 12), ('[data-transpose="-1"]', 11),
                                  ('[data-transpose="1"]', 12), ('[data-transpose="12"]', 24)):
            self.driver.find_element(By.CSS_SELECTOR, button).click()
            self.assertEqual(self.by_id('transpose').get_property('value'), str(semitones))
            line = quavix_convert(b'1 5 1* 5*88 0 3#*8', '-q', '--from=alcatel', '--phone=nokia-3310',
                                  '--transpose=%d' % semitones, '--tempo=125')
            self.assertEqual(self.by_id('rtttl').get_property('value') + '\n', line.decode())
        # Two octaves up is out of the 3310's octaves for some notes: said so.
        self.assertIn('octave', ' '.join(items()))
        # Fit: the octaves that bring the most notes back in.
        self.by_id('fit').click()
        self.assertEqual(self.by_id('transpose').get_property('value'), '12')
        self.assertEqual(items(), ['No problem: the phone plays this melody as it is.'])
        # The address keeps the phone and the transposition.
        self.assertIn('p=nokia-3310', self.js('return location.hash;'))
        self.assertIn('s=12', self.js('return location.hash;'))
        # A player held to frequencies, not to octaves: five octaves down,
        # the notes below its 31 Hz said in hertz, as quavix-convert says them.
        Select(self.by_id('phone')).select_by_value('arduino-uno')
        self.type_into(self.by_id('transpose'), '-60')
        check = subprocess.run([CONVERT, '--check', '--from=alcatel', '--phone=arduino-uno',
                                '--transpose=-60'], input=b'1 5 1* 5*88 0 3#*8',
                               capture_output=True)
        self.assertEqual(check.returncode, 1)
        expected = [re.sub(r'^standard input:(\d+):(\d+): warning: ',
                           r'line \1, column \2: ', line)
                    for line in check.stderr.decode('ascii').splitlines()]
        self.assertIn("'1': 16 Hz, below the 31 Hz that arduino-uno plays; it would be an "
                      "octave up", expected[0])
        self.wait_for(lambda: items() == expected, 'the problems of a note below 31 Hz')

    def test_phone_problems_of_an_imported_melody(self):
        """After an import, the phone's problems are those of the melody as
        read, in quavix-convert --check --from's words, each marking its
        place in the import's box."""
        self.by_id('language').click()  # English, as quavix-convert speaks here
        melody = 'Été:d=8,o=6,b=140:c,d,e,4f.,g7,4c4,16a,32b,2p,1c5,8#f4'
        self.import_melody('rtttl', melody)
        Select(self.by_id('phone')).select_by_value('nokia-composer')
        check = subprocess.run([CONVERT, '--check', '--from=rtttl', '--phone=nokia-composer'],
                               input=melody.encode(), capture_output=True)
        # The words of each note's problem, and its place: the line and the
        # column in characters of its note (quavix-convert counts bytes
        # here). What the reader says of the whole text (the sharp written
        # before its letter) is the import's, not the phone's.
        expected = [(re.sub(r'^standard input:\d+:\d+: warning: ', '', line),
                     'line 1, column %d' % (melody.index(re.search(r"'([^']+)'", line).group(1)) + 1))
                    for line in check.stderr.decode().splitlines()
                    if re.match(r"standard input:\d+:\d+: warning: '", line)]
        self.assertGreaterEqual(len(expected), 2, expected)
        items = [tuple(reversed(item.text.split(': ', 1))) for item in
                 self.driver.find_elements(By.CSS_SELECTOR, '#problems li')]
        self.assertEqual(items, expected)
        self.driver.find_elements(By.CSS_SELECTOR, '#problems li button')[-1].click()
        self.assertEqual(self.js("""
            const box = document.activeElement;
            return [box.id, box.value.substring(box.selectionStart, box.selectionEnd)];"""),
            ['import-text', '8#f4'])

    def test_tempo_from_25_to_900(self):
        field = self.by_id('tempo')
        self.assertEqual(field.get_property('value'), '125')
        for tempo, good in (('25', True), ('900', True), ('24', False), ('901', False),
                            ('abc', False), ('1e2', False), ('', False), ('160', True)):
            with self.subTest(tempo=tempo):
                self.type_into(field, tempo)
                error = self.by_id('tempo-error')
                self.assertEqual(error.is_displayed(), not good)
                for name in ('listen', 'copy', 'wav', 'midi', 'imelody', 'ott'):
                    self.assertEqual(self.by_id(name).is_enabled(), good, name)
                if not good:
                    self.assertEqual(error.text, 'Le tempo est un nombre entier de 25 à 900.')
                    self.assertEqual(self.by_id('rtttl').get_property('value'), '')

    def import_melody(self, notation, text):
        self.driver.find_element(By.CSS_SELECTOR,
                                 '#import-notation option[value="%s"]' % notation).click()
        self.type_into(self.by_id('import-text'), text)
        self.by_id('import-button').click()
        return self.by_id('import-status').text

    def test_import_puts_rtttl_and_sendo_text_on_the_keypad(self):
        rtttl, sendo = 'rtttl', 'sendo'
        presses = 'window.quavixPresses'
        self.js(presses + ' = 0; arguments[0].addEventListener("click", () => ++' + presses +
                ');', self.button('Générer'))
        status = self.import_melody(rtttl, 'Nokia:d=4,o=5,b=160:c,2d#,8e6,p')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')
        self.assertEqual(status, 'Mélodie importée : 4 notes et silences, montrée au clavier telle que les Alcatel la jouent. '
                                 'Tempo 160. Nom Nokia.')
        self.assertEqual(self.by_id('tempo').get_property('value'), '160')
        # Converted by a press of the window's own button, and named as the
        # RTTTL melody was.
        self.assertEqual(self.js('return ' + presses), 1)
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value'), '4c2 2#d2 8e3 4- ')
        self.assertEqual(self.by_id('name').get_property('value'), 'Nokia')
        self.assertEqual(self.by_id('rtttl').get_property('value'),
                         'Nokia:d=4,o=5,b=160:c,2d#,8e6,p')
        self.assertTrue(self.download('wav', 'Nokia.wav').startswith(b'RIFF'))
        # What the phones cannot play becomes the nearest that they can; the
        # whole rest, two half rests.
        status = self.import_melody(rtttl, 'Fit : d=1, o=4, b=1000 : c, 32d, 8e., p, 8h7')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '18 288 388 08 08 7*88')
        self.assertEqual(status, 'Mélodie importée : 6 notes et silences, montrée au clavier telle que les Alcatel la jouent. '
                                 'Mélodie à importer, ligne 1 : 1 ronde jouée comme une '
                                 'blanche, 1 double ou triple croche jouée comme une croche, 1 '
                                 'note pointée raccourcie, 3 notes montées d\'une octave, 1 note '
                                 'descendue d\'une octave. Mélodie à importer, ligne 1 : tempo '
                                 'b=1000 hors de 25 à 900, 900 est pris. Nom Fit.')
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value') + '\n',
                         quavix_convert(b'18 288 388 08 08 7*88').decode('ascii'))
        self.assertEqual(self.by_id('tempo').get_property('value'), '900')
        # A melody without a name has the default one.
        self.import_melody(rtttl, ':d=4,o=5,b=125:c')
        self.assertEqual(self.by_id('name').get_property('value'), '')
        self.assertEqual(self.by_id('rtttl').get_property('value'), 'quavix:d=4,o=5,b=125:c')
        # Sendo text has neither a tempo nor a name: both stay.
        self.type_into(self.by_id('name'), 'Ode')
        self.type_into(self.by_id('tempo'), '200')
        status = self.import_melody(sendo, '4c2 2#d2\n8e3   4-')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value'), '4c2 2#d2 8e3 4- ')
        self.assertEqual(self.by_id('tempo').get_property('value'), '200', 'Sendo has no tempo')
        self.assertEqual(self.by_id('name').get_property('value'), 'Ode')
        self.assertEqual(self.js('return ' + presses), 4)
        # Longer than the window converts.
        status = self.import_melody(sendo, '4c2 ' * 160)
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), ' '.join(['1'] * 160))
        self.assertIn('Mélodie à importer, ligne 1 : texte au clavier de 319 caractères ; la '
                      'fenêtre n\'en convertit que les 299 premiers.', status)
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value'), '4c2 ' * 150)
        # One note is one note.
        self.assertTrue(self.import_melody(sendo, '4c2').startswith(
            'Mélodie importée : 1 note ou silence, montrée au clavier telle que les Alcatel la jouent.'))

    def test_import_takes_a_midi_file(self):
        keys = '1 2#8 3*88 0 5#*88'
        with tempfile.TemporaryDirectory() as folder:
            tune = os.path.join(folder, 'tune.mid')
            quavix_convert(keys.encode(), '--tempo=160', '--midi=' + tune)
            status = self.by_id('import-status')
            self.by_id('import-file').send_keys(tune)
            self.wait_for(lambda: status.text != '', 'the MIDI file imported')
            self.assertEqual(self.box(INPUT_LABEL).get_property('value'), keys)
            # The file's own name, which quavix-convert gave it, is taken too.
            self.assertEqual(status.text, 'Mélodie importée : 5 notes et silences, '
                                          'montrée au clavier telle que les Alcatel la jouent. Tempo 160. Nom quavix.')
            self.assertEqual(self.by_id('tempo').get_property('value'), '160')
            self.assertEqual(self.by_id('name').get_property('value'), 'quavix')
            self.assertEqual(self.by_id('import-file-name').text, 'tune.mid')
            # The page's button, in the page's words, opens the browser's picker.
            self.js("""window.quavixPicked = 0; arguments[0].addEventListener('click', (event) => {
                         event.preventDefault(); ++window.quavixPicked; });""",
                    self.by_id('import-file'))
            self.by_id('import-file-button').click()
            self.assertEqual(self.js('return window.quavixPicked;'), 1)
            # A damaged file is told with the byte where it goes wrong.
            cut = os.path.join(folder, 'cut.mid')
            with open(tune, 'rb') as whole, open(cut, 'wb') as part:
                part.write(whole.read()[:30])
            self.js('arguments[0].textContent = "";', status)
            self.by_id('import-file').send_keys(cut)
            self.wait_for(lambda: status.text != '', 'the cut MIDI file refused')
            self.assertEqual(status.text,
                             'Mélodie à importer, octet 30 : le fichier MIDI est tronqué.')
            self.assertEqual(self.box(INPUT_LABEL).get_property('value'), keys)

    def test_midi_errors_in_the_words_of_quavix_convert(self):
        """Each error of a MIDI file that cannot be read, said by the page
        as quavix-convert says it, the import box named for the file."""
        self.by_id('language').click()  # English, as quavix-convert speaks here
        header = lambda form, tracks, division: b'MThd' + struct.pack('>IHHH', 6, form, tracks,
                                                                      division)
        track = lambda data: b'MTrk' + struct.pack('>I', len(data)) + bytes(data)
        h = header(0, 1, 480)
        cases = {
            'not MIDI': b'RIFF' + struct.pack('>I', 6) + b'RMIDdata',
            'cut short': b'MThd' + struct.pack('>I', 6) + b'\0\0',
            'header': b'MThd' + struct.pack('>I', 4) + b'\0\0\0\1',
            'format 2': header(2, 1, 480),
            'SMPTE': header(1, 1, 0xE728),
            'long quantity': h + track([0x81, 0x82, 0x83, 0x84, 0x05, 0x90, 1, 1]),
            'status F4': h + track([0x00, 0x90, 60, 1, 0x00, 0xF4]),
            'no running status': h + track([0x00, 60, 100]),
            'status as data': h + track([0x00, 0x90, 60, 0x80, 1]),
        }
        status = self.by_id('import-status')
        with tempfile.TemporaryDirectory() as folder:
            for what, data in cases.items():
                with self.subTest(what=what):
                    path = os.path.join(folder, what.replace(' ', '_') + '.mid')
                    with open(path, 'wb') as f:
                        f.write(data)
                    run = subprocess.run([CONVERT, '--from=midi', path], capture_output=True)
                    self.assertEqual(run.returncode, 1)
                    said = run.stderr.decode().splitlines()[0]
                    self.assertTrue(said.startswith('quavix-convert: ' + path), said)
                    self.js('arguments[0].textContent = "";', status)
                    self.by_id('import-file').send_keys(path)
                    self.wait_for(lambda: status.text != '', 'the MIDI file refused')
                    self.assertEqual(status.text, 'Melody to import' +
                                     said[len('quavix-convert: ' + path):] + '.')

    def ode_midi(self, path):
        """Writes a MIDI file named "Ode" whose melody has a dotted quarter
        and a sixteenth, which the Alcatel keypad cannot hold."""
        track = [0x00, 0xFF, 0x03, 3] + list(b'Ode') + [0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20]
        for key, ticks in ((64, 480), (64, 480), (65, 720), (67, 240), (67, 120), (65, 360),
                           (64, 960)):
            track += [0x00, 0x90, key, 100] + [0x80 | (ticks >> 7), ticks & 0x7F, 0x80, key, 0]
        track += [0x00, 0xFF, 0x2F, 0]
        with open(path, 'wb') as f:
            f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 480) + b'MTrk' +
                    struct.pack('>I', len(track)) + bytes(track))

    def page_files(self):
        """The RTTTL line and the files that the page makes of its melody."""
        files = {'rtttl': self.by_id('rtttl').get_property('value').encode() + b'\n'}
        name = self.js('return document.getElementById("name").value;') or 'quavix'
        for button, extension in (('wav', '.wav'), ('midi', '.mid'), ('imelody', '.imy'),
                                  ('ott', '.ott')):
            files[button] = self.download(button, name + extension)
        for entry in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, entry))
        return files

    def convert_files(self, path, options):
        """What quavix-convert writes for the file `path` with `options`,
        as page_files gives the page's."""
        with tempfile.TemporaryDirectory() as tmp:
            wav, mid = os.path.join(tmp, 'q.wav'), os.path.join(tmp, 'q.mid')
            subprocess.run([CONVERT, '-q', *options, '--wav=' + wav, '--midi=' + mid, path],
                           check=True, capture_output=True)
            with open(wav, 'rb') as f, open(mid, 'rb') as g:
                files = {'wav': f.read(), 'midi': g.read()}
        for key, notation in (('rtttl', 'rtttl'), ('imelody', 'imelody'), ('ott', 'ott')):
            files[key] = subprocess.run([CONVERT, '-q', *options, '-f', notation, path],
                                        check=True, capture_output=True).stdout
        return files

    def test_an_import_is_the_melody_its_files_are_made_from(self):
        """An import keeps the melody as read: its RTTTL line and files,
        for a phone and transposed, are what quavix-convert --from writes
        with the same options, byte for byte, and the keypad shows its
        Alcatel rendering."""
        with tempfile.TemporaryDirectory() as folder:
            ode = os.path.join(folder, 'ode.mid')
            self.ode_midi(ode)
            tr = os.path.join(folder, 'tr.rtttl')
            with open(tr, 'w') as f:
                f.write('Tr:d=8,o=6,b=140:c,d,e,4f.,g7,16a,32b,2p,1c5\n')
            for path, phone, semitones in [(ode, 'nokia-3310', 0), (ode, '', 0),
                                           (tr, '', 5), (tr, 'nokia-3310', -3), (tr, '', 0)]:
                with self.subTest(file=os.path.basename(path), phone=phone, semitones=semitones):
                    self.first_visit()
                    status = self.by_id('import-status')
                    self.by_id('import-file').send_keys(path)
                    self.wait_for(lambda: status.text != '', 'the import')
                    self.assertNotEqual(self.box(INPUT_LABEL).get_property('value'), '')
                    Select(self.by_id('phone')).select_by_value(phone)
                    self.type_into(self.by_id('transpose'), str(semitones))
                    tempo = self.by_id('tempo').get_property('value')
                    name = self.by_id('name').get_property('value')
                    self.assertEqual(name, os.path.splitext(os.path.basename(path))[0].capitalize())
                    options = ['--from=' + ('midi' if path == ode else 'rtttl'), '--tempo=' + tempo,
                               '--name=' + name, '--transpose=%d' % semitones]
                    if phone:
                        options.append('--phone=' + phone)
                    expected = self.convert_files(path, options)
                    got = self.page_files()
                    for key in expected:
                        self.assertTrue(got[key] == expected[key],
                                        '%s: %r != %r' % (key, got[key][:80], expected[key][:80]))
            # What the reader types makes the keys the melody again.
            self.type_melody('1 2')
            self.assertEqual(self.by_id('rtttl').get_property('value'), 'Tr:d=4,o=5,b=140:c,d')

    def test_the_makers_notations_download_and_import(self):
        """The notations written to files beyond the phones' (the Flipper
        Zero's, an Arduino sketch, G-code), each a button from the table,
        byte for byte what quavix-convert writes, of keys or of a melody
        imported and transposed; and a Flipper Zero file imported."""
        rows = [('flipper', '.fmf'), ('arduino', '.ino'), ('gcode', '.gcode')]
        self.assertEqual([b.get_attribute('id') for b in self.driver.find_elements(
            By.CSS_SELECTOR, 'button.from-table')], ['download-' + name for name, _ in rows])
        with tempfile.TemporaryDirectory() as folder:
            tr = os.path.join(folder, 'tr.rtttl')
            with open(tr, 'w') as f:
                f.write('Tr:d=8,o=6,b=140:c,d,e,4f.,g7,16a,32b,2p,1c5\n')
            keys = os.path.join(folder, 'keys.txt')
            with open(keys, 'w') as f:
                f.write('1 2#8 3*88 0 5#*88')
            for path, source, semitones in ((keys, 'alcatel', 0), (tr, 'rtttl', 4)):
                with self.subTest(source=source):
                    if source == 'alcatel':
                        self.type_melody('1 2#8 3*88 0 5#*88')
                    else:
                        self.by_id('import-file').send_keys(path)
                        self.wait_for(lambda: self.by_id('name').get_property('value') == 'Tr',
                                      'the import')
                    self.type_into(self.by_id('transpose'), str(semitones))
                    tempo = self.by_id('tempo').get_property('value')
                    name = self.by_id('name').get_property('value') or 'quavix'
                    for notation, extension in rows:
                        expected = subprocess.run(
                            [CONVERT, '-q', '--from=' + source, '-f', notation, '--tempo=' + tempo,
                             '--name=' + name, '--transpose=%d' % semitones, path],
                            capture_output=True, check=True).stdout
                        got = self.download('download-' + notation, name + extension)
                        self.assertEqual(got, expected, notation)
                    for entry in os.listdir(self.downloads):
                        os.remove(os.path.join(self.downloads, entry))
            # A Flipper Zero file, by its extension.
            fmf = os.path.join(folder, 'ode.fmf')
            subprocess.run([CONVERT, '-q', '--from=rtttl', '-o', fmf], check=True,
                           input=b'Ode:d=4,o=5,b=120:e,e,f,g,2g.,8f,e')
            self.by_id('import-file').send_keys(fmf)
            self.wait_for(lambda: self.box(INPUT_LABEL).get_property('value') == '3 3 4 5 58 488 3',
                          'the Flipper Zero file imported')
            self.assertEqual(self.by_id('tempo').get_property('value'), '120')
            self.assertEqual(self.by_id('rtttl').get_property('value') + '\n', subprocess.run(
                [CONVERT, '-q', '--from=flipper', '-f', 'rtttl', '--tempo=120', '--transpose=4',
                 '--name=' + self.by_id('name').get_property('value'), fmf],
                capture_output=True, check=True).stdout.decode())

    def test_a_shared_file_import_is_the_melody_as_read(self):
        """A MIDI file imported is shared as its bytes: the address brings
        back the melody as read, its dotted note and its name."""
        with tempfile.TemporaryDirectory() as folder:
            ode = os.path.join(folder, 'ode.mid')
            self.ode_midi(ode)
            self.by_id('import-file').send_keys(ode)
            self.wait_for(lambda: self.by_id('name').get_property('value') == 'Ode', 'the import')
            line = self.by_id('rtttl').get_property('value')
            self.assertEqual(line + '\n', subprocess.run(
                [CONVERT, '-q', '--from=midi', '-f', 'rtttl', '--tempo=120', '--name=Ode', ode],
                capture_output=True, check=True).stdout.decode())
            self.assertIn('.', line.split(':')[2])
        self.assertEqual(self.fragment()['f'], ['midi'])
        address = self.driver.current_url
        self.driver.execute_cdp_cmd('Storage.clearDataForOrigin', {
            'origin': self.site.url.rstrip('/'), 'storageTypes': 'local_storage'})
        self.driver.get('about:blank')
        self.load(address)
        self.wait_for(lambda: self.by_id('rtttl').get_property('value') == line, 'the melody back')
        self.assertEqual(self.by_id('name').get_property('value'), 'Ode')

    def test_a_first_visit_imports_without_the_menu(self):
        """The import's notation is guessed from the text or the file;
        one that is plainly none of them is asked for."""
        menu = Select(self.by_id('import-notation'))
        self.assertEqual(menu.first_selected_option.get_attribute('value'), '')
        self.type_into(self.by_id('import-text'), 'Nokia:d=4,o=5,b=160:c,2d#,8e6,p')
        self.by_id('import-button').click()
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')
        self.assertEqual(self.by_id('import-status').text,
                         'Mélodie importée : 4 notes et silences, montrée au clavier telle que les Alcatel la jouent. Tempo 160. '
                         'Nom Nokia.')
        self.assertEqual(self.fragment()['f'], ['rtttl'])
        # A text that is no notation: the menu is asked for.
        self.type_into(self.by_id('import-text'), 'hello')
        self.by_id('import-button').click()
        self.assertEqual(self.by_id('import-status').text,
                         'Quavix ne sait pas dans quelle notation cette mélodie est écrite : '
                         'choisissez-la dans le menu.')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')

    def test_a_melody_of_another_notation_in_the_window_is_offered_to_import(self):
        offer = self.by_id('import-offer')
        self.type_melody('1 2 3')
        self.assertFalse(offer.is_displayed())
        self.set_melody('Ode:d=4,o=5,b=120:e,e,f,g')
        self.wait_for(offer.is_displayed, 'the offer')
        self.assertEqual(self.by_id('import-offer-words').text,
                         'Ceci ressemble à RTTTL, pas à des touches du clavier Alcatel.')
        self.by_id('import-offer-button').click()
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '3 3 4 5')
        self.assertEqual((self.by_id('tempo').get_property('value'),
                          self.by_id('name').get_property('value')), ('120', 'Ode'))
        self.assertEqual(self.by_id('rtttl').get_property('value'), 'Ode:d=4,o=5,b=120:e,e,f,g')
        self.assertFalse(offer.is_displayed())

    def test_import_takes_a_ringing_tone(self):
        keys = '1 2#8 3*88 0 5#*88'
        with tempfile.TemporaryDirectory() as folder:
            tune = os.path.join(folder, 'tune.ott')
            quavix_convert(keys.encode(), '--tempo=160', '--name=Ode', '-o', tune)
            status = self.by_id('import-status')
            self.js('arguments[0].textContent = "";', status)
            self.by_id('import-file').send_keys(tune)
            self.wait_for(lambda: status.text != '', 'the ringing tone imported')
            self.assertEqual(self.box(INPUT_LABEL).get_property('value'), keys)
            self.assertEqual(status.text, 'Mélodie importée : 5 notes et silences, '
                                          'montrée au clavier telle que les Alcatel la jouent. Tempo 160. Nom Ode.')
            self.assertEqual(self.by_id('name').get_property('value'), 'Ode')
            # A damaged one is told with the byte where it goes wrong.
            cut = os.path.join(folder, 'cut.rng')
            with open(tune, 'rb') as whole, open(cut, 'wb') as part:
                part.write(whole.read()[:3])
            self.js('arguments[0].textContent = "";', status)
            self.by_id('import-file').send_keys(cut)
            self.wait_for(lambda: status.text != '', 'the cut ringing tone refused')
            self.assertEqual(status.text,
                             'Mélodie à importer, octet 2 : 0x3a : pas une sonnerie Smart '
                             'Messaging qui se lise (les octets finissent au milieu de l\'air).')
            self.assertEqual(self.box(INPUT_LABEL).get_property('value'), keys)

    def test_import_says_where_the_text_is_wrong(self):
        self.type_melody('1 2 3')
        for notation, text, message in [
                ('sendo', '4c2 x9 4d2', 'Mélodie à importer, ligne 1, colonne 5 : « x9 » n\'est '
                                        'ni une note ni un silence Sendo (comme 4c2, 2#d3 ou 8-).'),
                ('sendo', '4c2\n 4d9', 'Mélodie à importer, ligne 2, colonne 2 : « 4d9 » n\'est '
                                       'ni une note ni un silence Sendo (comme 4c2, 2#d3 ou 8-).'),
                # Columns count characters, not bytes.
                ('rtttl', 'été:d=4:c,9z', 'Mélodie à importer, ligne 1, colonne 11 : « 9z » '
                                          'n\'est pas une note RTTTL (comme 8c#6, 4.p ou 2h).'),
                ('rtttl', 'pas du RTTTL', 'Mélodie à importer, ligne 1, colonne 1 : « pas du '
                                          'RTTTL » n\'est pas une mélodie RTTTL '
                                          '(NOM:d=4,o=5,b=125:NOTES).'),
                ('rtttl', 'a:x=3:c', 'Mélodie à importer, ligne 1, colonne 3 : « x=3 » n\'est '
                                     'pas un réglage RTTTL (d=1, 2, 4, 8, 16, 32, 64 ou 128, '
                                     'o=0 à 9, '
                                     'b=tempo).'),
                ('rtttl', 'a:d=4:c,9z', 'Mélodie à importer, ligne 1, colonne 9 : « 9z » n\'est '
                                        'pas une note RTTTL (comme 8c#6, 4.p ou 2h).')]:
            with self.subTest(text=text):
                self.assertEqual(self.import_melody(notation, text), message)
                self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2 3')

    def test_import_says_the_tempos_a_reader_takes(self):
        status = self.import_melody('imelody', 'BEGIN:IMELODY\nVERSION:1.2\nFORMAT:CLASS1.0\n'
                                               'BEAT:20\nMELODY:c3\nEND:IMELODY')
        self.assertIn('Mélodie à importer, ligne 1 : BEAT n\'est pas un tempo de 25 à 900, le 120 '
                      'des lecteurs est pris', status)

    def test_copy_puts_the_rtttl_line_on_the_clipboard(self):
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.site.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.type_melody('1 2#8 3*88 0')
        self.by_id('copy').click()
        self.wait_for(lambda: self.by_id('copy-status').text == 'Copié.', 'the copy')
        copied = self.driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], (e) => arguments[0]("" + e));')
        self.assertEqual(copied, 'quavix:d=4,o=5,b=125:c,2d#,8e6,p')


    # The page as people use it.

    def outside_controls(self):
        """The page's own controls that are shown: all but the window's."""
        return [e for e in self.driver.find_elements(
                    By.CSS_SELECTOR, 'button, input, select, textarea, a[href]')
                if e.is_displayed() and not self.js(
                    'return !!arguments[0].closest(".qx-frame, .qx-message-box");', e)]

    def test_layout_from_320_px_up(self):
        for width in (320, 360, 390, 412, 480, 768, 1024, 1280):
            with self.subTest(width=width):
                self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': width, 'height': 800, 'deviceScaleFactor': 1, 'mobile': width < 800})
                self.load(self.site.url)
                page = self.js('const e = document.documentElement;'
                               'return [e.scrollWidth, e.clientWidth];')
                self.assertLessEqual(page[0], page[1], 'the page scrolls sideways')
                rect = 'return arguments[0].getBoundingClientRect().toJSON();'
                frame = self.js(rect, self.frame())
                shown = self.js(rect, self.by_id('screen-box'))
                # Whole, at the largest scale that fits: its own size with all
                # of the desktop when that fits, else as wide as the page's
                # column with 4 pixels of the desktop around it.
                scale = 1 if shown['width'] >= 432 else shown['width'] / 408
                self.assertEqual(scale == 1, width >= 480)
                if scale < 1:
                    self.assertGreater(shown['width'], width - 17)
                self.assertAlmostEqual(frame['width'], 400 * scale, delta=0.5)
                self.assertAlmostEqual(frame['height'], 240 * scale, delta=0.5)
                for side in ('left', 'top'):
                    self.assertAlmostEqual(frame[side] - shown[side], (16 if scale == 1 else 4) *
                                           scale, delta=0.5)
                for side in ('right', 'bottom'):
                    self.assertAlmostEqual(shown[side] - frame[side], (16 if scale == 1 else 4) *
                                           scale, delta=0.5)
                self.assertLessEqual(frame['right'], page[1])
                # Laid out again at that scale, not a picture of it stretched:
                # its text is drawn at the size it is shown.
                self.assertEqual(self.js('return getComputedStyle(arguments[0]).transform;',
                                         self.by_id('screen')), 'none')
                self.assertAlmostEqual(float(self.js(
                    'return getComputedStyle(arguments[0]).zoom;', self.by_id('screen'))),
                    scale, delta=0.001)
                # Every control of the page outside the window can be hit
                # with a finger.
                for control in self.outside_controls():
                    size = control.size
                    self.assertGreaterEqual(size['height'], 44, control.get_property('outerHTML'))
                    if control.tag_name == 'button':
                        self.assertGreaterEqual(size['width'], 44,
                                                control.get_property('outerHTML'))
                # The window still converts.
                self.assertEqual(self.generate('1 2#8 3*88 0'), '4c2 2#d2 8e3 4- ')

    def test_what_the_page_says_over_the_window_keeps_its_size(self):
        # Over a window scaled down, at the page's own scale: big enough to
        # read and to press.
        self.set_size('phone')
        self.load(self.site.url)
        self.button('Quitter').click()
        self.assert_ended(0)
        restart = self.by_id('restart')
        self.assertGreaterEqual(restart.size['height'], 44)
        self.assertEqual(self.js('return getComputedStyle(arguments[0]).fontSize;', restart),
                         '16px')
        restart.click()
        self.wait_for(lambda: not self.by_id('tools').get_property('disabled'), 'a new start')

    def test_the_melody_box_asks_for_the_telephone_keypad(self):
        self.assertEqual(self.box(INPUT_LABEL).get_attribute('inputmode'), 'tel')
        self.assertIsNone(self.box(OUTPUT_LABEL).get_attribute('inputmode'))

    def press_keys(self, keys):
        for key in keys:
            self.driver.find_element(By.CSS_SELECTOR, '[data-key="%s"]' % key).click()

    def test_keypad_types_into_the_upper_box(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.set_size(size)
                self.first_visit()
                self.assertEqual(
                    [b.accessible_name for b in self.driver.find_elements(
                        By.CSS_SELECTOR, '[data-key]')],
                    ['1', '2', '3', '4', '5', '6', '7', '8', 'Effacer', '*', '0', '#', 'Espace'])
                box = self.box(INPUT_LABEL)
                self.press_keys(['1', '2', '#', '*', '8', ' ', '0', '8', '8', 'erase', 'erase',
                                 'erase', '3', '4', '5', '6', '7', '8', '8'])
                self.assertEqual(box.get_property('value'), '12#*8 3456788')
                # Where the caret is, replacing what is selected.
                self.js('arguments[0].setSelectionRange(1, 1);', box)
                self.press_keys([' ', '0', ' '])
                self.assertEqual(box.get_property('value'), '1 0 2#*8 3456788')
                self.js('arguments[0].setSelectionRange(4, 8);', box)
                self.press_keys(['erase'])
                self.assertEqual(box.get_property('value'), '1 0  3456788')
                self.js('arguments[0].setSelectionRange(0, 0);', box)
                self.press_keys(['erase'])
                self.assertEqual(box.get_property('value'), '1 0  3456788')
                self.press_keys(['8', '8', ' ', '2'])
                self.assertEqual(box.get_property('value'), '88 21 0  3456788')
                # The window takes it as typed: the RTTTL line follows, and
                # Générer converts it.
                self.assertEqual(self.by_id('rtttl').get_property('value') + '\n',
                                 quavix_convert(b'88 21 0  3456788', '-f', 'rtttl').decode())
                self.button('Générer').click()
                self.assertEqual(self.box(OUTPUT_LABEL).get_property('value') + '\n',
                                 quavix_convert(b'88 21 0  3456788').decode())

    def test_copy_buttons_for_the_sendo_text_and_the_rtttl_line(self):
        self.grant_clipboard()
        self.type_melody('1 2#8 3*88 0')
        self.by_id('copy-sendo').click()
        self.wait_for(lambda: self.by_id('copy-status').text, 'the copy')
        self.assertEqual(self.by_id('copy-status').text,
                         'Rien à copier : appuyez d\'abord sur « Générer ».')
        self.button('Générer').click()
        self.by_id('copy-sendo').click()
        self.wait_for(lambda: self.by_id('copy-status').text == 'Copié.', 'the copy')
        self.assertEqual(self.clipboard(), '4c2 2#d2 8e3 4- ')
        self.by_id('copy').click()
        self.wait_for(lambda: self.clipboard() == 'quavix:d=4,o=5,b=125:c,2d#,8e6,p',
                      'the RTTTL line on the clipboard')

    def test_downloads_are_named_after_the_melody(self):
        self.type_melody('1 2#8 3*88 0')
        for name, file_name in (('Elise', 'Elise'), ('Ma mélodie, 2', 'Mamelodie2'),
                                ('a:b/c', 'ab_c'), ('', 'quavix')):
            with self.subTest(name=name):
                self.type_into(self.by_id('name'), name)
                reduced = file_name.replace('_', '/')
                self.assertEqual(self.by_id('rtttl').get_property('value'),
                                 reduced + ':d=4,o=5,b=125:c,2d#,8e6,p')
                with tempfile.TemporaryDirectory() as tmp:
                    mid = os.path.join(tmp, 'q.mid')
                    quavix_convert(b'1 2#8 3*88 0', '--name=' + name, '--midi=' + mid)
                    with open(mid, 'rb') as f:
                        expected = f.read()
                # The browser writes "/" of a name as "_".
                self.assertEqual(self.download('midi', file_name + '.mid'), expected)
                self.assertTrue(self.download('wav', file_name + '.wav').startswith(b'RIFF'))
                for entry in os.listdir(self.downloads):
                    os.remove(os.path.join(self.downloads, entry))

    def fragment(self):
        return urllib.parse.parse_qs(urllib.parse.urlsplit(self.driver.current_url).fragment)

    def assert_restored(self, melody, sendo, tempo, name):
        self.wait_for(lambda: self.box(OUTPUT_LABEL).get_property('value') == sendo,
                      'the melody converted')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), melody)
        self.assertEqual(self.by_id('tempo').get_property('value'), tempo)
        self.assertEqual(self.by_id('name').get_property('value'), name)

    def test_share_keeps_the_melody_in_the_address(self):
        self.grant_clipboard()
        for size in SIZES:
            with self.subTest(size=size):
                self.set_size(size)
                self.first_visit()
                self.assertEqual(self.fragment(), {})
                self.type_melody('1 2#8 3*88 0\n5#*88')
                self.type_into(self.by_id('tempo'), '160')
                self.type_into(self.by_id('name'), 'Ode & joie')
                self.assertEqual(self.fragment(), {
                    'm': ['1 2#8 3*88 0\n5#*88'], 'f': ['alcatel'], 't': ['160'],
                    'n': ['Ode & joie']})
                self.by_id('share').click()
                self.wait_for(lambda: self.by_id('share-status').text, 'Partager')
                self.assertEqual(self.by_id('share-status').text,
                                 'Adresse copiée : elle redonne cette mélodie.')
                address = self.clipboard()
                self.assertEqual(address, self.driver.current_url)
                # Opened in a browser that knows nothing of it.
                self.driver.execute_cdp_cmd('Storage.clearDataForOrigin', {
                    'origin': self.site.url.rstrip('/'), 'storageTypes': 'local_storage'})
                self.driver.get('about:blank')
                self.load(address)
                self.assert_restored('1 2#8 3*88 0\n5#*88', '4c2 2#d2 8e3 4- 8#g3 ', '160',
                                     'Ode & joie')
                self.assertEqual(self.by_id('rtttl').get_property('value'),
                                 'Ode&joie:d=4,o=5,b=160:c,2d#,8e6,p,8g#6')
                # An imported melody is shared as it was written.
                self.import_melody('rtttl', 'Nokia:d=4,o=5,b=180:c,2d#')
                self.assertEqual(self.fragment(), {
                    'm': ['Nokia:d=4,o=5,b=180:c,2d#'], 'f': ['rtttl'], 't': ['180'],
                    'n': ['Nokia']})
                address = self.driver.current_url
                self.driver.get('about:blank')
                self.load(address)
                self.assert_restored('1 2#8', '4c2 2#d2 ', '180', 'Nokia')
                # Another address in the same page brings its melody.
                self.driver.get(self.site.url + '#m=3%203&t=90')
                self.assert_restored('3 3', '4e2 4e2 ', '90', '')
                # An imported text of up to 4096 characters is shared as
                # it is, a longer one as its keys.
                self.import_melody('sendo', '4c2 ' * 1024)
                self.assertEqual(self.fragment()['m'], ['4c2 ' * 1024])
                self.assertEqual(self.fragment()['f'], ['sendo'])
                self.import_melody('sendo', '4c2 ' * 1100)
                self.assertEqual(self.fragment()['m'], [' '.join(['1'] * 1100)])
                self.assertEqual(self.fragment()['f'], ['alcatel'])
                # What the reader types after an import replaces it.
                self.type_melody('1')
                self.assertEqual(self.fragment()['f'], ['alcatel'])

    def test_the_last_melody_comes_back_on_the_next_visit(self):
        self.type_melody('5#*88 6#*8')
        self.type_into(self.by_id('tempo'), '200')
        self.driver.get('about:blank')
        self.load(self.site.url)
        self.assert_restored('5#*88 6#*8', '8#g3 2#a3 ', '200', '')
        # An address with a melody wins over the kept one; what it leaves
        # out takes its default.
        self.driver.get('about:blank')
        self.load(self.site.url + '#m=1')
        self.assert_restored('1', '4c2 ', '125', '')
        self.assertEqual(self.js('return document.getElementById("phone").selectedIndex;'), 0)
        self.driver.get('about:blank')
        self.load(self.site.url + '#m=%ZZ&t=abc&f=other')
        self.assert_restored('%ZZ', '', '125', '')

    def test_a_shared_import_shows_the_tempo_and_name_it_says(self):
        """An address with an imported melody and neither t= nor n=: the
        fields show the melody's own tempo and name, as the import's words
        say them; those that the address gives win, and are not said."""
        imelody = ('BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nNAME:Elise\r\n'
                   'BEAT:90\r\nMELODY:c2d2\r\nEND:IMELODY\r\n')
        for fields, tempo, name, said in [
                ({'m': 'Ode:d=4,o=5,b=120:e,e,f,g', 'f': 'rtttl'}, '120', 'Ode',
                 ['Tempo 120.', 'Nom Ode.']),
                ({'m': imelody, 'f': 'imelody'}, '90', 'Elise', ['Tempo 90.', 'Nom Elise.']),
                ({'m': 'Ode:d=4,o=5,b=120:e,e,f,g', 'f': 'rtttl', 't': '160', 'n': 'Joie'},
                 '160', 'Joie', []),
                ({'m': 'Ode:d=4,o=5,b=120:e,e,f,g', 'f': 'rtttl', 't': '160'}, '160', 'Ode',
                 ['Nom Ode.']),
                ({'m': '4c2 4d2', 'f': 'sendo'}, '125', '', [])]:
            with self.subTest(fields=fields):
                self.driver.get('about:blank')
                self.load(self.site.url + '#' + urllib.parse.urlencode(fields))
                self.wait_for(lambda: self.by_id('import-status').text, 'the import said')
                status = self.by_id('import-status').text
                self.assertEqual(re.findall(r'(?:Tempo \d+|Nom [^.]+)\.', status), said, status)
                self.assertEqual((self.by_id('tempo').get_property('value'),
                                  self.by_id('name').get_property('value')), (tempo, name))

    def test_installable_and_offline_from_any_folder(self):
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, 'melodies', 'quavix')
            shutil.copytree(SITE, folder)
            site = Site(root, 'melodies/quavix/')
            try:
                self.load(site.url)
                scope = self.driver.execute_async_script("""
                    navigator.serviceWorker.ready.then((r) => arguments[0](r.scope));""")
                self.assertEqual(scope, site.url)
                self.wait_for(lambda: self.js('return !!navigator.serviceWorker.controller;'),
                              'the service worker to take the page')
                self.assertEqual(self.driver.execute_cdp_cmd(
                    'Page.getInstallabilityErrors', {})['installabilityErrors'], [])
                manifest = self.driver.execute_async_script("""
                    fetch(document.querySelector('link[rel=manifest]').href)
                        .then((r) => r.json()).then(arguments[0]);""")
                self.assertEqual((manifest['name'], manifest['start_url'], manifest['scope']),
                                 ('Quavix', './', './'))
                for icon in manifest['icons']:
                    with open(os.path.join(SITE, icon['src']), 'rb') as f:
                        data = f.read()
                    if icon['type'] == 'image/png':
                        self.assertEqual('%dx%d' % struct.unpack_from('>II', data, 16),
                                         icon['sizes'])
                # A new build on the host: the visit after the one that
                # finds it shows it.
                with open(os.path.join(folder, 'index.html'), encoding='utf-8') as f:
                    page = f.read()
                with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as f:
                    f.write(page.replace('<h1>Quavix</h1>', '<h1>Quavix 2</h1>'))
                with open(os.path.join(folder, 'sw.js'), encoding='utf-8') as f:
                    worker = f.read()
                cache = re.search(r"const CACHE = PREFIX \+ '(\w+)';", worker).group(1)
                with open(os.path.join(folder, 'sw.js'), 'w', encoding='utf-8') as f:
                    f.write(worker.replace(cache, 'new' + cache))
                self.load(site.url)
                self.wait_for(lambda: self.driver.execute_async_script("""
                    caches.keys().then((names) => arguments[0](names.join(' ')));""") ==
                    'quavix %s new%s' % (site.url, cache), 'the new build alone in the cache')
                self.load(site.url)
                self.assertEqual(self.driver.find_element(By.TAG_NAME, 'h1').text, 'Quavix 2')
            finally:
                site.close()
            # The network cut: the page comes back from the worker's cache
            # and converts, plays and downloads.
            self.driver.refresh()
            self.wait_for(lambda: not self.by_id('tools').get_property('disabled'),
                          'the page offline')
            self.assertEqual(self.generate('1 2#8 3*88 0'), '4c2 2#d2 8e3 4- ')
            self.assertTrue(self.download('wav', 'quavix.wav').startswith(b'RIFF'))
            self.assertFalse(self.driver.execute_async_script("""
                fetch('missing.txt').then(() => arguments[0](true), () => arguments[0](false));"""),
                'the server still answers')
            self.assertEqual([e['message'].split()[0] for e in self.driver.get_log('browser')],
                             [site.url + 'missing.txt'])

    def test_opened_from_a_file_it_says_how_to_serve_it(self):
        self.driver.get('file://' + os.path.join(os.path.abspath(SITE), 'index.html'))
        message = self.by_id('unserved')
        self.wait_for(message.is_displayed, 'the message')
        self.assertIn('doit être servie par un serveur web', message.text)
        self.assertIn('./run.sh --web', message.text)
        self.assertIn('python3 -m http.server', message.text)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '.qx-frame'), [])
        # The browser refuses to fetch the program and the manifest for a
        # page from a file: that is all it says.
        errors = [e['message'] for e in self.driver.get_log('browser')
                  if e['level'] == 'SEVERE' and not re.search(
                      r'(quavix\.wasm|manifest\.webmanifest)\W', e['message'])]
        self.assertEqual(errors, [])

    def colours(self):
        get = 'return getComputedStyle(arguments[0])[arguments[1]];'
        frame = self.frame()
        return {
            'page': self.js(get, self.driver.find_element(By.TAG_NAME, 'body'), 'backgroundColor'),
            'text': self.js(get, self.driver.find_element(By.TAG_NAME, 'body'), 'color'),
            'panel': self.js(get, self.by_id('tools'), 'backgroundColor'),
            'window': self.js(get, frame.find_element(By.CSS_SELECTOR, '.qx-client'),
                              'backgroundColor'),
            'box': self.js(get, self.box(INPUT_LABEL), 'backgroundColor'),
            'box text': self.js(get, self.box(INPUT_LABEL), 'color'),
            'button': self.js(get, self.button('Générer'), 'backgroundColor'),
            'label': self.js(get, frame.find_element(By.CSS_SELECTOR, 'label'), 'color'),
            'box scheme': self.js(get, self.box(INPUT_LABEL), 'colorScheme'),
        }

    def test_dark_mode_around_the_window(self):
        window = {'window': 'rgb(192, 192, 192)', 'box': 'rgb(255, 255, 255)',
                  'box text': 'rgb(0, 0, 0)', 'button': 'rgb(192, 192, 192)',
                  'label': 'rgb(0, 0, 0)', 'box scheme': 'light'}
        for scheme, page in (('light', {'page': 'rgb(232, 232, 232)', 'text': 'rgb(0, 0, 0)',
                                        'panel': 'rgb(255, 255, 255)'}),
                             ('dark', {'page': 'rgb(28, 30, 34)', 'text': 'rgb(236, 236, 236)',
                                       'panel': 'rgb(43, 46, 52)'})):
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [
                    {'name': 'prefers-color-scheme', 'value': scheme}]})
                self.load(self.site.url)
                self.assertEqual(self.colours(), dict(page, **window))
                self.assertEqual(self.axe_violations(), [])

    def test_help_examples_and_links(self):
        help_section = self.by_id('help')
        self.assertEqual(help_section.find_element(By.TAG_NAME, 'h2').text,
                         'La notation du clavier')
        examples = help_section.find_elements(By.CSS_SELECTOR, '[data-melody]')
        self.assertEqual([e.text for e in examples],
                         ['Au clair de la lune', 'Frère Jacques', 'La Lettre à Élise'])
        for example in examples:
            with self.subTest(example=example.text):
                melody = example.get_attribute('data-melody')
                example.click()
                self.assertEqual(self.box(INPUT_LABEL).get_property('value'), melody)
                self.assertEqual(self.box(OUTPUT_LABEL).get_property('value') + '\n',
                                 quavix_convert(melody.encode()).decode())
                # Each plays: it has notes.
                self.assertNotEqual(self.by_id('rtttl').get_property('value'), '')
        links = help_section.find_elements(By.CSS_SELECTOR, 'a[href]')
        self.assertEqual([l.get_attribute('href').split('/')[-1] for l in links],
                         ['#import', 'Ring_Tone_Text_Transfer_Language', 'Nokia_Composer',
                          'IMelody'])
        links[0].click()
        self.assertEqual(self.js('return document.querySelector(":target").id;'), 'import')

    def words(self, driver):
        """The page's words around the window, a few of each kind: its
        title and heading, panels, the window's caption buttons, the menus
        from the program's tables, the links."""
        return driver.execute_script("""
            const one = (selector) => document.querySelector(selector);
            const text = (selector) => one(selector).textContent;
            const minimize = one('.qx-minimize');
            return [document.documentElement.lang, document.title, text('.tagline'),
                    text('#listen'), text('#keypad legend'), text('#language'), text('#help h2'),
                    minimize.getAttribute('aria-label'), minimize.title,
                    one('.qx-close').getAttribute('aria-label'),
                    text('#phone option[value="nokia-3310"]'),
                    text('#import-notation option[value="nokia-keys"]'),
                    text('#import-file-button'),
                    [...document.querySelectorAll('#help a')].map((a) => a.textContent)];""")

    def test_both_languages_and_the_switch(self):
        french = ['fr', 'Quavix : les sonneries entre téléphones à clavier, RTTTL et MIDI',
                  'Les sonneries entre téléphones à clavier, RTTTL et MIDI',
                  'Écouter', 'Clavier Alcatel', 'English', 'La notation du clavier', 'Réduire',
                  'Réduire', 'Fermer', 'nokia-3310 (Nokia 3310 et 2310, RTTTL envoyé par SMS)',
                  'Compositeur Nokia (touches)', 'Choisir un fichier',
                  ['Importer la mélodie d\'un autre téléphone, ou un fichier MIDI',
                   'RTTTL, les sonneries des téléphones Nokia',
                   'Le Compositeur Nokia, tapé sur le téléphone',
                   'iMelody, les sonneries envoyées dans les messages EMS']]
        english = ['en', 'Quavix: ringtones between keypad phones, RTTTL and MIDI',
                   'Ringtones between keypad phones, RTTTL and MIDI',
                   'Listen', 'Alcatel keypad', 'Français', 'The keypad notation', 'Minimize',
                   'Minimize', 'Close', 'nokia-3310 (Nokia 3310 and 2310, RTTTL sent by SMS)',
                   'Nokia Composer (keys)', 'Choose a file',
                   ['Import the melody of another phone, or a MIDI file',
                    'RTTTL, the ringtones of Nokia phones',
                    'The Nokia Composer, typed in on the phone',
                    'iMelody, the ringtones sent in EMS messages']]
        self.assertEqual(self.words(self.driver), french)
        # Every phone and notation of the program's tables in French.
        self.assertEqual(self.js("""
            return [...document.querySelectorAll('#phone option, #import-notation option')]
                .map((o) => o.textContent).filter((t) => /\\b(and|sent|melody|keys|screen|player|ringing)\\b/.test(t));"""), [])
        with tempfile.TemporaryDirectory() as downloads:
            for language, expected in (('en-US', english), ('de', english), ('fr-CA', french)):
                with self.subTest(language=language):
                    driver = start_chromium(downloads, language)
                    try:
                        self.load(self.site.url, driver)
                        self.assertEqual(self.words(driver), expected)
                        # The window keeps its French.
                        self.assertEqual(driver.find_element(
                            By.CSS_SELECTOR, '.qx-frame label').get_property('textContent'),
                            INPUT_LABEL)
                        self.assertEqual(self.axe_violations(driver), [])
                    finally:
                        driver.quit()
        # The switch, kept for the next visits; the About box's own caption
        # button and icon follow it too, its texts stay the program's.
        self.by_id('language').click()
        self.assertEqual(self.words(self.driver), english)
        self.button('A Propos...').click()
        self.wait_for(lambda: len(self.message_boxes()) == 1, 'the About box')
        box = self.message_boxes()[0]
        self.assertEqual([box.find_element(By.CSS_SELECTOR, '.qx-close').accessible_name,
                          box.find_element(By.CSS_SELECTOR, '[role=img]').accessible_name,
                          box.find_element(By.CSS_SELECTOR, '.qx-caption-text').text],
                         ['Close', 'Information', 'Quavix Version 1.0'])
        self.by_id('language').click()
        self.assertEqual(box.find_element(By.CSS_SELECTOR, '.qx-close').accessible_name, 'Fermer')
        self.by_id('language').click()
        box.send_keys(Keys.ESCAPE)
        self.type_into(self.by_id('tempo'), '1')
        self.assertEqual(self.by_id('tempo-error').text,
                         'The tempo is a whole number from 25 to 900.')
        self.assertEqual(self.import_melody('rtttl', 'a:d=4:c,9z'),
                         'Melody to import, line 1, column 9: "9z" is not an RTTTL note (such '
                         'as 8c#6, 4.p or 2h).')
        self.assertEqual(self.import_melody('rtttl', 'Fit : d=1, o=4, b=1000 : c, 32d, 8e., p, 8h7'),
                         'Melody imported: 6 notes and rests, shown on the keypad as the Alcatel phones '
                         'play it. Melody to '
                         'import, line 1: 1 whole note played as a half note, 1 sixteenth or '
                         'thirty-second note played as an eighth note, 1 dotted note shortened, 3 '
                         'notes raised by an octave, 1 note lowered by an octave. Melody to import, '
                         'line 1: tempo b=1000 outside 25 to 900, 900 used. Name Fit.')
        self.load(self.site.url)
        self.assertEqual(self.words(self.driver), english)
        self.assertEqual(self.by_id('language').get_attribute('lang'), 'fr')
        self.by_id('language').click()
        self.assertEqual(self.words(self.driver), french)

    def test_accessibility_at_both_sizes(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.set_size(size)
                self.load(self.site.url)
                self.assertEqual(self.axe_violations(), [])
                # With a melody, its import and the About box open.
                self.import_melody('rtttl', 'Nokia:d=4,o=5,b=160:c,2d#,8e6,p')
                self.button('A Propos...').click()
                self.wait_for(lambda: len(self.message_boxes()) == 1, 'the About box')
                self.assertEqual(self.axe_violations(), [])
                self.message_boxes()[0].send_keys(Keys.ESCAPE)

if __name__ == '__main__':
    SITE, CONVERT, EMAIL, AXE = sys.argv[1:5]
    if not os.access(CONVERT, os.X_OK):
        sys.exit('page_test.py: %s is missing: build a native quavix-convert first '
                 '(cmake --preset ci && cmake --build --preset ci)' % CONVERT)
    if not os.path.exists(AXE):
        sys.exit('page_test.py: %s is missing: install the npm packages of tests/web first '
                 '(./test.sh does)' % AXE)
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
