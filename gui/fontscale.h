// The sizes kept in pixels as defaults (the main window's, the columns') were made for the toolkit's
// standard font of 10 points; a larger system font needs them larger alike.
#pragma once

class wxWindow;

// How many times larger than 10 points `window`'s font is; 1 for that size or a smaller one.
double FontScale(const wxWindow* window);
