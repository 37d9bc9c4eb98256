// Runs the program in the page: lvPlay({canvas, gameDir, args, preRun, onExit, onStatus}).
// The page's own runner, used only while the full player (player.js) is not in the tree:
// it starts the program with its options and the game folder, hands the file system to
// preRun before the program starts, and tells onExit when the program ends.
function lvPlay({ canvas, gameDir, args, preRun = [], onExit, onStatus }) {
  const measured = args.includes("--measure-ticks");
  window.Module = {
    canvas,
    arguments: [...args, gameDir],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => onStatus(text),
    preRun: [
      () => {
        // A measured run also says when the program starts, from the page's navigation on.
        if (measured) console.log("page: program starts at " + performance.now().toFixed(1) + " ms");
        for (const f of preRun) f(window.Module);
      },
    ],
    onRuntimeInitialized: () => {
      onStatus("");
      canvas.focus();
    },
    onExit: (code) => onExit(code),
  };
  const script = document.createElement("script");
  script.src = "LantrnVo.js";
  script.async = true;
  document.body.appendChild(script);
}
