#pragma once
// The end of the program, with its exit code.
namespace lv::platform {

// Returns the code for main to return. In the browser it ends the program there and then:
// main returns only after the page's event loop has resumed it from its waits, by when the
// return no longer reaches the page, which would not learn that the player left the game.
int end_program(int code);

}  // namespace lv::platform
