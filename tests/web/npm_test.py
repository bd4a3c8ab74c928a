"""The npm package quavix loaded by a page in headless Chromium, as a site
that bundles nothing would load it: the page imports the package's
index.js as an ES module from the same server, with no other address
reached, and converts melodies to the bytes that a native quavix-convert
writes; an unreadable input rejects with an Error that says where.

    npm_test.py PACKAGE_DIR QUAVIX_CONVERT SOURCE_DIR
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PACKAGE = CONVERT = SOURCE = None

PAGE = """<!doctype html>
<meta charset="utf-8">
<title>quavix</title>
<script type="module">
import { convert, notations, phones } from './node_modules/quavix/index.js';
const base64 = (bytes) => btoa(String.fromCharCode(...bytes));
window.run = async (cases) => {
  const results = [];
  for (const [input, options] of cases) {
    const bytes = Uint8Array.from(atob(input), (c) => c.charCodeAt(0));
    try {
      const result = await convert(bytes, options);
      results.push({ output: base64(result.output), said: result.outcomes.map((o) => o.message) });
    } catch (error) {
      results.push({ error: error.name, isError: error instanceof Error, message: error.message,
                     line: error.line, column: error.column, token: error.token });
    }
  }
  return { results, notations: (await notations()).length, phones: (await phones()).length };
};
window.ready = true;
</script>
"""


class Server:
    """A static server of `directory` on a free port, noting every path asked."""

    def __init__(self, directory):
        asked = self.asked = []

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

        handler = functools.partial(Quiet, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = 'http://127.0.0.1:%d/' % self.server.server_port

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def example(name):
    with open(os.path.join(SOURCE, name), 'rb') as file:
        return file.read()


class NpmPackageInChromium(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp()
        shutil.copytree(PACKAGE, os.path.join(self.root, 'node_modules', 'quavix'))
        with open(os.path.join(self.root, 'index.html'), 'w', encoding='utf-8') as page:
            page.write(PAGE)
        self.server = Server(self.root)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
        for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'):
            options.add_argument(argument)
        service = Service(shutil.which('chromedriver') or '/usr/bin/chromedriver')
        self.driver = webdriver.Chrome(service=service, options=options)

    def tearDown(self):
        self.driver.quit()
        self.server.close()
        shutil.rmtree(self.root)

    def test_converts_as_quavix_convert(self):
        cases = [
            (example('docs/elise.txt'), {'to': 'rtttl'}, ['-f', 'rtttl']),
            (example('docs/examples/nokia.rtttl'), {'from': 'rtttl', 'to': 'ott'}, ['--from=rtttl', '-f', 'ott']),
            (example('docs/examples/ode.mid'), {'from': 'midi', 'to': 'imelody'}, ['--from=midi', '-f', 'imelody']),
        ]
        unreadable = 'x:d=4,o=5,b=120:c,zz'.encode()
        self.driver.get(self.server.url + 'index.html')
        self.driver.set_script_timeout(60)
        got = self.driver.execute_async_script(
            'const done = arguments[1];'
            'const wait = () => window.ready ? window.run(arguments[0]).then(done) : setTimeout(wait, 50);'
            'wait();',
            [[base64.b64encode(data).decode(), options] for data, options, _ in cases] +
            [[base64.b64encode(unreadable).decode(), {'from': 'rtttl', 'to': 'rtttl', 'language': 'fr'}]])
        results = got['results']
        for (data, options, args), result in zip(cases, results):
            expected = subprocess.run([CONVERT] + args, input=data, capture_output=True, check=True,
                                      env=dict(os.environ, LC_ALL='C', LANGUAGE='')).stdout
            if options['to'] not in ('ott', 'imelody'):
                expected = expected[:-1]
            self.assertEqual(base64.b64decode(result['output']), expected, options)
        error = results[-1]
        self.assertEqual((error['error'], error['isError'], error['line'], error['column'], error['token']),
                         ('ReadError', True, 1, 19, 'zz'))
        self.assertIn('« zz »', error['message'])
        self.assertGreater(got['notations'], 5)
        self.assertGreater(got['phones'], 5)
        # The page, the package's two modules and nothing else.
        self.assertEqual(sorted(set(self.server.asked) - {'/favicon.ico'}),
                         ['/index.html', '/node_modules/quavix/index.js',
                          '/node_modules/quavix/quavix-core.mjs'])


if __name__ == '__main__':
    PACKAGE, CONVERT, SOURCE = sys.argv[1:4]
    if not os.access(CONVERT, os.X_OK):
        print('skipped: no native quavix-convert at', CONVERT)
        sys.exit(77)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
