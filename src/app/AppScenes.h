#pragma once

// Registers every scene and nib of the app, in the one order that lets a real page replace its
// placeholder: the shared nibs, the placeholders, the shell's, then each feature folder's. The
// program calls it once at start-up; tests that open scenes by name call it too.
void registerAllScenes();
