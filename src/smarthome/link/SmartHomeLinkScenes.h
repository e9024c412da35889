#pragma once

// Registers the smart-home link's pages (the gateway settings pages) with the Storyboard registry
// under "NewSmartHomeStoryboard".
void registerSmartHomeLinkScenes();
