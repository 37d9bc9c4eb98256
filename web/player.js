// Runs the program in the page: lvPlay({canvas, gameDir, args, preRun, onExit, onStatus}).
//
// It loads the runtime (LantrnVo.js, a factory) and the page's synthesizer (FluidSynth
// compiled for the web: libfluidsynth and js-synthesizer, which keep the global Module),
// scales the canvas to the window, lets a tap act as a click, and starts the sound at the
// player's first click or key, as the browser requires. When the program ends (the game
// is left), onExit runs.
"use strict";

// What the start screen says while the browser holds the page's sound.
const lvAudioNotice = "音はクリックかキーを押すと始まります";

// The desktop synthesizer's settings (src/audio/fluid_synthesizer.cpp); the rest are
// FluidSynth's defaults on both.
const lvSynthSettings = { initialGain: 0.5, polyphony: 64 };
const lvSynthRate = 44100;

function lvLoadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(src + " did not load"));
    document.head.appendChild(script);
  });
}

// The synthesizer the runtime calls (src/audio/web/music_bridge.cpp); every call is
// synchronous. Null when it cannot be made: the game then has no MIDI output, as on a
// desktop without one.
async function lvMakeMusic() {
  try {
    await lvLoadScript("libfluidsynth-2.3.0.js");
    await lvLoadScript("js-synthesizer.min.js");
    await JSSynth.waitForReady();
  } catch (e) {
    console.error("music: " + e.message);
    return null;
  }
  const fluid = window.Module;  // libfluidsynth's own module
  const synth = new JSSynth.Synthesizer();
  synth.init(lvSynthRate, lvSynthSettings);
  const sfload = fluid.cwrap("fluid_synth_sfload", "number", ["number", "string", "number"]);
  let font = -1;
  let left = new Float32Array(0), right = new Float32Array(0);
  let fileCount = 0;
  return {
    loadSoundFont(bytes) {
      if (font >= 0) synth.unloadSFont(font);
      const name = "/soundfont-" + fileCount++ + ".sf2";
      fluid.FS.writeFile(name, bytes);
      font = sfload(synth.getRawSynthesizer(), name, 1);
      fluid.FS.unlink(name);
      return font >= 0;
    },
    shortMessage(status, d1, d2) {
      const channel = status & 0x0f;
      switch (status & 0xf0) {
        case 0x80: synth.midiNoteOff(channel, d1); break;
        case 0x90: synth.midiNoteOn(channel, d1, d2); break;
        case 0xa0: synth.midiKeyPressure(channel, d1, d2); break;
        case 0xb0: synth.midiControl(channel, d1, d2); break;
        case 0xc0: synth.midiProgramChange(channel, d1); break;
        case 0xd0: synth.midiChannelPressure(channel, d1); break;
        case 0xe0: synth.midiPitchBend(channel, d1 | (d2 << 7)); break;
      }
    },
    sysex(body) { synth.midiSysEx(body); },
    allNotesOff() { synth.midiAllNotesOff(); },
    render(frames) {
      if (left.length !== frames) {
        left = new Float32Array(frames);
        right = new Float32Array(frames);
      }
      synth.render([left, right]);
      return [left, right];
    },
    playerLoad(bytes) {
      synth.resetPlayer();  // a new player, made at once
      const at = fluid._malloc(bytes.length);
      fluid.HEAPU8.set(bytes, at);
      const added = fluid._fluid_player_add_mem(synth._player, at, bytes.length);
      fluid._free(at);
      return added !== -1;
    },
    playerPlay(loops, startTick) {
      synth.setPlayerLoop(loops);
      if (startTick > 0) synth.seekPlayer(startTick);
      synth.playPlayer().catch(() => {});
      return synth.isPlayerPlaying();
    },
    playerStop() {
      const tick = synth._player ? fluid._fluid_player_get_current_tick(synth._player) : 0;
      synth.stopPlayer();
      return tick;
    },
    playerPlaying() { return synth.isPlayerPlaying(); },
    playerClose() { synth.closePlayer(); },
  };
}

// The canvas at the largest whole factor of its size that fits the window (smaller when
// not even its own size fits); in full screen, the largest size that fits.
function lvScaleCanvas(canvas) {
  const w = canvas.width, h = canvas.height;
  if (!w || !h) return;
  const full = document.fullscreenElement != null;
  const fit = Math.min(window.innerWidth / w, window.innerHeight / h);
  const factor = full || fit < 1 ? fit : Math.floor(fit);
  canvas.style.width = Math.floor(w * factor) + "px";
  canvas.style.height = Math.floor(h * factor) + "px";
}

// Full screen (the browser's, from a click or key of the player's): the program's stage
// fills the screen and the canvas is shown at the largest size that fits. Escape leaves
// full screen first, as browsers do, and only then reaches the game (which asks before
// leaving it).
function lvFullscreen(canvas) {
  const stage = canvas.parentElement || canvas;
  if (!document.fullscreenEnabled || !stage.requestFullscreen)
    return Promise.reject(new Error("no full screen"));
  return stage.requestFullscreen();
}

function lvToggleFullscreen(canvas) {
  if (document.fullscreenElement) return document.exitFullscreen();
  return lvFullscreen(canvas);
}

