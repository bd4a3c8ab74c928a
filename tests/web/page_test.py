"""The web page in headless Chromium, driven by Selenium: the window as the
other platforms show it, conversions typed into the box found by its label,
the About box, Quitter and the close box, and the tools beside the window:
its files compared byte for byte with quavix-convert's, and the import of
RTTTL and Sendo text.

    page_test.py SITE_DIR QUAVIX_CONVERT AUTHOR_EMAIL [unittest options]
"""

import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE = CONVERT = EMAIL = None

INPUT_LABEL = 'Mélodie  Alcatel  302/304'
OUTPUT_LABEL = 'Mélodie  Sendo  (Editeur)'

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


class Site:
    """The site on an HTTP server of its own, on a free port of 127.0.0.1."""

    def __init__(self, directory):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = 'http://127.0.0.1:%d/' % self.server.server_port

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def start_chromium(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--window-size=1000,600', '--autoplay-policy=no-user-gesture-required',
                     '--lang=fr'):
        options.add_argument(argument)
    options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                              'download.prompt_for_download': False})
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
        self.driver.get(self.site.url)
        self.wait_for(lambda: not self.by_id('tools').get_property('disabled'))

    def tearDown(self):
        errors = [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']
        self.assertEqual(errors, [])

    # Helpers.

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
        self.assertEqual(self.driver.title, 'Quavix Version 1.0')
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
        # A new run: nothing of the earlier one is left.
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '')
        self.assertEqual(self.generate('5#*88 6#*8 7*8'), '8#g3 2#a3 2b3 ')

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
                    self.by_id('wav').click()
                    self.by_id('midi').click()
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

    def test_tempo_from_25_to_900(self):
        field = self.by_id('tempo')
        self.assertEqual(field.get_property('value'), '125')
        for tempo, good in (('25', True), ('900', True), ('24', False), ('901', False),
                            ('abc', False), ('1e2', False), ('', False), ('160', True)):
            with self.subTest(tempo=tempo):
                self.type_into(field, tempo)
                error = self.by_id('tempo-error')
                self.assertEqual(error.is_displayed(), not good)
                for name in ('listen', 'copy', 'wav', 'midi'):
                    self.assertEqual(self.by_id(name).is_enabled(), good, name)
                if not good:
                    self.assertEqual(error.text, 'Le tempo est un nombre entier de 25 à 900.')
                    self.assertEqual(self.by_id('rtttl').get_property('value'), '')

    def import_melody(self, notation, text):
        self.driver.find_element(By.CSS_SELECTOR,
                                 '#import-notation option[value="%d"]' % notation).click()
        self.type_into(self.by_id('import-text'), text)
        self.by_id('import-button').click()
        return self.by_id('import-status').text

    def test_import_puts_rtttl_and_sendo_text_on_the_keypad(self):
        rtttl, sendo = 0, 3
        status = self.import_melody(rtttl, 'quavix:d=4,o=5,b=160:c,2d#,8e6,p')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')
        self.assertEqual(status, 'Mélodie mise au clavier : 4 notes et silences ; appuyez sur '
                                 '« Générer ». Tempo 160.')
        self.assertEqual(self.by_id('tempo').get_property('value'), '160')
        self.button('Générer').click()
        self.assertEqual(self.box(OUTPUT_LABEL).get_property('value'), '4c2 2#d2 8e3 4- ')
        # The page's own RTTTL line comes back as it was.
        self.assertEqual(self.by_id('rtttl').get_property('value'),
                         'quavix:d=4,o=5,b=160:c,2d#,8e6,p')
        # What the phones cannot play becomes the nearest that they can.
        status = self.import_melody(rtttl, 'Fit : d=1, o=4, b=1000 : c, 32d, 8e., p, 8h7')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '18 288 388 08 7*88')
        self.assertEqual(status, 'Mélodie mise au clavier : 5 notes et silences ; appuyez sur '
                                 '« Générer ». Pour le téléphone : 2 rondes jouées en blanches, 1 '
                                 'double ou triple croche jouée en croche, 1 note pointée '
                                 'raccourcie, 3 notes montées d\'une octave ou plus, 1 note '
                                 'descendue d\'une octave ou plus. Le tempo 1000 est hors des '
                                 'limites : 900 retenu.')
        self.assertEqual(self.by_id('tempo').get_property('value'), '900')
        status = self.import_melody(sendo, '4c2 2#d2\n8e3   4-')
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2#8 3*88 0')
        self.assertEqual(self.by_id('tempo').get_property('value'), '900', 'Sendo has no tempo')
        # Longer than the window converts.
        status = self.import_melody(sendo, '4c2 ' * 160)
        self.assertEqual(self.box(INPUT_LABEL).get_property('value'), ' '.join(['1'] * 160))
        self.assertIn('Au clavier elle fait 319 caractères : la fenêtre n\'en convertit que les '
                      '299 premiers.', status)
        self.assertEqual(self.generate(' '.join(['1'] * 160)), '4c2 ' * 150)

    def test_import_says_where_the_text_is_wrong(self):
        self.type_melody('1 2 3')
        for notation, text, message in [
                (3, '4c2 x9 4d2', '« x9 » n\'est pas une note ni un silence Sendo (ligne 1, '
                                  'colonne 5).'),
                (3, '4c2\n 4d9', '« 4d9 » n\'est pas une note ni un silence Sendo (ligne 2, '
                                 'colonne 2).'),
                # Columns count characters, not bytes.
                (0, 'été:d=4:c,9z', 'Note RTTTL invalide « 9z » (ligne 1, colonne 11).'),
                (0, 'pas du RTTTL', 'Ce n\'est pas une mélodie RTTTL : NOM:RÉGLAGES:NOTES est '
                                    'attendu.'),
                (0, 'a:x=3:c', 'Réglage RTTTL invalide « x=3 » (ligne 1, colonne 3) : d=, o= ou '
                               'b= est attendu.'),
                (0, 'a:d=4:c,9z', 'Note RTTTL invalide « 9z » (ligne 1, colonne 9).')]:
            with self.subTest(text=text):
                self.assertEqual(self.import_melody(notation, text), message)
                self.assertEqual(self.box(INPUT_LABEL).get_property('value'), '1 2 3')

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


if __name__ == '__main__':
    SITE, CONVERT, EMAIL = sys.argv[1:4]
    if not os.access(CONVERT, os.X_OK):
        sys.exit('page_test.py: %s is missing: build a native quavix-convert first '
                 '(cmake --preset ci && cmake --build --preset ci)' % CONVERT)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
