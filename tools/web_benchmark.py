#!/usr/bin/python3
"""web_benchmark.py [SITE_DIR]: the web page's budget. Prints the size of
the site's files, and the time from navigation to a usable window in
headless Chromium (the page's "quavix-usable" mark: the window is on the
page and its message loop waits for input), as a first visit (the browser's
cache off and its service worker bypassed) and as a visit after that (both
on), the median and the worst of 15 loads each; and the longest task of
the page while it makes the sound of the longest melody at the slowest
tempo, for "Écouter" and for the WAV file (the page answers between tasks).
Needs the web build (cmake --build --preset web) and test.sh's packages."""

import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from page_test import Site, start_chromium  # noqa: E402

LOADS = 15
# The longest melody the window converts, at the slowest tempo: 480 s.
LONGEST = '18 ' * 99 + '18'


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


def longest_task(driver, url, button, done):
    """The longest task, in ms, from a press of `button` on the longest
    melody at tempo 25 until the script `done` is true."""
    driver.get('about:blank')
    driver.get(url + '#m=' + LONGEST.replace(' ', '%20') + '&t=25')
    return driver.execute_async_script("""
        const [button, done, finish] = arguments;
        const tasks = [0];
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) tasks.push(entry.duration);
        }).observe({type: 'longtask'});
        // The download's file, once made.
        const createObjectURL = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
          window.quavixMade = blob.type;
          return createObjectURL.call(URL, blob);
        };
        const press = () => {
          if (document.getElementById('tools').disabled) {
            setTimeout(press, 10);
            return;
          }
          document.getElementById(button).click();
          const check = () => {
            if (new Function(done)()) setTimeout(() => finish(Math.max(...tasks)), 100);
            else setTimeout(check, 5);
          };
          check();
        };
        press();""", button, done)


def main(site_dir):
    files = sorted(os.listdir(site_dir))
    total = 0
    for name in files:
        size = os.path.getsize(os.path.join(site_dir, name))
        total += size
        print('%-12s %7d bytes' % (name, size))
    print('%-12s %7d bytes = %.1f KiB (goal: under 512 KiB)' % ('total', total,
                                                                        total / 1024))
    site = Site(site_dir)
    with tempfile.TemporaryDirectory() as downloads:
        driver = start_chromium(downloads)
        try:
            for cache in (False, True):
                times = load_times(driver, site.url, cache)
                print('navigation -> window usable, cache %s: median %.0f ms, worst %.0f ms '
                      '(%d loads; goal: under 1 s)' %
                      ('on' if cache else 'off', statistics.median(times), max(times), LOADS))
            # The page speaks French here (start_chromium).
            for what, button, done in (
                    ('"Écouter"', 'listen', "return document.getElementById('listen-status')"
                                            ".textContent === 'Lecture…';"),
                    ('the WAV file', 'wav', "return window.quavixMade === 'audio/wav';")):
                longest = longest_task(driver, site.url, button, done)
                print('longest task while the longest melody at tempo 25 is made for %s: %s '
                      '(goal: under 200 ms)' % (what, '%.0f ms' % longest if longest else
                                                'none of the 50 ms that the browser counts'))
        finally:
            driver.quit()
            site.close()


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'web', 'site'))
