#!/usr/bin/python3
"""web_screenshot.py [SITE_DIR]: remakes docs/quavix-web.png, the web page in
headless Chromium with a melody converted (the web build and test.sh's
packages are needed)."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from page_test import Site, start_chromium  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

MELODY = '1 2#8 3*88 0 5#*88 6#*8 7*8'


def main(site_dir, picture):
    site = Site(site_dir)
    with tempfile.TemporaryDirectory() as downloads:
        driver = start_chromium(downloads)
        try:
            driver.get(site.url)
            WebDriverWait(driver, 10).until(
                lambda d: not d.find_element(By.ID, 'tools').get_property('disabled'))
            driver.find_element(By.CSS_SELECTOR, '.qx-edit').send_keys(MELODY)
            for button in driver.find_elements(By.CSS_SELECTOR, '.qx-button'):
                if button.text == 'Générer':
                    button.click()
            driver.find_element(By.TAG_NAME, 'main').screenshot(picture)
        finally:
            driver.quit()
            site.close()


if __name__ == '__main__':
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'build', 'web', 'site'),
         os.path.join(here, 'docs', 'quavix-web.png'))
