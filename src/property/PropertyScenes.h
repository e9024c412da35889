#pragma once

// The property pages' scenes in "MainStoryboard": the repair list ("RepairVC"), the new repair
// request ("PVAddRepairVC") and the repair detail ("AddRepairDetailVC"). Call once at start-up
// (tests call it before using the scenes).
void registerPropertyScenes();
