// Firefox for the page's tests: Debian's firefox-esr driven over WebDriver BiDi by puppeteer-core,
// which downloads no browser of its own. The Python tests send one command a line as JSON on the
// standard input and read one answer a line ({"value": ...} or {"error": "..."}) on the standard output.
//
//   node bridge.mjs MODULES FIREFOX
//
// MODULES is the node_modules folder that `npm ci` filled (build/web-tests/node_modules).
import path from 'node:path';
import readline from 'node:readline';
import {pathToFileURL} from 'node:url';

const [modules, firefox] = process.argv.slice(2);
const puppeteer = (await import(pathToFileURL(path.join(modules, 'puppeteer-core', 'lib', 'esm', 'puppeteer',
    'puppeteer-core.js')).href)).default;

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: firefox,
  headless: true,
  defaultViewport: {width: 1400, height: 1000},
  extraPrefsFirefox: {
    // Nothing from the network: no updates, no telemetry, no start page.
    'app.update.enabled': false,
    'browser.startup.page': 0,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.enabled': false,
    'network.captive-portal-service.enabled': false,
  },
});
let page = await browser.newPage();

function watch(p) {
  // The file button's question and the question before leaving are answered yes.
  p.on('dialog', (dialog) => dialog.accept().catch(() => {}));
}
watch(page);

const commands = {
  async goto({url}) {
    await page.goto(url, {waitUntil: 'load'});
    return null;
  },
  // A new tab, which the commands then drive; `tab` switches back by its number (0 the first).
  async newTab() {
    page = await browser.newPage();
    watch(page);
    return (await browser.pages()).indexOf(page);
  },
  async tab({index}) {
    page = (await browser.pages())[index];
    await page.bringToFront();
    return null;
  },
  async closeTab({index}) {
    await (await browser.pages())[index].close({runBeforeUnload: false});
    return null;
  },
  // An expression of the page's JavaScript; a promise is waited for.
  async evaluate({expression}) {
    return await page.evaluate(expression);
  },
  // Real keys through the browser's input: [["down", "Alt"], ["press", "р"], ["up", "Alt"], ["type", "16"]].
  async keys({actions}) {
    for (const [how, key] of actions) {
      if (how === 'type') {
        await page.keyboard.type(key);
      } else {
        await page.keyboard[how](key);
      }
    }
    return null;
  },
  async click({selector}) {
    await page.click(selector);
    return null;
  },
  async mouseClick({x, y}) {
    await page.mouse.click(x, y);
    return null;
  },
  async viewport({width, height, ratio}) {
    await page.setViewport({width, height, deviceScaleFactor: ratio || 1});
    return null;
  },
  async version() {
    return await browser.version();
  },
};

const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
  if (!line.trim()) continue;
  const command = JSON.parse(line);
  if (command.op === 'close') break;
  let answer;
  try {
    const value = await commands[command.op](command);
    answer = {value: value === undefined ? null : value};
  } catch (error) {
    answer = {error: String(error && error.stack || error)};
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
await browser.close();
