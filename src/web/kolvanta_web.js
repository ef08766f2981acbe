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
// page that a frame is done (Module.onFrame). The program's end reaches the
// page as Module.onClose() while the window closes, and Module.onExit(status)
// once it has ended. Nothing here writes to the console.
mergeInto(LibraryManager.library, {
  $KolvantaWeb: {
    gl: null,          // the WebGL context, once open
    shaders: null,     // the shader program
    buffer: null,      // the vertex buffer every batch goes into
    capacity: 0,       // bytes the vertex buffer holds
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

    // Compiles the shader pair: clip coordinates and a colour per vertex.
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
      if (!gl.getProgramParameter(p, gl.LINK_STATUS)) return null;
      gl.useProgram(p);
      return p;
    },

    listen: function(target, type, handler) {
      target.addEventListener(type, handler);
      KolvantaWeb.listeners.push([target, type, handler]);
    },
  },

  browser_open__deps: ['$KolvantaWeb'],
  browser_open: function(width, height, samples, depth, stencil, layout, count) {
    var K = KolvantaWeb;
    var canvas = Module['canvas'];
    if (!canvas || !K.layoutFits(layout, count)) return 0;
    var gl = canvas.getContext('webgl', {
      alpha: false, depth: depth > 0, stencil: stencil > 0, antialias: samples > 0,
      premultipliedAlpha: true, preserveDrawingBuffer: false
    });
    if (!gl) return 0;
    K.shaders = K.program(gl);
    if (!K.shaders) return 0;
    K.gl = gl;
    K.buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, K.buffer);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.viewport(0, 0, canvas.width, canvas.height);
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
    return 1;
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

  browser_buffer_size: function(width, height) {
    var canvas = Module['canvas'];
    HEAP32[width >> 2] = canvas ? canvas.width : 0;
    HEAP32[height >> 2] = canvas ? canvas.height : 0;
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
    var bytes = count * K.vertexBytes;
    if (bytes > K.capacity) {
      K.capacity = Math.max(bytes, 2 * K.capacity, 65536);
      gl.bufferData(gl.ARRAY_BUFFER, K.capacity, gl.STREAM_DRAW);
    }
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, HEAPU8.subarray(vertices, vertices + bytes));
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
