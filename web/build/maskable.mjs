// maskable.mjs: the program's icon as a maskable one, for home screens that
// cut every icon to a shape of their own (a circle, a rounded square): the
// icon's picture, made smaller so that all of it lies in the middle 80% (the
// part no shape cuts), on black to the edges.
//
//   node maskable.mjs ICON.svg OUTPUT.svg

import {readFileSync, writeFileSync} from "node:fs";

const SCALE = 0.72;  // of the icon's side: its picture within the safe circle
const [icon, output] = process.argv.slice(2);
const text = readFileSync(icon, "utf8");
const open = text.match(/<svg\b[^>]*\bviewBox="([^"]+)"[^>]*>/);
const close = text.lastIndexOf("</svg>");
if (!open || close < 0) throw new Error(`${icon}: no <svg> with a viewBox`);
const [, , width, height] = open[1].split(/\s+/).map(Number);
const inner = text.slice(open.index + open[0].length, close);
const side = width * SCALE, at = (width - side) / 2;
writeFileSync(output, `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" ` +
    `height="${height}" viewBox="0 0 ${width} ${height}">` +
    `<rect width="${width}" height="${height}" fill="#000000"/>` +
    `<svg x="${at}" y="${at}" width="${side}" height="${side}" viewBox="${open[1]}">` +
    `${inner}</svg></svg>\n`);
