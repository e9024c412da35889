#pragma once

// Registers the catalogue's scenes: "Second" of "Main" and "CS_containerViewController" of
// "CommunityService".
void registerMallCatalogScenes();
