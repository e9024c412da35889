#pragma once

// Scenes that other pages already open but whose own pages are not built yet: each is a plain
// page with its title, registered under its storyboard identifier. A folder that builds the real
// page registers it afterwards, which replaces the placeholder.
void registerPlaceholderScenes();
