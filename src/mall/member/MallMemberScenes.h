#pragma once

// Registers the scenes of the reviews, cards, wallet and addresses pages; called by the app's
// registerAllScenes().
void registerMallMemberScenes();
