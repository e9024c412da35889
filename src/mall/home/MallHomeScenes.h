#pragma once

// The home folder's scenes: the home tab's root page ("LSViewController" of "Main") and the life-services
// tab's root ("LSLivingViewController" of "Main"). Call once at
// start-up, after registerPlaceholderScenes (tests call it before using the scenes).
void registerMallHomeScenes();
