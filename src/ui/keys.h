#pragma once
// The main loop's key table: a key becomes a command for the engine or a modal screen.

// What a pass of the UI loop leads to.
enum UI_RESULT
{
    UI_CONTINUE,
    UI_QUIT_SAVE,  // end the program, saving the game when the avatar lives
    UI_QUIT_NOSAVE // end the program without saving the game (after an ending)
};

// Posts a command to glbEngine; the unused arguments are 0.
void ui_post(int action, int dx = 0, int dy = 0, int dz = 0);

// Acts on one key read by the loop: a direction key walks (the step (0, 0) waits), the rest
// go by the key table. Unknown keys and 0 do nothing.
UI_RESULT keys_handle(int key);
