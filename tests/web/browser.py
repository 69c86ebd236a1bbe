"""Headless Chromium for the page's tests and benchmarks, through Debian's chromium-driver and Selenium.
No network: the page is opened from disk (file://) or from a server on this machine."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def chromium_path():
    """Chromium from KOLVENTA_CHROMIUM, else the first on PATH."""
    forced = os.environ.get("KOLVENTA_CHROMIUM")
    if forced:
        return forced
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("no chromium on PATH (set KOLVENTA_CHROMIUM)")


def driver_path():
    forced = os.environ.get("KOLVENTA_CHROMEDRIVER")
    if forced:
        return forced
    found = shutil.which("chromedriver")
    if not found:
        raise RuntimeError("no chromedriver on PATH (set KOLVENTA_CHROMEDRIVER)")
    return found


class Browser:
    """One headless Chromium with a fresh profile, removed again on close."""

    def __init__(self, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="kolventa-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_path()
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--disable-extensions", "--disable-dev-shm-usage", "--lang=en-US",
                     "--window-size=1400,1000", "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        if os.geteuid() == 0:
            # Chromium refuses to run as root inside its sandbox.
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        if downloads:
            options.add_experimental_option("prefs", {
                "download.default_directory": downloads,
                "download.prompt_for_download": False,
            })
        try:
            self.driver = webdriver.Chrome(service=Service(driver_path()), options=options)
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        if downloads:
            self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
