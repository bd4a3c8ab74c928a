#!/usr/bin/python3
"""web_benchmark.py [SITE_DIR]: the web page's budget. Prints the size of
the site's files, and the time from navigation to a usable window in
headless Chromium (the page's "quavix-usable" mark: the window is on the
page and its message loop waits for input), as a first visit (the browser's
cache off and its service worker bypassed) and as a visit after that (both
on), the median and the worst of 15 loads each. Needs the web build
(cmake --build --preset web) and test.sh's packages."""

import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from page_test import Site, start_chromium  # noqa: E402

LOADS = 15


def load_times(driver, url, cache):
    driver.execute_cdp_cmd('Network.enable', {})
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': not cache})
    driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': not cache})
    times = []
    for _ in range(LOADS + 1):
        driver.get('about:blank')
        driver.get(url)
        times.append(driver.execute_async_script("""
            const done = arguments[0];
            const check = () => {
              const mark = performance.getEntriesByName('quavix-usable')[0];
              if (mark) done(mark.startTime); else setTimeout(check, 5);
            };
            check();"""))
    return times[1:]  # the first load also starts the browser's own machinery


def main(site_dir):
    files = sorted(os.listdir(site_dir))
    total = 0
    for name in files:
        size = os.path.getsize(os.path.join(site_dir, name))
        total += size
        print('%-12s %7d octets' % (name, size))
    print('%-12s %7d octets = %.1f Kio (objectif : moins de 512 Kio)' % ('total', total,
                                                                        total / 1024))
    site = Site(site_dir)
    with tempfile.TemporaryDirectory() as downloads:
        driver = start_chromium(downloads)
        try:
            for cache in (False, True):
                times = load_times(driver, site.url, cache)
                print('navigation -> fenêtre utilisable, cache %s : médiane %.0f ms, pire %.0f ms '
                      '(%d chargements ; objectif : moins de 1 s)' %
                      ('actif' if cache else 'coupé', statistics.median(times), max(times), LOADS))
        finally:
            driver.quit()
            site.close()


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'web', 'site'))
