/*
 * Builds the icon from XPM data compiled in, so no image file is needed at run time.
 */
#include "app/appicon.h"

#include "app/appicon.xpm"

wxIcon GetAppIcon()
{
    return wxIcon(appicon_xpm);
}
