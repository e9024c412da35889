#pragma once

// Registers the member pages' scenes of "MainStoryboard": "MY_integralMessViewController",
// "MY_integralRuleViewController" and "PVKatableViewController".
void registerMallMemberScenes();
