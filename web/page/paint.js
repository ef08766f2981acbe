// paint.js: the SVG layers over the picture painted onto a 2-D canvas, for
// the picture to keep (keep.js): the page's policy lets no image be made
// from an SVG, so each shape is drawn here by hand, from the same geometry
// and with the styles the page gives it (its stroke, fill, width, dashes
// and font). It knows the shapes that the layers use: g (with a
// translation), line, polyline, polygon, path (moves and lines), rect,
// circle and text.

// Paints `layer`, an SVG element laid over the picture, onto `context`,
// whose canvas covers the picture `box` (a DOMRect, CSS pixels) at its own
// resolution.
export function paintLayer(context, layer, box) {
  var shown = layer.getBoundingClientRect();
  if (!(shown.width > 0) || window.getComputedStyle(layer).display === "none" ||
      window.getComputedStyle(layer).visibility === "hidden")
    return;
  var scale = context.canvas.width / box.width;
  context.save();
  context.setTransform(scale, 0, 0, scale, (shown.left - box.left) * scale,
                       (shown.top - box.top) * scale);
  Array.from(layer.children).forEach(function(e) { paintElement(context, e); });
  context.restore();
}

function number(e, name) {
  return Number.parseFloat(e.getAttribute(name)) || 0;
}

function pairs(text) {
  var v = text.trim().split(/[\s,]+/).map(Number.parseFloat);
  var out = [];
  for (var i = 0; i + 1 < v.length; i += 2) out.push([v[i], v[i + 1]]);
  return out;
}

function paintElement(context, e) {
  var style = window.getComputedStyle(e);
  if (style.display === "none" || style.visibility === "hidden") return;
  context.save();
  var move = /translate\(\s*([-\d.e]+)[\s,]+([-\d.e]+)\s*\)/.exec(e.getAttribute("transform") ||
                                                                   "");
  if (move) context.translate(Number.parseFloat(move[1]), Number.parseFloat(move[2]));
  var name = e.localName;
  if (name === "g") {
    Array.from(e.children).forEach(function(child) { paintElement(context, child); });
    context.restore();
    return;
  }
  context.beginPath();
  if (name === "line") {
    context.moveTo(number(e, "x1"), number(e, "y1"));
    context.lineTo(number(e, "x2"), number(e, "y2"));
  } else if (name === "polygon" || name === "polyline") {
    pairs(e.getAttribute("points")).forEach(function(p, i) {
      if (i === 0) context.moveTo(p[0], p[1]);
      else context.lineTo(p[0], p[1]);
    });
    if (name === "polygon") context.closePath();
  } else if (name === "path") {
    (e.getAttribute("d").match(/[MLZ][^MLZ]*/g) || []).forEach(function(step) {
      var p = pairs(step.slice(1))[0];
      if (step[0] === "M") context.moveTo(p[0], p[1]);
      else if (step[0] === "L") context.lineTo(p[0], p[1]);
      else context.closePath();
    });
  } else if (name === "rect") {
    context.rect(number(e, "x"), number(e, "y"), number(e, "width"), number(e, "height"));
  } else if (name === "circle") {
    context.arc(number(e, "cx"), number(e, "cy"), number(e, "r"), 0, 2 * Math.PI);
  }
  var width = Number.parseFloat(style.strokeWidth) || 0;
  var dashes = style.strokeDasharray && style.strokeDasharray !== "none" ?
               style.strokeDasharray.split(/[\s,]+/).map(Number.parseFloat) : [];
  context.lineWidth = width;
  context.lineCap = style.strokeLinecap || "butt";
  context.lineJoin = style.strokeLinejoin || "miter";
  context.miterLimit = Number.parseFloat(style.strokeMiterlimit) || 4;
  context.setLineDash(dashes);
  context.fillStyle = style.fill;
  context.strokeStyle = style.stroke;
  var fills = style.fill !== "none", strokes = style.stroke !== "none" && width > 0;
  if (name === "text") {
    context.font = style.fontWeight + " " + style.fontSize + " " + style.fontFamily;
    // Where the browser laid the text out: its box begins at the left end
    // of its advance and at the top of its font's ascent, and its baseline
    // lies the ascent below that.
    var box = e.getBBox();
    context.textAlign = "left";
    context.textBaseline = "alphabetic";
    // The canvas gives the font's ascent and descent in whole pixels; the
    // box holds the two unrounded, in the same proportion.
    var metrics = context.measureText(e.textContent);
    var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
    var x = box.x, y = box.y + box.height * ascent / (ascent + descent);
    if (strokes) context.strokeText(e.textContent, x, y);
    if (fills) context.fillText(e.textContent, x, y);
  } else {
    if (fills && name !== "line") context.fill();
    if (strokes) context.stroke();
  }
  context.restore();
}
