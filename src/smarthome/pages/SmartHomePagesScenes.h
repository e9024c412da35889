#pragma once

// The smart-home pages of "NewSmartHomeStoryboard" (the home page with its title view's nib and
// segues, the house chooser) and the smart-home tab's navigation controller in "Main". Call once
// at start-up, after the stand-ins (tests call it before using the scenes).
void registerSmartHomePagesScenes();
