// The save path a user chooses: the chosen filter's extension for a name typed without one.
#include "gui/savepath.h"

#include <gtest/gtest.h>

TEST(SavePathTest, ANameWithoutExtensionGetsTheChosenFiltersOnly)
{
    const wxString html = "Web page (*.html)|*.html";
    const wxString pictures = "PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|BMP (*.bmp)|*.bmp";
    struct Case
    {
        const char* typed;
        wxString wildcard;
        int index;
        const char* path;
    } cases[] = {
        {"/home/u/report-category", html, 0, "/home/u/report-category.html"},
        {"/home/u/report.", html, 0, "/home/u/report.html"},
        {"/home/u/.report", html, 0, "/home/u/.report.html"},
        {"/home/u/v1.2/report", html, 0, "/home/u/v1.2/report.html"}, // a point in a folder's name
        {"/home/u/report.htm", html, 0, "/home/u/report.htm"},        // an extension of its own stays
        {"/home/u/chart.xyz", pictures, 0, "/home/u/chart.xyz"},
        {"/home/u/chart", pictures, 1, "/home/u/chart.jpg"},
        {"/home/u/chart", pictures, 2, "/home/u/chart.bmp"},
        {"/home/u/chart", pictures, 3, "/home/u/chart"}, // no such filter
        {"/home/u/chart", "All files (*)|*", 0, "/home/u/chart"},
        {"/home/u/chart", "Pictures (*.p?g)|*.p?g", 0, "/home/u/chart"},
        {"/home/u/", html, 0, "/home/u/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(WithFilterExtension(c.typed, c.wildcard, c.index), c.path);
    }
}
