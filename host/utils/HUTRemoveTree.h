// Removing a tree of files through open folders, following no link: a link
// anywhere in the tree is removed as the link it is, so nothing outside the
// tree is ever reached. What cannot be removed stays; nothing is reported.
#pragma once

// Removes the entry name of the open folder at: a file or link itself, a
// folder with everything in it.
void HUTRemoveTreeAt(int at, const char *name);

// Removes everything inside the open folder dir; dir itself stays.
void HUTEmptyFolder(int dir);
