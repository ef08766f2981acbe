// kolvanta_web.js: the browser's side of the window layer and of the GL 1
// layer (an emscripten JS library, linked with --js-library).
//
// The page hands the program its canvas as Module.canvas. browser_open
// makes a WebGL 1 context on it (opaque, with depth and stencil as asked,
// antialiased when samples are asked for), the one shader pair and vertex
// buffer of the GL 1 layer, and listens to the canvas's keys and pointer.
// Input events only wait in a queue here: the window layer takes them in its
// buffer swap (browser_next_event), so the program's callbacks run between
// two frames, as on the desktop. The swap waits for the browser's next
// animation frame (browser_wait_frame, through Asyncify), after telling the
// page that a frame is done (Module.onFrame). Lines are drawn one CSS pixel
// wide, however many device pixels the page's drawing buffer gives a CSS
// pixel (as bars of two triangles where that is more than one). The
// program's end reaches the page as Module.onClose() while the window
// closes, and Module.onExit(status) once it has ended. Nothing here writes
// to the console.
mergeInto(LibraryManager.library, {
  $KolvantaWeb: {
    gl: null,          // the WebGL context, once open
    shaders: null,     // the shader program
    buffer: null,      // the vertex buffer every batch goes into
    capacity: 0,       // bytes the vertex buffer holds
    cssWidth: 0,       // the canvas's width on the page, CSS pixels (0: not known yet)
    observer: null,    // the ResizeObserver that keeps cssWidth
    lineWidth: 1,      // device pixels a line is wide: one CSS pixel, at least 1
    wide: null,        // Float32Array: the wide lines of a draw, as triangles
    queue: [],         // input events not yet taken by the program
    listeners: [],     // [target, type, handler] to remove at the end
    held: {},          // DOM codes of the keys down (as keys), released when focus goes
    // A vertex of a batch: x y z w r g b a, floats. gl1web::Vertex has this
    // layout (gl1_webgl.cpp checks it).
    vertexBytes: 32,   // bytes a vertex
    colourOffset: 16,  // bytes from a vertex's start to its colour

    // The input events that browser_next_event hands the window layer:
    // their types, and the places of their fields in its two arrays.
    // glfw2_web.cpp names the same numbers (EventType, EventInt,
    // EventDouble) and hands them to browser_open, which checks them
    // (layoutFits) as gl1_webgl.cpp checks the vertex's on its side.
    event: {KEY: 1, MOVE: 2, BUTTON: 3},
    ints: {ACTION: 0, DETAIL: 1, COUNT: 2},                // 1 press, 0 release; repeat or button
    doubles: {X: 0, Y: 1, WIDTH: 2, HEIGHT: 3, COUNT: 4}, // CSS pixels into the canvas, its size

    // Whether the window layer's layout (count ints at `layout`, in the
    // order of glfw2_web.cpp's Layout) is the one used here.
    layoutFits: function(layout, count) {
      var K = KolvantaWeb;
      var own = [K.event.KEY, K.event.MOVE, K.event.BUTTON, K.ints.ACTION, K.ints.DETAIL,
                 K.ints.COUNT, K.doubles.X, K.doubles.Y, K.doubles.WIDTH, K.doubles.HEIGHT,
                 K.doubles.COUNT, K.vertexBytes, K.colourOffset];
      if (count !== own.length) return false;
      for (var i = 0; i < count; i++)
        if (HEAP32[(layout >> 2) + i] !== own[i]) return false;
      return true;
    },

    // Compiles and links the shader pair: clip coordinates and a colour per
    // vertex. Whether it linked is asked later (linked), in a task of its
    // own, so that the driver can compile meanwhile.
    program: function(gl) {
      var vs = 'attribute vec4 position; attribute vec4 colour; varying vec4 v;' +
               'void main() { gl_Position = position; v = colour; }';
      var fs = 'precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }';
      var p = gl.createProgram();
      [[gl.VERTEX_SHADER, vs], [gl.FRAGMENT_SHADER, fs]].forEach(function(s) {
        var shader = gl.createShader(s[0]);
        gl.shaderSource(shader, s[1]);
        gl.compileShader(shader);
        gl.attachShader(p, shader);
        gl.deleteShader(shader); // goes with the program
      });
      gl.bindAttribLocation(p, 0, 'position');
      gl.bindAttribLocation(p, 1, 'colour');
      gl.linkProgram(p);
      return p;
    },

    // Calls done(whether the program linked) once the link has ended: at
    // once where the browser cannot tell (asking waits for the link), else
    // (KHR_parallel_shader_compile) after the tasks in which it goes on.
    linked: function(gl, p, done) {
      var parallel = gl.getExtension('KHR_parallel_shader_compile');
      if (parallel && !gl.getProgramParameter(p, parallel.COMPLETION_STATUS_KHR)) {
        setTimeout(function() { KolvantaWeb.linked(gl, p, done); }, 4);
        return;
      }
      done(!!gl.getProgramParameter(p, gl.LINK_STATUS));
    },

    // f in a task of its own, after the browser's pending work.
    later: function(f) {
      setTimeout(f, 0);
    },

    // Goes on with the program, that waits (Asyncify) in a call of this
    // library, giving it `value`; an exit of the program on its way on ends
    // here quietly and tells the page.
    resume: function(wakeUp, value) {
      try {
        wakeUp(value);
      } catch (e) {
        if (!(e instanceof ExitStatus)) throw e;
        if (Module['onExit']) Module['onExit'](e.status);
      }
    },

    listen: function(target, type, handler) {
      target.addEventListener(type, handler);
      KolvantaWeb.listeners.push([target, type, handler]);
    },

    // The rest of the opening, once the shaders have linked: the vertex
    // buffer, the viewport, the canvas's width on the page, the page told
    // (Module.onOpen), and the input.
    open: function(gl, canvas, width, height) {
      var K = KolvantaWeb;
      K.gl = gl;
      K.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, K.buffer);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.viewport(0, 0, canvas.width, canvas.height);
      // The canvas's width on the page, for the lines' width (browser_buffer_size).
      K.cssWidth = canvas.getBoundingClientRect().width;
      K.observer = new ResizeObserver(function(entries) {
        K.cssWidth = entries[0].contentRect.width;
      });
      K.observer.observe(canvas);
      if (Module['onOpen']) Module['onOpen'](width, height);

      // Keys, while the picture has the focus. Keys with Ctrl, Alt or Meta
      // are the browser's (its shortcuts); the others are the program's and
      // neither scroll the page nor do anything else.
      var key = function(press) {
        return function(e) {
          if (e.ctrlKey || e.altKey || e.metaKey) return;
          e.preventDefault();
          if (press) K.held[e.code] = true; else delete K.held[e.code];
          K.queue.push({type: K.event.KEY, action: press ? 1 : 0, repeat: e.repeat ? 1 : 0,
                        code: e.code});
        };
      };
      K.listen(canvas, 'keydown', key(true));
      K.listen(canvas, 'keyup', key(false));
      // The browser sends no release for a key let go elsewhere.
      K.listen(canvas, 'blur', function() {
        Object.keys(K.held).forEach(function(code) {
          K.queue.push({type: K.event.KEY, action: 0, repeat: 0, code: code});
        });
        K.held = {};
      });
      var pointer = function(type) {
        return function(e) {
          var r = canvas.getBoundingClientRect();
          K.queue.push({type: type, button: e.button, action: e.type === 'pointerdown' ? 1 : 0,
                        x: e.clientX - r.left, y: e.clientY - r.top,
                        width: r.width, height: r.height});
        };
      };
      K.listen(canvas, 'pointermove', pointer(K.event.MOVE));
      K.listen(canvas, 'pointerdown', pointer(K.event.BUTTON));
      K.listen(canvas, 'pointerup', pointer(K.event.BUTTON));
      K.listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
    },

    // Lines `count` vertices at `vertices` (two a line) as triangles, two a
    // line, each a bar K.lineWidth device pixels wide around its line and
    // half that longer at each end (so that the corners of a loop close), for
    // a drawing buffer of width x height: WebGL draws lines one device
    // pixel wide only, which is a CSS pixel only on a screen of one device
    // pixel per CSS pixel. The bar's corners are the ends moved in window
    // space and taken back to clip coordinates by their own w, so the bar
    // keeps its width in any depth. A line with an end behind the eye (w
    // not above 0) is first cut where w is still above 0, as clipping would.
    // Returns the number of vertices written to K.wide.
    widen: function(vertices, count, width, height) {
      var K = KolvantaWeb, per = K.vertexBytes / 4, half = K.lineWidth / 2;
      var from = HEAPF32.subarray(vertices >> 2, (vertices >> 2) + count * per);
      if (!K.wide || K.wide.length < count * 3 * per) K.wide = new Float32Array(count * 3 * per);
      var out = K.wide, n = 0, MIN_W = 1e-6;
      var a = new Float32Array(per), b = new Float32Array(per);
      var put = function(v, sx, sy) {
        out.set(v, n * per);
        out[n * per] += sx * 2 / width * v[3];
        out[n * per + 1] += sy * 2 / height * v[3];
        n++;
      };
      var cut = function(inside, outside, into) {  // inside.w > MIN_W >= outside.w
        var t = (inside[3] - MIN_W) / (inside[3] - outside[3]);
        for (var i = 0; i < per; i++) into[i] = inside[i] + t * (outside[i] - inside[i]);
      };
      for (var i = 0; i + 1 < count; i += 2) {
        a.set(from.subarray(i * per, (i + 1) * per));
        b.set(from.subarray((i + 1) * per, (i + 2) * per));
        if (a[3] <= MIN_W && b[3] <= MIN_W) continue;
        if (a[3] <= MIN_W) cut(b, a.slice(), a);
        else if (b[3] <= MIN_W) cut(a, b.slice(), b);
        // Along the line and across it, in device pixels.
        var dx = (b[0] / b[3] - a[0] / a[3]) * width / 2;
        var dy = (b[1] / b[3] - a[1] / a[3]) * height / 2;
        var length = Math.sqrt(dx * dx + dy * dy);
        if (length > 1e-9) { dx /= length; dy /= length; } else { dx = 1; dy = 0; }
        var ax = -dx * half, ay = -dy * half, bx = dx * half, by = dy * half;
        var nx = -dy * half, ny = dx * half;
        put(a, ax - nx, ay - ny); put(a, ax + nx, ay + ny); put(b, bx + nx, by + ny);
        put(a, ax - nx, ay - ny); put(b, bx + nx, by + ny); put(b, bx - nx, by - ny);
      }
      return n;
    },
  },

  // Opens the window: 1, or 0 where there is no canvas or no WebGL, or the
  // window layer's layout is not this one's. The main thread's work is cut
  // into tasks of their own, so that a tap or a key waits for none for
  // long: the WebGL context (the longest, tens of ms on a CPU renderer); the
  // shaders' compile; their link's check, the rest, and the program's first
  // frame, as it goes on (through Asyncify).
  browser_open__deps: ['$KolvantaWeb'],
  browser_open: function(width, height, samples, depth, stencil, layout, count) {
    return Asyncify.handleSleep(function(wakeUp) {
      var K = KolvantaWeb;
      var canvas = Module['canvas'];
      var gl = null, shaders = null;
      var give = function(opened) {
        K.later(function() { K.resume(wakeUp, opened); });
      };
      if (!canvas || !K.layoutFits(layout, count)) {
        give(0);
        return;
      }
      K.later(function() {
        gl = canvas.getContext('webgl', {
          alpha: false, depth: depth > 0, stencil: stencil > 0, antialias: samples > 0,
          premultipliedAlpha: true, preserveDrawingBuffer: false
        });
        if (!gl) {
          give(0);
          return;
        }
        K.later(function() {
          shaders = K.program(gl);
          K.later(function() {
            K.linked(gl, shaders, function(ok) {
              if (!ok) {
                gl.deleteProgram(shaders);
                give(0);
                return;
              }
              gl.useProgram(shaders);
              K.shaders = shaders;
              K.open(gl, canvas, width, height);
              K.resume(wakeUp, 1);
            });
          });
        });
      });
    });
  },

  browser_close__deps: ['$KolvantaWeb'],
  // The end: the page hears of it first (Module.onClose), while the GL
  // objects still draw, so that it can keep a copy of the picture; then the
  // listeners go, and the GL objects (the picture stays on the canvas; a
  // new run makes its own).
  browser_close: function() {
    var K = KolvantaWeb;
    if (Module['onClose']) Module['onClose']();
    if (K.gl) {
      K.gl.deleteBuffer(K.buffer);
      K.gl.deleteProgram(K.shaders);
      K.gl = null;
      K.capacity = 0;
    }
    if (K.observer) K.observer.disconnect();
    K.observer = null;
    K.wide = null;
    K.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    K.listeners = [];
    K.queue = [];
    K.held = {};
  },

  browser_cursor_hidden: function(hidden) {
    if (Module['canvas']) Module['canvas'].style.cursor = hidden ? 'none' : '';
  },

  // The next input event: 0 when none waits; else its type (KolvantaWeb.event)
  // with its fields in ints and, for a move or a button, doubles (as
  // KolvantaWeb.ints and .doubles place them) and, for a key, its DOM code.
  browser_next_event__deps: ['$KolvantaWeb'],
  browser_next_event: function(ints, doubles, code, size) {
    var K = KolvantaWeb;
    var e = K.queue.shift();
    if (!e) return 0;
    var key = e.type === K.event.KEY;
    HEAP32[(ints >> 2) + K.ints.ACTION] = e.action || 0;
    HEAP32[(ints >> 2) + K.ints.DETAIL] = key ? e.repeat : (e.button || 0);
    if (!key) {
      HEAPF64[(doubles >> 3) + K.doubles.X] = e.x;
      HEAPF64[(doubles >> 3) + K.doubles.Y] = e.y;
      HEAPF64[(doubles >> 3) + K.doubles.WIDTH] = e.width;
      HEAPF64[(doubles >> 3) + K.doubles.HEIGHT] = e.height;
    }
    stringToUTF8(key ? e.code : '', code, size);
    return e.type;
  },

  // The drawing buffer's size, device pixels, and the width that lines are
  // drawn from now on: one CSS pixel in device pixels (the buffer's width
  // over the canvas's on the page), at least 1, in 64ths of a device pixel.
  browser_buffer_size__deps: ['$KolvantaWeb'],
  browser_buffer_size: function(width, height, lineWidth) {
    var K = KolvantaWeb, canvas = Module['canvas'];
    var w = canvas ? canvas.width : 0;
    K.lineWidth = K.cssWidth > 0 ? Math.max(1, Math.round(64 * w / K.cssWidth) / 64) : 1;
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = canvas ? canvas.height : 0;
    HEAP32[lineWidth >> 2] = Math.round(64 * K.lineWidth);
  },

  // Ends the frame: the page hears of it, and the program goes on at the
  // browser's next animation frame (never while the page is hidden). An
  // exit of the program on its way on ends here quietly and tells the page.
  browser_wait_frame__deps: ['$KolvantaWeb'],
  browser_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (Module['onFrame']) Module['onFrame']();
      requestAnimationFrame(function() {
        try {
          wakeUp();
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;
          if (Module['onExit']) Module['onExit'](e.status);
        }
      });
    });
  },

  // --- GL 1 layer backend -------------------------------------------------

  browser_gl_draw__deps: ['$KolvantaWeb'],
  browser_gl_draw: function(lines, vertices, count) {
    var K = KolvantaWeb, gl = K.gl;
    if (!gl || count <= 0) return;
    var data = HEAPU8.subarray(vertices, vertices + count * K.vertexBytes);
    if (lines && K.lineWidth > 1) {
      count = K.widen(vertices, count, gl.drawingBufferWidth, gl.drawingBufferHeight);
      data = K.wide.subarray(0, count * K.vertexBytes / 4);
      lines = 0;
      if (count <= 0) return;
    }
    var bytes = count * K.vertexBytes;
    if (bytes > K.capacity) {
      K.capacity = Math.max(bytes, 2 * K.capacity, 65536);
      gl.bufferData(gl.ARRAY_BUFFER, K.capacity, gl.STREAM_DRAW);
    }
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, data);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, K.vertexBytes, 0);
    gl.vertexAttribPointer(1, 4, gl.FLOAT, false, K.vertexBytes, K.colourOffset);
    gl.drawArrays(lines ? gl.LINES : gl.TRIANGLES, 0, count);
  },

  browser_gl_clear_color__deps: ['$KolvantaWeb'],
  browser_gl_clear_color: function(r, g, b, a) {
    if (KolvantaWeb.gl) KolvantaWeb.gl.clearColor(r, g, b, a);
  },

  browser_gl_clear__deps: ['$KolvantaWeb'],
  browser_gl_clear: function(mask) {
    if (KolvantaWeb.gl) KolvantaWeb.gl.clear(mask);
  },

  browser_gl_capability__deps: ['$KolvantaWeb'],
  browser_gl_capability: function(cap, enabled) {
    var gl = KolvantaWeb.gl;
    if (!gl) return;
    if (enabled) gl.enable(cap); else gl.disable(cap);
  },

  browser_gl_blend__deps: ['$KolvantaWeb'],
  browser_gl_blend: function(source, destination) {
    if (KolvantaWeb.gl) KolvantaWeb.gl.blendFunc(source, destination);
  },

  browser_gl_viewport__deps: ['$KolvantaWeb'],
  browser_gl_viewport: function(x, y, width, height) {
    if (KolvantaWeb.gl) KolvantaWeb.gl.viewport(x, y, width, height);
  },
});
