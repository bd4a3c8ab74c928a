#!/usr/bin/python3
"""web_screenshot.py [SITE_DIR]: remakes docs/quavix-web.png and
docs/quavix-web-phone.png, the web page in headless Chromium at a
computer's 1280x800 and a phone's 390x844, with a melody converted (the web
build and test.sh's packages are needed)."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from page_test import Site, start_chromium  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

MELODY = '1 2#8 3*88 0 5#*88 6#*8 7*8'
# The picture, and the screen it is taken at: width, height, a phone's.
PICTURES = [('quavix-web.png', 1280, 800, False), ('quavix-web-phone.png', 390, 844, True)]


def main(site_dir, docs):
    site = Site(site_dir)
    with tempfile.TemporaryDirectory() as downloads:
        driver = start_chromium(downloads, 'en-US')
        try:
            for picture, width, height, mobile in PICTURES:
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': mobile})
                driver.get(site.url + '#m=' + MELODY.replace(' ', '%20').replace('#', '%23'))
                WebDriverWait(driver, 10).until(
                    lambda d: d.find_element(By.CSS_SELECTOR, '.qx-edit').get_property('value'))
                driver.execute_script('window.scrollTo(0, 0);')
                driver.save_screenshot(os.path.join(docs, picture))
        finally:
            driver.quit()
            site.close()


if __name__ == '__main__':
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'build', 'web', 'site'),
         os.path.join(here, 'docs'))
