/*
 * Builds the dark palette from a table of roles and colours applied to every colour group. It then
 * overrides the disabled group for the three text roles and the highlight. Roles missing from the
 * table keep QPalette's defaults.
 */
#include "ui/AppPalette.h"

#include "ui/ModuleStyle.h"

QPalette AppPalette::dark() {
    const QColor text = ModuleStyle::text();
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, ModuleStyle::background()},
        {QPalette::WindowText, text},
        {QPalette::Base, {39, 43, 56}},
        {QPalette::AlternateBase, {45, 51, 62}},
        {QPalette::Text, text},
        {QPalette::PlaceholderText, ModuleStyle::secondaryText()},
        {QPalette::Button, {64, 72, 86}},
        {QPalette::ButtonText, text},
        {QPalette::BrightText, {255, 128, 118}},
        {QPalette::Highlight, {33, 99, 160}},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::ToolTipBase, {39, 43, 56}},
        {QPalette::ToolTipText, text},
        {QPalette::Link, ModuleStyle::accent()},
        {QPalette::LinkVisited, {176, 160, 255}},
        {QPalette::Light, {90, 99, 115}},
        {QPalette::Midlight, {75, 84, 99}},
        {QPalette::Mid, {45, 51, 60}},
        {QPalette::Dark, {30, 34, 40}},
        {QPalette::Shadow, {15, 17, 20}},
    };
    for (const auto& [role, color] : roles) {
        // QPalette::All sets the Active, Inactive and Disabled groups at once, so the disabled
        // overrides below must come after this loop or they would be overwritten.
        palette.setColor(QPalette::All, role, color);
    }
    // Inactive items may be dim; they are not read as text.
    const QColor disabledText(118, 126, 138);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 78, 92));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}
