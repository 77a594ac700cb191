#pragma once
// Screen readers are told that the frame and the picture boxes are pictures: widgets of our own
// would otherwise be read as empty panes. Their names and descriptions are the widgets' own
// accessible name and description, which the window sets.

// Installs the interfaces that say so; once per process, before the widgets are shown.
void install_accessible_pictures();
