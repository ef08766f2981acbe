"""axe-core, the accessibility checks, run in the page of a Chromium test.

    found = violations(p, build_dir)   # [(rule, impact, [element, ...])]

axe-core comes from npm (tests/web/package-lock.json), installed by
scripts/web.sh --tests into build-web/node. Its script goes into the page
through DevTools (as the driver's script, which the page's Content
Security Policy does not govern), once per page load; it asks for nothing
from the network.
"""

import os

import kolvanta_e2e as h

RUN = """
    var done = arguments[arguments.length - 1];
    axe.run(document, {resultTypes: ['violations']}).then(
        r => done(r.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(' '))])),
        e => done([['axe failed', String(e), []]]));"""


def violations(p, build_dir):
    """What axe-core finds wrong in the page `p` shows now, by rule."""
    path = os.path.join(build_dir, "node", "node_modules", "axe-core", "axe.min.js")
    h.check(os.path.isfile(path), f"no axe-core at {path}: scripts/web.sh --tests installs it")
    if not p.js("return typeof window.axe === 'object';"):
        with open(path, encoding="utf-8") as f:
            p.js(f.read())
    return [tuple(v) for v in p.driver.execute_async_script(RUN)]
