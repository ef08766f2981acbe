// keep.js: the picture to keep. #save-picture downloads the picture as a
// PNG; printed, the page is one A4 sheet (style.css) with a copy of the
// picture in #print-picture, since a WebGL canvas may print empty, and
// over it #print-overlay. Both carry what the layers over the picture show
// (#overlay: the names, the hidden pieces, the axes, the working; #meeting:
// the meeting's marks), painted over the program's pixels at the drawing
// buffer's resolution (paint.js); the print keeps them on a canvas of
// their own, so that #print-picture holds the program's pixels alone. This
// part reads the canvas and the layers, asks the program to draw the
// picture once more (program.js, drawAgain), and touches #save-picture,
// #print-picture and #print-overlay.

import {paintLayer} from "./paint.js";
import {closing, everyFrame, newRun} from "./parts.js";
import {canvas, drawAgain, ended, frame} from "./program.js";

var saveButton = document.getElementById("save-picture");
var printPicture = document.getElementById("print-picture");
var printOverlay = document.getElementById("print-overlay");
// The layers over the picture, in the order they are drawn.
var layers = [document.getElementById("overlay"), document.getElementById("meeting")];
var saving = false;      // a PNG waits for the end of the next frame
var lastBuffer = [0, 0]; // the drawing buffer's size when the last frame ended
var kept = null;         // the last picture of a run that has ended (a 2-D canvas)

// A new run: nothing kept, nothing to save before its first frame.
function resetKeep() {
  saving = false;
  kept = null;
  saveButton.disabled = true;
}
newRun.add(resetKeep);

// The end of a frame: the picture may be saved from now on, and is, when
// a click waited for this frame.
function keepFrame() {
  lastBuffer = [canvas.width, canvas.height];
  if (frame === 1) saveButton.disabled = false;
  if (saving) {
    saving = false;
    savePicture();
  }
}
everyFrame.add(keepFrame);  // a click waits for the next frame, whatever it changes

// The end of a run: its last picture, kept while the program can still draw it.
function keepLast() {
  kept = snapshot();
}
closing.add(keepLast);

// The picture as it stands, in a canvas of its own at the drawing
// buffer's size. The WebGL canvas keeps its picture only until the
// browser shows it, so the program draws it again first, and the copy is
// made at once. After the end, the copy made as the program closed.
function snapshot() {
  if (!drawAgain()) return kept;
  var copy = document.createElement("canvas");
  copy.width = canvas.width;
  copy.height = canvas.height;
  copy.getContext("2d").drawImage(canvas, 0, 0);
  return copy;
}

// The layers over the picture painted onto `target`, a 2-D canvas at the
// drawing buffer's size.
function paintLayers(target) {
  var box = canvas.getBoundingClientRect();
  if (!(box.width > 0)) return;
  var context = target.getContext("2d");
  layers.forEach(function(layer) { paintLayer(context, layer, box); });
}

// Downloads kolvanta.png, from a data: address (the page's policy lets it
// make one, and a download is no request).
function savePicture() {
  var shot = snapshot();
  if (!shot) return;
  var picture = document.createElement("canvas");
  picture.width = shot.width;
  picture.height = shot.height;
  picture.getContext("2d").drawImage(shot, 0, 0);
  paintLayers(picture);
  var download = document.createElement("a");
  download.href = picture.toDataURL("image/png");
  download.download = "kolvanta.png";
  document.body.appendChild(download);
  download.click();
  document.body.removeChild(download);
}

// Saved at once, unless the drawing buffer changed its size since the
// last frame: then at the end of the next frame, drawn for that size.
saveButton.addEventListener("click", function() {
  if (!ended && (canvas.width !== lastBuffer[0] || canvas.height !== lastBuffer[1]))
    saving = true;
  else
    savePicture();
});

window.addEventListener("beforeprint", function() {
  var picture = snapshot();
  if (!picture) return;
  printPicture.width = picture.width;
  printPicture.height = picture.height;
  printPicture.getContext("2d").drawImage(picture, 0, 0);
  // Sized anew from nothing: a size set again to the same may leave the last
  // print's layers (Chromium keeps them), so that a layer turned off since
  // would still print.
  printOverlay.width = 0;
  printOverlay.width = picture.width;
  printOverlay.height = picture.height;
  paintLayers(printOverlay);
});
