// The width a notebook's tab strip needs to show every tab at once, in the font the tabs have now.
#pragma once

class wxNotebook;

// The notebook's minimum width with its tabs unscrolled: every tab's label and image and the theme's
// padding around them, as the toolkit measures them. 0 where the toolkit cannot tell.
int TabStripWidth(wxNotebook* notebook);
