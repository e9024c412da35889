#pragma once

// The pages of the account, village and binding folder, registered under their identifiers in
// "MainStoryboard" (replacing any placeholder). Call once at start-up, after registerShellScenes
// (tests call it before using the scenes).
void registerAccountScenes();
