#pragma once

// How much the calendar toolbar shows at its width: it measures the natural
// width of each piece and gives pieces up in a fixed order as the row narrows.

namespace toolbar {

// Natural widths of the toolbar's pieces, in points; the values before the
// first measurement are the ones below.
struct Widths {
    double title = 151;      // the full title, year included
    double summary = 168;    // the summary line
    double stepper = 116;    // previous, next and Today
    double options = 28;     // the view options button
    double segmented = 179;  // the Day / Week / Month control
    double menu = 84;        // the compact view menu
    double newFull = 70;     // the New button with its label
    double newIcon = 30;     // the icon-only New button

    bool operator==(const Widths&) const = default;
};

// full: everything; noSummary: without the summary; compact: view menu and icon
// New button; tight: the title without its year as well.
enum class Density { full = 0, noSummary = 1, compact = 2, tight = 3 };

Density density(const Widths& widths, double width, bool summaryEmpty);

}  // namespace toolbar
