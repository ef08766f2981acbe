"""The browser tests' toolbox: the page of the browser build driven in each
engine, through one interface.

    shown          the interface every driven page gives (Shown), and the
                   helpers on what a page shows (the console, the report,
                   the WebGL calls it makes)
    chromium       the page in headless Chromium (Page), with DevTools'
                   input, device emulation and touch
    engines        the page in Firefox ESR (FirefoxPage, over WebDriver BiDi
                   with firefox_driver.js) and in WebKitGTK (WebKitPage)
    engine_checks  the main checks, which every engine passes
    screens        the layout checks on one screen, in Chromium's emulation
    axe            axe-core's accessibility checks, run in a Chromium page
    words          the page's words' tables, read by running its parts in Node
    serbian        Serbian's Latin and Cyrillic scripts, one into the other

The test scripts of tests/web import it by name (`from kolvanta_web import
chromium`); it builds on the desktop's toolbox, kolvanta_e2e, which stands
beside it. Both are found on PYTHONPATH, which ctest sets to the folder that
holds them (cmake/KolvantaTests.cmake); a script run by hand needs the same
(docs/testing.md).
"""
