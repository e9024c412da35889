#pragma once

// Registers the member pages' scenes: "MY_integralMessViewController" and
// "MY_integralRuleViewController" of "MainStoryboard".
void registerMallMemberScenes();
