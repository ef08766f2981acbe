// firefox_driver.js: Debian's Firefox ESR on a page, driven over WebDriver
// BiDi by puppeteer-core, for the browser tests in Python (engines.py).
//
//   node firefox_driver.js PAGE_URL WIDTH HEIGHT
//
// Starts /usr/bin/firefox-esr (puppeteer-core downloads no browser; it comes
// from NODE_PATH, where scripts/web.sh --tests installed it) on the X display
// in DISPLAY, with a window of WIDTH x HEIGHT CSS pixels, keeps every line of
// the page's console and every uncaught error from the start, and opens
// PAGE_URL. Then it answers one command a line on standard input, a JSON
// object, with one JSON line on standard output: {"value": ...} or
// {"error": "..."}. Commands:
//   {"op": "eval", "expression": "..."}      the expression's value in the page
//   {"op": "key", "type": "down"|"up", "key": "ArrowUp"|"w"|...}
//   {"op": "mouse", "type": "move"|"down"|"up", "x": X, "y": Y}   viewport CSS px
//   {"op": "screenshot", "path": "..."}      the viewport as a PNG file
//   {"op": "console"}                        the console's lines so far
//   {"op": "close"}                          ends the browser, then this program
// It prints nothing else, and ends with the browser when standard input ends.
'use strict';

const puppeteer = require('puppeteer-core');
const readline = require('readline');

async function main() {
  const [url, width, height] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: '/usr/bin/firefox-esr',
    headless: false, // headless Firefox has no WebGL; DISPLAY is an Xvfb
    defaultViewport: null, // the window's own
    args: [`--width=${Number(width)}`, `--height=${Number(height)}`],
  });
  const lines = [];
  const page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', (m) => lines.push(`${m.type()} ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`error ${e.message}`));
  await page.goto(url);

  const commands = {
    eval: (c) => page.evaluate(c.expression),
    key: (c) => (c.type === 'down' ? page.keyboard.down(c.key) : page.keyboard.up(c.key)),
    mouse: (c) => (c.type === 'move' ? page.mouse.move(c.x, c.y)
                   : c.type === 'down' ? page.mouse.down() : page.mouse.up()),
    screenshot: async (c) => { await page.screenshot({path: c.path}); },
    console: () => lines.slice(),
  };
  const input = readline.createInterface({input: process.stdin});
  for await (const line of input) {
    const command = JSON.parse(line);
    if (command.op === 'close') break;
    let answer;
    try {
      const value = await commands[command.op](command);
      answer = {value: value === undefined ? null : value};
    } catch (e) {
      answer = {error: String(e && e.stack || e)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
  // The browser goes, within 10 s, or is killed.
  const closed = browser.close().then(() => true, () => false);
  const timer = new Promise((resolve) => setTimeout(() => resolve(false), 10000));
  if (!(await Promise.race([closed, timer]))) {
    const child = browser.process();
    if (child) child.kill('SIGKILL');
  }
  process.exit(0);
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack || e) + '\n');
  process.exit(1);
});
