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

// Shows the program in full screen (from a click or key of the player's).
function lvFullscreen(canvas) {
  const stage = canvas.parentElement || canvas;
  if (stage.requestFullscreen) return stage.requestFullscreen();
  return Promise.reject(new Error("no full screen"));
}

function lvPlay({ canvas, gameDir = "/game", args = [], preRun = [], onExit, onStatus }) {
  const status = onStatus || (() => {});
  status("読み込み中…");
  const music = lvMakeMusic();

  // The browser holds the page's sound until the player's first click or key (SDL's
  // audio resumes itself then).
  const held = !(navigator.userActivation && navigator.userActivation.hasBeenActive);
  if (held) {
    const release = () => {
      status("");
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

  const config = {
    canvas,
    arguments: [...args, gameDir],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => status(text),
    preRun: [
      (m) => {
        // The program starts once the synthesizer is there (or known to be missing).
        m.addRunDependency("music");
        music.catch((e) => {
          console.error("music: " + e.message);
          return null;
        }).then((bridge) => {
          if (bridge) m.lvMusic = bridge;
          m.removeRunDependency("music");
        });
      },
      ...preRun,
    ],
    onRuntimeInitialized: () => {
      status(held && !navigator.userActivation?.hasBeenActive ? lvAudioNotice : "");
      canvas.focus();
    },
    onExit: (code) => { if (onExit) onExit(code); },
  };
  // The running program is kept at lvPlay.runtime for the page's tests.
  return lvLoadScript("LantrnVo.js")
    .then(() => createLantrnVo(config))
    .then((m) => (lvPlay.runtime = m));
}
