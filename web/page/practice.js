// practice.js: practice, as its four parts make it up: the guess before
// the answer (guess.js), the scenes made up at random (random.js), the
// tasks and their goals (tasks.js), and the worksheet (worksheet.js), with
// the teacher's maker of tasks (maker.js). It gives window.Kolvanta what
// they hold.

import {asked, practiceOn, right} from "./guess.js";
import "./random.js";
import {openTaskNow, taskCopy as openTaskCopy} from "./tasks.js";
import {sheetCopy as openSheetCopy, sheetState} from "./worksheet.js";
import "./maker.js";

// window.Kolvanta.practice: {on, asked, right, task, done, doneTasks,
// sheet, score}.
export function practiceCopy() {
  var now = openTaskNow(), sheet = sheetState();
  return {on: practiceOn(), asked: asked, right: right, task: now ? now.id : null,
          done: !!now && now.done, doneTasks: sheet.doneTasks, sheet: sheet.sheet,
          score: sheet.score};
}

// window.Kolvanta.task and window.Kolvanta.sheet.
export function taskCopy() {
  return openTaskCopy();
}
export function sheetCopy() {
  return openSheetCopy();
}