// A button that switches full screen on and off, for the page to place; null where the
// browser offers no full screen (the page then shows none).
function lvFullscreenButton(canvas) {
  if (!document.fullscreenEnabled) return null;
  const button = document.createElement("button");
  button.type = "button";
  button.className = "fullscreen";
  const label = () => {
    button.textContent = document.fullscreenElement ? "全画面を終わる" : "全画面";
  };
  label();
  document.addEventListener("fullscreenchange", label);
  button.addEventListener("click", () => {
    lvToggleFullscreen(canvas)
      .catch((e) => console.error("full screen: " + e.message))
      .finally(() => canvas.focus());
  });
  return button;
}

// Escape in full screen only leaves it (where the browser does not take the key itself).
window.addEventListener(
  "keydown",
  (event) => {
    if (event.key !== "Escape" || !document.fullscreenElement) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    document.exitFullscreen();
  },
  true
);

// What the program needs, started at once and side by side: the runtime's code (compiled
// while it downloads), the game data, the synthesizer, and the page's audio context
// (making one takes the browser a while). lvPlay waits for each only where it is needed;
// the page may call this early (before it reads its storage) so that the waits overlap.
function lvPreload() {
  if (lvPreload.started) return lvPreload.started;
  const script = lvLoadScript("LantrnVo.js");
  const code = WebAssembly.compileStreaming(fetch("LantrnVo.wasm")).catch(() =>
    // A server that does not say application/wasm: compiled from the bytes instead.
    fetch("LantrnVo.wasm")
      .then((r) => r.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes))
  );
  const data = fetch("LantrnVo.data").then((r) => {
    if (!r.ok) throw new Error("LantrnVo.data: " + r.status);
    return r.arrayBuffer();
  });
  const music = lvMakeMusic();
  // SDL's audio takes the context it finds here. The browser's first audio context
  // blocks the page while the browser starts its audio service (about half a second on
  // a busy machine); asking for the audio devices starts that service without blocking,
  // and the context is made once it runs (SDL makes its own if it opens sooner).
  const sdl2 = {};
  const makeAudio = () => {
    if (sdl2.audioContext) return;
    try {
      sdl2.audioContext = new (window.AudioContext || window.webkitAudioContext)();
    } catch (e) {
      console.error("audio: " + e.message);
    }
  };
  if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices)
    navigator.mediaDevices.enumerateDevices().then(makeAudio, makeAudio);
  // Promises nobody waits for yet must not report their failure as unhandled.
  for (const p of [script, code, data]) p.catch(() => {});
  lvPreload.started = { script, code, data, music, sdl2 };
  return lvPreload.started;
}

function lvPlay({ canvas, gameDir = "/game", args = [], preRun = [], onExit, onStatus }) {
  const status = onStatus || (() => {});
  // A measured run logs its milestones, counted from the page's navigation.
  const measured = args.includes("--measure-ticks");
  const mark = (what) => {
    if (measured) console.log("page: " + what + " at " + performance.now().toFixed(1) + " ms");
  };
  mark("player starts");
  status("読み込み中…");
  const { script, code, data, music, sdl2 } = lvPreload();

  // The browser holds the page's sound until the player's first click or key.
  const held = !(navigator.userActivation && navigator.userActivation.hasBeenActive);
  if (held) {
    const release = () => {
      status("");
      const audio = sdl2.audioContext;
      if (audio && audio.state === "suspended") audio.resume();
      for (const type of ["pointerdown", "keydown", "touchend"])
        window.removeEventListener(type, release, true);
    };
    for (const type of ["pointerdown", "keydown", "touchend"])
      window.addEventListener(type, release, true);
  }

  const rescale = () => lvScaleCanvas(canvas);
  window.addEventListener("resize", rescale);
  document.addEventListener("fullscreenchange", rescale);
  // The runtime sets the canvas's size when it makes its window.
  new MutationObserver(rescale).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

  let packed = null;  // the game data, once fetched
  const config = {
    canvas,
    arguments: [...args, gameDir],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => status(text),
    SDL2: sdl2,
    // The compiled code, instantiated with the runtime's imports.
    instantiateWasm: (imports, done) => {
      code
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => {
          mark("code ready");
          done(instance);
        })
        .catch((e) => console.error("LantrnVo.wasm: " + e.message));
      return {};
    },
    // The data fetched above (the runtime's own loader would fetch it again).
    getPreloadedPackage: () => {
      const bytes = packed;
      packed = null;
      return bytes;
    },
    preRun: [
      (m) => {
        // The program starts once the synthesizer is there (or known to be missing).
        m.addRunDependency("music");
        music.catch((e) => {
          console.error("music: " + e.message);
          return null;
        }).then((bridge) => {
          mark("music ready");
          if (bridge) m.lvMusic = bridge;
          m.removeRunDependency("music");
        });
      },
      ...preRun,
    ],
    monitorRunDependencies: (left) => {
      if (left === 0) mark("run dependencies met");
    },
    onRuntimeInitialized: () => {
      mark("program starts");
      status(held && !navigator.userActivation?.hasBeenActive ? lvAudioNotice : "");
      canvas.focus();
    },
    onExit: (code) => { if (onExit) onExit(code); },
  };
  // The running program is kept at lvPlay.runtime for the page's tests.
  return Promise.all([script, data])
    .then(([, bytes]) => {
      mark("runtime script and data loaded");
      packed = bytes;
      return createLantrnVo(config);
    })
    .then((m) => (lvPlay.runtime = m));
}
