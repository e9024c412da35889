#pragma once

// Registers every scene and nib of the app: the shared nibs, the shell's, then each feature
// folder's. The program calls it once at start-up; tests that open scenes by name call it too.
void registerAllScenes();
