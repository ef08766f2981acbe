// start.js: the start-up that ties the parts together, and each run of the
// program.
//
// start() begins a run: every part back to its beginning, then the program
// (KolvantaProgram, the factory that the build puts into the page) with the
// canvas and the page's hooks: what it prints goes to answer.js; the link's
// scene to it before its main runs (scene.js); at the end of each frame
// (frameDone) each part shows what the frame left; the run's end shows
// #ended with "Start again". The canvas stays in the picture's proportions
// at the size that fits the window, its drawing buffer in device pixels (so
// it stays sharp). window.Kolvanta tells other scripts (and the tests) how
// far the program is. Last, the page chooses its language and starts.

var stage = document.getElementById("stage");
var endedBox = document.getElementById("ended");

// The drawing buffer follows the picture's size on the screen, in device
// pixels, so that it stays sharp; the page's style gives that size. After
// the end the buffer stays, and so does the last picture.
function resizeBuffer(entries) {
  if (ended) return;
  var entry = entries[0];
  var width, height;
  if (entry.devicePixelContentBoxSize) {
    width = entry.devicePixelContentBoxSize[0].inlineSize;
    height = entry.devicePixelContentBoxSize[0].blockSize;
  } else {
    var ratio = window.devicePixelRatio || 1;
    width = Math.round(entry.contentRect.width * ratio);
    height = Math.round(entry.contentRect.height * ratio);
  }
  if (width < 1 || height < 1) return;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
}

// The end of a frame: the scene as it stands is the program's, read now;
// the lines the frame printed are its message.
function frameDone() {
  frame++;
  showSelected();
  scene = readScene();
  showScene();
  keepFrame();
  answerFrame();
}

function start() {
  frame = 0;
  ended = false;
  endedBox.hidden = true;
  resetAnswer();
  program = null;
  resetControls();
  resetScene();
  resetKeep();
  canvas.focus({preventScroll: true});
  if (typeof WebAssembly !== "object") {
    failed();
    return;
  }
  var opened = false;
  var run = {
    canvas: canvas,
    print: printed,
    printErr: function(line) { console.error(line); },
    onOpen: function(width, height) {
      opened = true;
      stage.style.setProperty("--ratio", width + " / " + height);
    },
    // Before main: the program's facts, and the link's scene, if the page
    // was opened by one.
    onRuntimeInitialized: function() {
      facts = JSON.parse(run.UTF8ToString(run._kolvanta_facts()));
      showKindColours();
      openScene(run);
    },
    onFrame: frameDone,
    onClose: keepLast,
    onExit: function() {
      letGo();
      ended = true;
      endedBox.hidden = false;
    },
  };
  program = run;
  KolvantaProgram(run).then(function() {
    // main has run up to its first frame, or ended because it found no
    // picture to draw in.
    if (!opened) failed();
  }, function(error) {
    failed();
    console.error(error);
  });
}

Object.defineProperty(window, "Kolvanta", {
  value: Object.freeze(Object.create(Object.prototype, {
    frame: {get: function() { return frame; }, enumerable: true},
    message: {get: function() { return message; }, enumerable: true},
    ended: {get: function() { return ended; }, enumerable: true},
    // A copy: {A: [x, y, z], ..., R: [...], turn: [about X, about Y],
    // selected: "A"}, or null before the first frame.
    scene: {get: function() { return copyScene(scene); }, enumerable: true},
  })),
  writable: false, configurable: false, enumerable: true,
});

new ResizeObserver(resizeBuffer).observe(canvas);
document.getElementById("again").addEventListener("click", start);
chooseLanguage();
start();
