// clearing.js: the stand-in program of the bench's clearing page. It takes
// the place of Kolvanta in the page's template (bench/web_bench.py puts
// it in as web/build/make_page.mjs puts in the real one) and does only what
// no frame can do without: it makes the same WebGL context on the same canvas
// (opaque, depth, stencil, antialiased), clears it once a frame at the
// browser's animation frames, and prints one "Nema preseka!" a frame (and
// answers that its kind is none, as the page asks), so the page around it
// does its usual work.
function KolvantaProgram(Module) {
  var canvas = Module.canvas;
  var gl = canvas.getContext("webgl", {alpha: false, depth: true, stencil: true,
                                       antialias: true, premultipliedAlpha: true,
                                       preserveDrawingBuffer: false});
  if (!gl) return Promise.reject(new Error("no WebGL"));
  Module._kolvanta_answer = function() { return 0; };  // each frame's kind: none
  Module.onOpen(800, 600);
  function frame() {
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    Module.print("Nema preseka!");
    Module.onFrame();
    requestAnimationFrame(frame);
  }
  frame();
  return Promise.resolve(Module);
}
