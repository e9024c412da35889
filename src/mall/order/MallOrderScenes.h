#pragma once

// Registers the order pages' scenes: "Mall_orderListViewController" of "MainStoryboard".
void registerMallOrderScenes();
