#pragma once

// Registers the shared components' nibs ("LoadFailView", "LSSorryView", "LSNoNetWorkView") and
// the font rule for every label and button a storyboard scene or nib makes. The app calls it at
// start-up, before any page is made; tests call it before they use the nibs.
void registerUiNibs();
