// parts.js: the moments at which the page's parts act, and what each part
// has registered for them. A part adds its own function to a moment where
// it is defined (newRun.add(resetAnswer)); start.js and language.js only
// call what is registered (newRun.run()), so adding a part edits no list.
//
// Functions run in the order they were added, which is the order in which
// the parts' modules are evaluated: a part's functions run after those of
// every part it imports. So a part that reads what another part keeps (the
// scene, the working) sees it already brought up to date for the frame.

// A list of functions to call at one moment, none taking arguments.
function moment() {
  var functions = [];
  return {
    add: function(f) { functions.push(f); },
    run: function() { functions.forEach(function(f) { f(); }); },
  };
}

export var newRun = moment();     // a run begins: each part back to its beginning
export var factsRead = moment();  // the run's program has told its facts, before its main runs
// A frame has ended that changed what the page shows: the program's scene,
// turn, selected point or answer (kolvanta_changes), or what a part asked
// to show again (showAgain). At rest, no part does any work.
export var frameDone = moment();
// Every frame has ended: for the few parts that wait for a frame whatever
// it changed (a step that settles, a picture saved), run after frameDone.
export var everyFrame = moment();
export var closing = moment();    // the run's window closes, its picture still there
export var runEnded = moment();   // the run has ended
export var languageSet = moment();  // the page's language is chosen or changed
export var sceneSet = moment();   // the page has set a scene (a case, a typed value, a step undone)

// The next frame's end runs frameDone, though the program's state stays:
// for a part whose picture depends on what the program does not count
// (the picture's box on the page).
var due = true;
export function showAgain() { due = true; }

// Whether frameDone is due at this frame's end: the program's count of
// changes (`count`) moved since the last one, or a part asked.
var lastCount = -1;
export function frameChanged(count) {
  var now = due || count !== lastCount;
  due = false;
  lastCount = count;
  return now;
}
