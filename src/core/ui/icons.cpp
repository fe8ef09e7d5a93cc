/*
 * Draws the app's line icons from SVG fragments kept in a table by name. A lookup gives the bare
 * outline, svgOf wraps it in a complete document that carries the colour, and paintIcon renders
 * that through a QPainter. The other ways out build on paintIcon: iconPixmap paints into a
 * transparent pixmap, icon packs two such pixmaps into a QIcon, and IconView paints straight onto
 * its own widget. Nothing but the table is kept between calls, so each paint parses its SVG again.
 * An unknown name draws nothing and reports nothing; hasIcon tells beforehand.
 */
#include "core/ui/icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace zamo {

namespace {

// 24 x 24 outlines, stroked in the icon's colour.
const QHash<QString, QByteArray>& outlines() {
    // Built once, on the first call, and const from then on, so iterators into it stay valid and
    // later calls only read. Each value is a fragment, not a document: shapes in a 24 x 24 space,
    // with no svg root and no colour, fill or stroke width of their own, because svgOf sets these
    // for all of them. The entries are raw strings, which end at the first )" they meet; a
    // fragment with an attribute such as rotate(-45 12 12) directly before its closing quote
    // therefore needs a delimiter, as healing has with svg.
    static const QHash<QString, QByteArray>
        icons{
            {"dashboard",
             R"(<rect x="3" y="3" width="7" height="9" rx="1.5"/><rect x="14" y="3" width="7" height="5" rx="1.5"/><rect x="14" y="12" width="7" height="9" rx="1.5"/><rect x="3" y="16" width="7" height="5" rx="1.5"/>)"},
            {"inbox",
             R"(<path d="M22 12h-6l-2 3h-4l-2-3H2"/><path d="M5.45 5.11L2 12v6a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-6l-3.45-6.89A2 2 0 0 0 16.76 4H7.24a2 2 0 0 0-1.79 1.11z"/>)"},
            {"add_circle",
             R"(<circle cx="12" cy="12" r="10"/><line x1="12" y1="8" x2="12" y2="16"/><line x1="8" y1="12" x2="16" y2="12"/>)"},
            {"today",
             R"(<rect x="3" y="4" width="18" height="18" rx="2"/><line x1="16" y1="2" x2="16" y2="6"/><line x1="8" y1="2" x2="8" y2="6"/><line x1="3" y1="10" x2="21" y2="10"/><rect x="7" y="13" width="4" height="4" rx="0.5"/>)"},
            {"calendar_month",
             R"(<rect x="3" y="4" width="18" height="18" rx="2"/><line x1="16" y1="2" x2="16" y2="6"/><line x1="8" y1="2" x2="8" y2="6"/><line x1="3" y1="10" x2="21" y2="10"/><line x1="7.5" y1="14" x2="7.51" y2="14"/><line x1="12" y1="14" x2="12.01" y2="14"/><line x1="16.5" y1="14" x2="16.51" y2="14"/><line x1="7.5" y1="18" x2="7.51" y2="18"/><line x1="12" y1="18" x2="12.01" y2="18"/>)"},
            {"event",
             R"(<rect x="3" y="4" width="18" height="18" rx="2"/><line x1="16" y1="2" x2="16" y2="6"/><line x1="8" y1="2" x2="8" y2="6"/><line x1="3" y1="10" x2="21" y2="10"/><polyline points="9 16 11 18 15 14"/>)"},
            {"storefront",
             R"(<path d="M3 9l1.5-5h15L21 9"/><path d="M3 9a3 3 0 0 0 6 0a3 3 0 0 0 6 0a3 3 0 0 0 6 0"/><path d="M5 11.5V20h14v-8.5"/><path d="M10 20v-5h4v5"/>)"},
            {"apps",
             R"(<circle cx="5" cy="5" r="1.6"/><circle cx="12" cy="5" r="1.6"/><circle cx="19" cy="5" r="1.6"/><circle cx="5" cy="12" r="1.6"/><circle cx="12" cy="12" r="1.6"/><circle cx="19" cy="12" r="1.6"/><circle cx="5" cy="19" r="1.6"/><circle cx="12" cy="19" r="1.6"/><circle cx="19" cy="19" r="1.6"/>)"},
            {"expand_more", R"(<polyline points="6 9 12 15 18 9"/>)"},
            {"bell",
             R"(<path d="M18 8a6 6 0 0 0-12 0c0 7-3 9-3 9h18s-3-2-3-9"/><path d="M13.73 21a2 2 0 0 1-3.46 0"/>)"},
            {"logout",
             R"(<path d="M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4"/><polyline points="16 17 21 12 16 7"/><line x1="21" y1="12" x2="9" y2="12"/>)"},
            {"refresh",
             R"(<polyline points="23 4 23 10 17 10"/><path d="M20.49 15a9 9 0 1 1-2.12-9.36L23 10"/>)"},
            {"close",
             R"(<line x1="18" y1="6" x2="6" y2="18"/><line x1="6" y1="6" x2="18" y2="18"/>)"},
            {"wifi_off",
             R"(<line x1="2" y1="2" x2="22" y2="22"/><path d="M8.5 16.5a5 5 0 0 1 7 0"/><path d="M2 8.82a15 15 0 0 1 4.17-2.65"/><path d="M10.66 5c4.01-.36 8.14.9 11.34 3.76"/><path d="M16.85 11.25a10 10 0 0 1 2.22 1.68"/><path d="M5 13a10 10 0 0 1 5.24-2.76"/><line x1="12" y1="20" x2="12.01" y2="20"/>)"},
            {"download",
             R"(<path d="M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4"/><polyline points="7 10 12 15 17 10"/><line x1="12" y1="15" x2="12" y2="3"/>)"},
            {"outbox",
             R"(<path d="M3 14v5a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2v-5"/><path d="M3 14h5l1.5 2.5h5L16 14h5"/><polyline points="8 7 12 3 16 7"/><line x1="12" y1="3" x2="12" y2="11"/>)"},
            {"people",
             R"(<path d="M17 21v-2a4 4 0 0 0-4-4H5a4 4 0 0 0-4 4v2"/><circle cx="9" cy="7" r="4"/><path d="M23 21v-2a4 4 0 0 0-3-3.87"/><path d="M16 3.13a4 4 0 0 1 0 7.75"/>)"},
            {"groups",
             R"(<circle cx="12" cy="7" r="3"/><circle cx="4.5" cy="9.5" r="2"/><circle cx="19.5" cy="9.5" r="2"/><path d="M7 21v-2a5 5 0 0 1 10 0v2"/><path d="M1 20v-1a3.5 3.5 0 0 1 4-3.5"/><path d="M23 20v-1a3.5 3.5 0 0 0-4-3.5"/>)"},
            {"book",
             R"(<path d="M4 19.5A2.5 2.5 0 0 1 6.5 17H20"/><path d="M6.5 2H20v20H6.5A2.5 2.5 0 0 1 4 19.5v-15A2.5 2.5 0 0 1 6.5 2z"/>)"},
            {"bag",
             R"(<path d="M6 2L3 6v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V6l-3-4z"/><line x1="3" y1="6" x2="21" y2="6"/><path d="M16 10a4 4 0 0 1-8 0"/>)"},
            {"help",
             R"(<circle cx="12" cy="12" r="10"/><path d="M9.09 9a3 3 0 0 1 5.83 1c0 2-3 3-3 3"/><line x1="12" y1="17" x2="12.01" y2="17"/>)"},
            {"support_agent",
             R"(<path d="M3 18v-6a9 9 0 0 1 18 0v6"/><path d="M21 19a2 2 0 0 1-2 2h-1a2 2 0 0 1-2-2v-3a2 2 0 0 1 2-2h3zM3 19a2 2 0 0 0 2 2h1a2 2 0 0 0 2-2v-3a2 2 0 0 0-2-2H3z"/>)"},
            {"palette",
             R"(<path d="M12 2a10 10 0 0 0 0 20c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3 0-1.1.9-2 2-2h2.4A5.6 5.6 0 0 0 22 9.8C22 5.5 17.5 2 12 2z"/><circle cx="7.5" cy="11" r="1"/><circle cx="10" cy="6.5" r="1"/><circle cx="15" cy="6.5" r="1"/>)"},
            {"warning",
             R"(<path d="M10.3 3.9 1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0z"/><line x1="12" y1="9" x2="12" y2="13"/><line x1="12" y1="17" x2="12.01" y2="17"/>)"},
            {"sun",
             R"(<circle cx="12" cy="12" r="4.5"/><line x1="12" y1="1.5" x2="12" y2="3.5"/><line x1="12" y1="20.5" x2="12" y2="22.5"/><line x1="4.6" y1="4.6" x2="6" y2="6"/><line x1="18" y1="18" x2="19.4" y2="19.4"/><line x1="1.5" y1="12" x2="3.5" y2="12"/><line x1="20.5" y1="12" x2="22.5" y2="12"/><line x1="4.6" y1="19.4" x2="6" y2="18"/><line x1="18" y1="6" x2="19.4" y2="4.6"/>)"},
            {"moon", R"(<path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8z"/>)"},
            {"brightness_auto",
             R"(<circle cx="12" cy="12" r="9"/><path d="M12 3a9 9 0 0 1 0 18z"/>)"},
            {"location_on",
             R"(<path d="M20 10c0 6-8 12-8 12s-8-6-8-12a8 8 0 0 1 16 0z"/><polyline points="9 10 11 12 15 8"/>)"},
            {"add_location",
             R"(<path d="M20 10c0 6-8 12-8 12s-8-6-8-12a8 8 0 0 1 16 0z"/><line x1="12" y1="7" x2="12" y2="13"/><line x1="9" y1="10" x2="15" y2="10"/>)"},
            {"hourglass",
             R"(<path d="M6 2h12M6 22h12M7 2v4a5 5 0 0 0 10 0V2M7 22v-4a5 5 0 0 1 10 0v4"/>)"},
            {"megaphone",
             R"(<path d="M3 11v2a1 1 0 0 0 1 1h3l7 5V5L7 10H4a1 1 0 0 0-1 1z"/><path d="M17.5 8.5a5 5 0 0 1 0 7"/><path d="M8 14l1 5h3"/>)"},
            {"tag",
             R"(<path d="M20.6 13.4 13.4 20.6a2 2 0 0 1-2.8 0L2 12V2h10l8.6 8.6a2 2 0 0 1 0 2.8z"/><circle cx="7" cy="7" r="1.5"/>)"},
            {"badge",
             R"(<rect x="3" y="6" width="18" height="14" rx="2"/><path d="M9 6V3h6v3"/><circle cx="9" cy="12" r="2"/><path d="M6.5 17a3 3 0 0 1 5 0"/><line x1="14" y1="11" x2="18" y2="11"/><line x1="14" y1="15" x2="17" y2="15"/>)"},
            {"award",
             R"(<circle cx="12" cy="9" r="6"/><polyline points="8.2 13.7 7 22 12 19 17 22 15.8 13.7"/>)"},
            {"bell_off",
             R"(<path d="M18 8a6 6 0 0 0-9.3-5"/><path d="M6 8v0c0 7-3 9-3 9h14"/><path d="M13.7 21a2 2 0 0 1-3.4 0"/><line x1="1" y1="1" x2="23" y2="23"/>)"},
            {"settings",
             R"(<circle cx="12" cy="12" r="3"/><path d="M19.4 15a1.65 1.65 0 0 0 .33 1.82l.06.06a2 2 0 1 1-2.83 2.83l-.06-.06a1.65 1.65 0 0 0-1.82-.33 1.65 1.65 0 0 0-1 1.51V21a2 2 0 0 1-4 0v-.09A1.65 1.65 0 0 0 9 19.4a1.65 1.65 0 0 0-1.82.33l-.06.06a2 2 0 1 1-2.83-2.83l.06-.06a1.65 1.65 0 0 0 .33-1.82 1.65 1.65 0 0 0-1.51-1H3a2 2 0 0 1 0-4h.09A1.65 1.65 0 0 0 4.6 9a1.65 1.65 0 0 0-.33-1.82l-.06-.06a2 2 0 1 1 2.83-2.83l.06.06a1.65 1.65 0 0 0 1.82.33H9a1.65 1.65 0 0 0 1-1.51V3a2 2 0 0 1 4 0v.09a1.65 1.65 0 0 0 1 1.51 1.65 1.65 0 0 0 1.82-.33l.06-.06a2 2 0 1 1 2.83 2.83l-.06.06a1.65 1.65 0 0 0-.33 1.82V9a1.65 1.65 0 0 0 1.51 1H21a2 2 0 0 1 0 4h-.09a1.65 1.65 0 0 0-1.51 1z"/>)"},
            {"sms",
             R"(<path d="M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2z"/><line x1="8" y1="8.5" x2="16" y2="8.5"/><line x1="8" y1="12.5" x2="13" y2="12.5"/>)"},
            {"send",
             R"(<line x1="22" y1="2" x2="11" y2="13"/><polygon points="22 2 15 22 11 13 2 9 22 2"/>)"},
            {"public",
             R"(<circle cx="12" cy="12" r="10"/><line x1="2" y1="12" x2="22" y2="12"/><path d="M12 2a15.3 15.3 0 0 1 4 10 15.3 15.3 0 0 1-4 10 15.3 15.3 0 0 1-4-10 15.3 15.3 0 0 1 4-10z"/>)"},
            {"insights",
             R"(<line x1="18" y1="20" x2="18" y2="10"/><line x1="12" y1="20" x2="12" y2="4"/><line x1="6" y1="20" x2="6" y2="14"/>)"},
            {"receipt",
             R"(<path d="M5 2h14v20l-3-2-2 2-2-2-2 2-2-2-3 2z"/><line x1="9" y1="8" x2="15" y2="8"/><line x1="9" y1="12" x2="15" y2="12"/><line x1="9" y1="16" x2="12" y2="16"/>)"},
            {"checklist",
             R"(<polyline points="3 6 5 8 8 4"/><line x1="11" y1="6" x2="21" y2="6"/><polyline points="3 13 5 15 8 11"/><line x1="11" y1="13" x2="21" y2="13"/><line x1="4" y1="19" x2="7" y2="19"/><line x1="11" y1="19" x2="21" y2="19"/>)"},
            {"quote",
             R"(<path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z"/><polyline points="14 2 14 8 20 8"/><line x1="8" y1="13" x2="16" y2="13"/><line x1="8" y1="17" x2="13" y2="17"/>)"},
            {"check", R"(<polyline points="20 6 9 17 4 12"/>)"},
            {"verified",
             R"(<path d="M12 2l2.4 1.8 3-.2.9 2.9 2.5 1.7-1 2.8 1 2.8-2.5 1.7-.9 2.9-3-.2L12 22l-2.4-1.8-3 .2-.9-2.9-2.5-1.7 1-2.8-1-2.8 2.5-1.7.9-2.9 3 .2z"/><polyline points="8.5 12 11 14.5 15.5 9.5"/>)"},
            {"trending_up",
             R"(<polyline points="22 7 13.5 15.5 8.5 10.5 2 17"/><polyline points="16 7 22 7 22 13"/>)"},
            {"add",
             R"(<line x1="12" y1="5" x2="12" y2="19"/><line x1="5" y1="12" x2="19" y2="12"/>)"},
            {"remove", R"(<line x1="5" y1="12" x2="19" y2="12"/>)"},
            // The schedule's kinds of time off and its actions.
            {"beach",
             R"(<path d="M3 12a9 9 0 0 1 18 0z"/><path d="M12 3v1"/><path d="M12 12l4 9"/><path d="M8 12c0-4 1.8-7.5 4-9 2.2 1.5 4 5 4 9"/><path d="M3 21h18"/>)"},
            {"healing",
             R"svg(<rect x="2.5" y="8" width="19" height="8" rx="4" transform="rotate(-45 12 12)"/><rect x="9" y="9" width="6" height="6" transform="rotate(-45 12 12)"/><line x1="11.99" y1="11" x2="12" y2="11"/><line x1="11.99" y1="13" x2="12" y2="13"/>)svg"},
            {"flight",
             R"(<path d="M2 20h20"/><path d="M3.5 14.5l3-1 4 1.5 8-5a2 2 0 0 1 2.6 3l-9.6 5.5H6z"/><path d="M9 10.5l-2-4 2-.5 4 3"/>)"},
            {"undo",
             R"(<polyline points="9 14 4 9 9 4"/><path d="M4 9h10.5a5.5 5.5 0 0 1 0 11H11"/>)"},
            {"edit_calendar",
             R"(<path d="M11 22H5a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2v5"/><line x1="16" y1="2" x2="16" y2="6"/><line x1="8" y1="2" x2="8" y2="6"/><line x1="3" y1="10" x2="21" y2="10"/><path d="M18.5 13.5l2 2-5.5 5.5H13v-2z"/>)"},
            {"chevron_left", R"(<polyline points="15 18 9 12 15 6"/>)"},
            {"tune",
             R"(<line x1="4" y1="6" x2="20" y2="6"/><line x1="4" y1="12" x2="20" y2="12"/><line x1="4" y1="18" x2="20" y2="18"/><circle cx="9" cy="6" r="2"/><circle cx="15" cy="12" r="2"/><circle cx="8" cy="18" r="2"/>)"},
            {"check_circle",
             R"(<circle cx="12" cy="12" r="10"/><polyline points="16.5 8.5 10.5 15 7.5 12"/>)"},
            {"delete",
             R"(<polyline points="3 6 5 6 21 6"/><path d="M19 6l-1 14a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2L5 6"/><path d="M10 11v6"/><path d="M14 11v6"/><path d="M9 6V4a1 1 0 0 1 1-1h4a1 1 0 0 1 1 1v2"/>)"},
            {"block",
             R"(<circle cx="12" cy="12" r="9"/><line x1="5.6" y1="5.6" x2="18.4" y2="18.4"/>)"},
            {"crop_square", R"(<rect x="4" y="4" width="16" height="16" rx="2"/>)"},
            {"fit_screen",
             R"(<path d="M3 8V5a2 2 0 0 1 2-2h3"/><path d="M16 3h3a2 2 0 0 1 2 2v3"/><path d="M21 16v3a2 2 0 0 1-2 2h-3"/><path d="M8 21H5a2 2 0 0 1-2-2v-3"/><rect x="7" y="8" width="10" height="8" rx="1"/>)"},
            {"search", R"(<circle cx="11" cy="11" r="7"/><line x1="21" y1="21" x2="16" y2="16"/>)"},
            {"add_shopping_cart",
             R"(<circle cx="9" cy="20" r="1.5"/><circle cx="18" cy="20" r="1.5"/><path d="M2 3h3l2.6 11.4a1.5 1.5 0 0 0 1.5 1.1h8.6a1.5 1.5 0 0 0 1.5-1.1L21 7H6"/><line x1="13.5" y1="8.5" x2="13.5" y2="13"/><line x1="11.25" y1="10.75" x2="15.75" y2="10.75"/>)"},
            {"percent",
             R"(<line x1="19" y1="5" x2="5" y2="19"/><circle cx="6.5" cy="6.5" r="2.5"/><circle cx="17.5" cy="17.5" r="2.5"/>)"},
            {"grid",
             R"(<rect x="3" y="3" width="18" height="18" rx="2"/><line x1="3" y1="9" x2="21" y2="9"/><line x1="3" y1="15" x2="21" y2="15"/><line x1="9" y1="3" x2="9" y2="21"/><line x1="15" y1="3" x2="15" y2="21"/>)"},
            {"rows",
             R"(<line x1="8" y1="6" x2="21" y2="6"/><line x1="8" y1="12" x2="21" y2="12"/><line x1="8" y1="18" x2="21" y2="18"/><line x1="3" y1="6" x2="3.01" y2="6"/><line x1="3" y1="12" x2="3.01" y2="12"/><line x1="3" y1="18" x2="3.01" y2="18"/>)"},
            {"sparkle",
             R"(<path d="M12 3l1.9 5.1L19 10l-5.1 1.9L12 17l-1.9-5.1L5 10l5.1-1.9z"/><path d="M19 15l.8 2.2L22 18l-2.2.8L19 21l-.8-2.2L16 18l2.2-.8z"/>)"},
            {"qr_code",
             R"(<rect x="3" y="3" width="7" height="7" rx="1"/><rect x="14" y="3" width="7" height="7" rx="1"/><rect x="3" y="14" width="7" height="7" rx="1"/><line x1="14" y1="14" x2="14" y2="17"/><line x1="17.5" y1="14" x2="21" y2="14"/><line x1="17.5" y1="17.5" x2="17.5" y2="21"/><line x1="21" y1="17.5" x2="21" y2="21"/><line x1="14" y1="21" x2="14.01" y2="21"/>)"},
            {"info",
             R"(<circle cx="12" cy="12" r="10"/><line x1="12" y1="16" x2="12" y2="12"/><line x1="12" y1="8" x2="12.01" y2="8"/>)"},
            {"edit",
             R"(<path d="M12 20h9"/><path d="M16.5 3.5a2.121 2.121 0 0 1 3 3L7 19l-4 1 1-4L16.5 3.5z"/>)"},
            {"chevron_right", R"(<polyline points="9 18 15 12 9 6"/>)"},
            {"arrow_back",
             R"(<line x1="19" y1="12" x2="5" y2="12"/><polyline points="12 19 5 12 12 5"/>)"},
            {"cloud_off",
             R"(<path d="M22.6 17.4A4.5 4.5 0 0 0 18 10h-1.26A8 8 0 0 0 9.2 4.2"/><path d="M5.3 7.3A8 8 0 0 0 9 20h9c.7 0 1.4-.16 2-.45"/><line x1="2" y1="2" x2="22" y2="22"/>)"},
            {"fingerprint", R"(<path d="M12 11c0 3.5-.8 6.6-2.2 9"/><path d="M8.5 8.8A4 4 0 0 1 16 11c0 1.5-.1 3-.4 4.4"/><path d="M14.6 18.6c-.3 1-.7 1.9-1.1 2.8"/><path d="M4.5 16.5c.5-1.7.5-3.5.5-5.5a7 7 0 0 1 11.4-5.4"/><path d="M19 9.5c.4 1 .6 2.2.5 3.5 0 1.4-.1 2.7-.3 4"/><path d="M6.7 20c.8-1.6 1.3-3.3 1.3-5.2V11"/><path d="M2.5 12.5V11a9.5 9.5 0 0 1 2.3-6.2"/><path d="M7.5 3.2A9.5 9.5 0 0 1 21.2 8"/>)"},
            {"admin",
             R"(<path d="M12 2l8 3v6c0 5-3.4 9.4-8 11-4.6-1.6-8-6-8-11V5z"/><circle cx="12" cy="10" r="2.6"/><path d="M7.8 17a4.6 4.6 0 0 1 8.4 0"/>)"},
            {"history",
             R"(<path d="M3 12a9 9 0 1 0 3-6.7L3 8"/><polyline points="3 3 3 8 8 8"/><polyline points="12 7 12 12 15.5 14"/>)"},
            {"block",
             R"(<circle cx="12" cy="12" r="9.5"/><line x1="5.3" y1="5.3" x2="18.7" y2="18.7"/>)"},
            {"bank",
             R"(<polygon points="12 2.5 21.5 8 2.5 8"/><line x1="5" y1="11" x2="5" y2="18"/><line x1="9.7" y1="11" x2="9.7" y2="18"/><line x1="14.3" y1="11" x2="14.3" y2="18"/><line x1="19" y1="11" x2="19" y2="18"/><line x1="2.5" y1="21" x2="21.5" y2="21"/>)"},
            {"motorbike",
             R"(<circle cx="5.5" cy="17" r="3.5"/><circle cx="18.5" cy="17" r="3.5"/><path d="M5.5 17h5l3-6h3l2 6"/><path d="M13 7h3l0.5 4"/><path d="M8 11h5"/>)"},
            {"person",
             R"(<circle cx="12" cy="8" r="4"/><path d="M4 21v-1a6 6 0 0 1 6-6h4a6 6 0 0 1 6 6v1"/>)"},
            {"person_add",
             R"(<circle cx="9" cy="8" r="4"/><path d="M2 21v-1a6 6 0 0 1 6-6h2a6 6 0 0 1 6 6v1"/><line x1="19" y1="8" x2="19" y2="14"/><line x1="16" y1="11" x2="22" y2="11"/>)"},
            {"hand",
             R"(<path d="M2 14h3l5 2h4a1.5 1.5 0 0 0 0-3h-3"/><path d="M5 20l1.5-1h7l6.5-4.5a1.6 1.6 0 0 0-2-2.5l-4 2.5"/><circle cx="15.5" cy="6" r="3"/>)"},
            {"devices",
             R"(<rect x="2" y="4" width="14" height="11" rx="1.5"/><line x1="5" y1="19" x2="12" y2="19"/><rect x="17" y="8" width="5" height="12" rx="1.2"/>)"},
            {"open_in_new",
             R"(<path d="M18 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h6"/><polyline points="15 3 21 3 21 9"/><line x1="10" y1="14" x2="21" y2="3"/>)"},
            {"phone",
             R"(<rect x="6" y="2" width="12" height="20" rx="2.5"/><line x1="11" y1="18" x2="13" y2="18"/>)"},
            {"lock",
             R"(<rect x="4" y="11" width="16" height="11" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>)"},
            {"key",
             R"(<circle cx="7.5" cy="15.5" r="4.5"/><line x1="10.7" y1="12.3" x2="21" y2="2"/><line x1="16" y1="7" x2="19" y2="10"/><line x1="18.5" y1="4.5" x2="21" y2="7"/>)"},
            {"sell",
             R"(<path d="M20.59 13.41l-7.17 7.17a2 2 0 0 1-2.83 0L2 12V2h10l8.59 8.59a2 2 0 0 1 0 2.82z"/><line x1="7" y1="7" x2="7.01" y2="7"/>)"},
            {"visibility",
             R"(<path d="M1 12s4-8 11-8 11 8 11 8-4 8-11 8-11-8-11-8z"/><circle cx="12" cy="12" r="3"/>)"},
            {"visibility_off",
             R"(<path d="M17.94 17.94A10.07 10.07 0 0 1 12 20c-7 0-11-8-11-8a18.45 18.45 0 0 1 5.06-5.94M9.9 4.24A9.12 9.12 0 0 1 12 4c7 0 11 8 11 8a18.5 18.5 0 0 1-2.16 3.19m-6.72-1.07a3 3 0 1 1-4.24-4.24"/><line x1="1" y1="1" x2="23" y2="23"/>)"},
            {"backspace",
             R"(<path d="M21 4H8l-7 8 7 8h13a2 2 0 0 0 2-2V6a2 2 0 0 0-2-2z"/><line x1="18" y1="9" x2="12" y2="15"/><line x1="12" y1="9" x2="18" y2="15"/>)"},
            {"more_vert",
             R"(<circle cx="12" cy="5" r="1"/><circle cx="12" cy="12" r="1"/><circle cx="12" cy="19" r="1"/>)"},
            {"dns",
             R"(<rect x="3" y="3" width="18" height="7" rx="1.5"/><rect x="3" y="14" width="18" height="7" rx="1.5"/><line x1="7" y1="6.5" x2="7.01" y2="6.5"/><line x1="7" y1="17.5" x2="7.01" y2="17.5"/>)"},
            {"print",
             R"(<polyline points="6 9 6 2 18 2 18 9"/><path d="M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2h-2"/><rect x="6" y="14" width="12" height="8"/>)"},
            {"copy",
             R"(<rect x="9" y="9" width="13" height="13" rx="2"/><path d="M5 15H4a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2h9a2 2 0 0 1 2 2v1"/>)"},
            {"call", R"(<path d="M22 16.9v3a2 2 0 0 1-2.2 2 19.8 19.8 0 0 1-8.6-3.1 19.5 19.5 0 0 1-6-6A19.8 19.8 0 0 1 2.1 4.2 2 2 0 0 1 4.1 2h3a2 2 0 0 1 2 1.7c.1.9.4 1.8.7 2.7a2 2 0 0 1-.5 2.1L8 9.8a16 16 0 0 0 6 6l1.3-1.3a2 2 0 0 1 2.1-.4c.9.3 1.8.6 2.7.7a2 2 0 0 1 1.7 2z"/>)"},
            {"my_location",
             R"(<circle cx="12" cy="12" r="7"/><circle cx="12" cy="12" r="2.5"/><line x1="12" y1="1" x2="12" y2="5"/><line x1="12" y1="19" x2="12" y2="23"/><line x1="1" y1="12" x2="5" y2="12"/><line x1="19" y1="12" x2="23" y2="12"/>)"},
            {"place_checked",
             R"(<path d="M12 22s-7-6.2-7-12a7 7 0 0 1 14 0c0 5.8-7 12-7 12z"/><polyline points="9 10 11.2 12.2 15.2 8.2"/>)"},
            {"map",
             R"(<polygon points="1 6 1 22 8 18 16 22 23 18 23 2 16 6 8 2 1 6"/><line x1="8" y1="2" x2="8" y2="18"/><line x1="16" y1="6" x2="16" y2="22"/>)"},
            {"image",
             R"(<rect x="3" y="3" width="18" height="18" rx="2"/><circle cx="8.5" cy="8.5" r="1.5"/><polyline points="21 15 16 10 5 21"/>)"},
            {"add_a_photo",
             R"(<path d="M15 20H4a2 2 0 0 1-2-2V9a2 2 0 0 1 2-2h3l2-3h6l2 3h1"/><circle cx="11" cy="13" r="4"/><line x1="20" y1="10" x2="20" y2="18"/><line x1="16" y1="14" x2="24" y2="14"/>)"},
            {"image_search",
             R"(<path d="M11 20H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h13a2 2 0 0 1 2 2v6"/><polyline points="3 16 8 11 11 14"/><circle cx="17" cy="17" r="3"/><line x1="22" y1="22" x2="19.2" y2="19.2"/>)"},
            {"inventory",
             R"(<rect x="3" y="11" width="8" height="8"/><rect x="13" y="11" width="8" height="8"/><rect x="8" y="3" width="8" height="8"/>)"},
            {"house",
             R"(<path d="M3 11l9-7 9 7"/><path d="M5 10v10h14V10"/><rect x="10" y="14" width="4" height="6"/>)"},
            {"banknotes",
             R"(<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="3"/><line x1="6" y1="9" x2="6" y2="9.5"/><line x1="18" y1="14.5" x2="18" y2="15"/>)"},
            {"bolt", R"(<polygon points="13 2 4 14 11 14 10 22 20 9 13 9 13 2"/>)"},
            {"taxi",
             R"(<path d="M5 16V11l2-5h10l2 5v5"/><line x1="3" y1="16" x2="21" y2="16"/><line x1="5" y1="11" x2="19" y2="11"/><circle cx="8" cy="18" r="1.5"/><circle cx="16" cy="18" r="1.5"/><line x1="10" y1="3" x2="14" y2="3"/>)"},
            {"wrench",
             R"(<path d="M14.7 6.3a4 4 0 0 0 5 5L21 13l-8 8-2-2 8-8"/><path d="M14.7 6.3L3 18l3 3 11.7-11.7"/>)"},
            {"more_horiz",
             R"(<circle cx="5" cy="12" r="1.5"/><circle cx="12" cy="12" r="1.5"/><circle cx="19" cy="12" r="1.5"/>)"},
            {"point_of_sale",
             R"(<rect x="4" y="12" width="16" height="9" rx="1"/><rect x="7" y="3" width="10" height="6"/><line x1="12" y1="9" x2="12" y2="12"/><line x1="8" y1="16" x2="16" y2="16"/>)"},
            {"wallet",
             R"(<path d="M20 7H5a2 2 0 0 1 0-4h13v4"/><path d="M3 5v14a2 2 0 0 0 2 2h15V7"/><circle cx="16" cy="14" r="1"/>)"},
            {"smartphone",
             R"(<rect x="7" y="2" width="10" height="20" rx="2"/><line x1="11" y1="18" x2="13" y2="18"/>)"},
            {"credit_card",
             R"(<rect x="2" y="5" width="20" height="14" rx="2"/><line x1="2" y1="10" x2="22" y2="10"/><line x1="6" y1="15" x2="10" y2="15"/>)"},
            {"calculator",
             R"(<rect x="5" y="2" width="14" height="20" rx="2"/><rect x="8" y="5" width="8" height="4"/><line x1="8" y1="13" x2="8" y2="13.5"/><line x1="12" y1="13" x2="12" y2="13.5"/><line x1="16" y1="13" x2="16" y2="13.5"/><line x1="8" y1="17" x2="8" y2="17.5"/><line x1="12" y1="17" x2="12" y2="17.5"/><line x1="16" y1="17" x2="16" y2="17.5"/>)"},
            {"repeat",
             R"(<polyline points="17 1 21 5 17 9"/><path d="M3 11V9a4 4 0 0 1 4-4h14"/><polyline points="7 23 3 19 7 15"/><path d="M21 13v2a4 4 0 0 1-4 4H3"/>)"},
            {"list",
             R"(<line x1="8" y1="6" x2="21" y2="6"/><line x1="8" y1="12" x2="21" y2="12"/><line x1="8" y1="18" x2="21" y2="18"/><line x1="3" y1="6" x2="3.5" y2="6"/><line x1="3" y1="12" x2="3.5" y2="12"/><line x1="3" y1="18" x2="3.5" y2="18"/>)"},
            {"sum", R"(<polyline points="18 5 6 5 12 12 6 19 18 19"/>)"},
            {"stop", R"(<circle cx="12" cy="12" r="9"/><rect x="9" y="9" width="6" height="6"/>)"},
            {"notes",
             R"(<rect x="4" y="3" width="16" height="18" rx="2"/><line x1="8" y1="8" x2="16" y2="8"/><line x1="8" y1="12" x2="16" y2="12"/><line x1="8" y1="16" x2="12" y2="16"/>)"},
            {"star",
             R"(<polygon points="12 2 15.1 8.3 22 9.3 17 14.1 18.2 21 12 17.8 5.8 21 7 14.1 2 9.3 8.9 8.3 12 2"/>)"},
        };
    // The shapes rely on the round caps and joins set in svgOf. A line of almost no length, such
    // as x1=7.5 to x2=7.51 in calendar_month, shows as a round dot about 2 units across, since a
    // cap adds half the stroke width at either end; with flat caps those dots would all but
    // vanish. The entries go into the hash in the order written, so a name that is listed twice
    // keeps its later outline.
    return icons;
}

// Wraps a fragment in a complete SVG document that draws it as coloured lines. The outline goes in
// unescaped between the root's tags, so it has to be well-formed markup by itself. The colour is
// written once on the root and inherited by the shapes, which is what lets one table entry serve
// any colour.
QByteArray svgOf(const QByteArray& outline, const QColor& color) {
    // The view box fixes the 24 x 24 space of the outlines, and the stroke scales with it: painted
    // 24 px wide a line is 2 px thick, at 48 px it is 4 and at 12 px it is 1. fill is none so that
    // closed shapes such as circles and rectangles stay hollow; SVG would otherwise fill them
    // black. HexRgb gives #rrggbb without alpha, so the alpha travels separately as
    // stroke-opacity: an alpha of 128 out of 255 is written as 0.502. QByteArray::number ignores
    // the locale, so the decimal sign is a point as SVG requires.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
           "stroke=\"" +
           color.name(QColor::HexRgb).toLatin1() + "\" stroke-opacity=\"" +
           QByteArray::number(color.alphaF(), 'f', 3) +
           "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + outline +
           "</svg>";
}

}  // namespace

// Tells whether a name can be drawn, by an exact, case-sensitive match in the table. The painting
// functions below don't report an unknown name: they leave the area blank, and icon() still
// returns a QIcon that is not null. A caller that gets a name from data and wants a fallback has
// to ask here first.
bool hasIcon(const QString& name) {
    return outlines().contains(name);
}

// Paints one icon into rect, in the painter's own coordinates, on top of what is already there.
// The other drawing paths end here, so the treatment of unknown names lives in one place. The cost
// is one SVG parse per call; code that draws the same icon many times can paint it once with
// iconPixmap and reuse the pixmap.
void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    // constFind does the lookup and the check in one step, and unlike operator[] it has no default
    // value to hide a missing name. The iterator stays good because the hash is never changed
    // after it is built.
    const auto it = outlines().constFind(name);
    // A missing icon is not an error: the painter is left untouched, so a button still shows its
    // hover circle and badge, and a view its background.
    if (it == outlines().constEnd()) return;
    // The QByteArray constructor takes the SVG text itself, while the QString one would take it
    // for a file name. The renderer lives only for this call, since the colour is part of the
    // document it parsed.
    QSvgRenderer renderer(svgOf(*it, color));
    // The view box is stretched to fill rect, so rect should be square to keep the outline's
    // proportions, as iconPixmap, IconView and IconButton pass it. With a 22 px square every unit
    // becomes 22 / 24, about 0.92 px, and the stroke about 1.8 px.
    renderer.render(&painter, rect);
}

// Paints an icon into a new pixmap that measures size by size in logical pixels, whatever the
// device ratio. The colour is baked in, so a change of theme needs a new pixmap. An unknown name
// gives a pixmap of the right size that is fully transparent, which keeps a layout steady. size
// has to be positive: zero makes a null pixmap, on which a QPainter can't start.
QPixmap iconPixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    // The buffer is allocated in device pixels: size 20 takes 20 x 20 at ratio 1.0 and 40 x 40 at
    // 2.0. QSize rounds the product to whole pixels, so 13 at 1.5 gives 20 rather than 19.5.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    // This comes before the painter is created, because the painter takes its scale from the
    // pixmap at that moment. With the ratio set, the code below can draw in logical units: the box
    // from 0 to size covers the whole buffer at any ratio, where otherwise it would fill only a
    // quarter of one at 2.0.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap holds undefined pixels, and the icon covers only its lines, so the rest has to
    // be cleared. Transparent also lets the surface behind the icon show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

// Packs the icon as a QIcon for widgets and actions that take one, such as the leading action in
// formField. size is in logical pixels. The colour is fixed here, so the icon has to be made again
// when the theme's colour changes. Only the normal state gets pixmaps; Qt derives the look of a
// disabled one from them. An unknown name gives blank pixmaps, not a null QIcon, so isNull()
// doesn't reveal it.
QIcon icon(const QString& name, const QColor& color, int size) {
    QIcon result;
    // Two versions of the same drawing, so that QIcon can pick by the screen's ratio: for size 20,
    // a 20 x 20 pixmap for ordinary screens and a 40 x 40 one for high-density screens. With only
    // the first, the lines would look soft on the latter.
    result.addPixmap(iconPixmap(name, color, size, 1.0));
    // Tagged with ratio 2.0, this pixmap still counts as size logical pixels wide, so it adds
    // sharpness and not size.
    result.addPixmap(iconPixmap(name, color, size, 2.0));
    return result;
}

// A widget that shows one icon, centred in a square with an optional rounded background. Name,
// colours and icon size are copied in here. Unlike IconButton, it holds a colour and not a
// function that looks one up, so a change of theme doesn't reach it by itself. The box size isn't
// stored; it lives on as the widget's fixed size.
IconView::IconView(const QString& name, const QColor& color, int iconSize, int boxSize,
                   QColor background, QWidget* parent)
    : QWidget(parent), name_(name), color_(color), iconSize_(iconSize), background_(background) {
    // The box is never smaller than the icon, so the drawing can't be cut off: icon 20 in box 36
    // gives a side of 36, and a box of 0 gives a tight 20 x 20 widget.
    const int side = std::max(iconSize, boxSize);
    // Fixed on both axes, so a layout can't stretch the widget and turn the background into an
    // oblong.
    setFixedSize(side, side);
    // Mouse events go to the widget underneath, so an icon placed on a clickable row or button
    // doesn't swallow the press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws the background first and the icon over it; the other order would hide the icon under an
// opaque fill. The SVG is parsed on each repaint through paintIcon.
void IconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A fully transparent background means none. It has to be given as a colour with alpha 0, such
    // as Qt::transparent: a default QColor is invalid but reports an alpha of 255, so it would be
    // painted.
    if (background_.alpha() > 0) {
        // Without this the painter's default pen would draw a thin outline around the fill.
        p.setPen(Qt::NoPen);
        p.setBrush(background_);
        p.drawRoundedRect(rect(), cornerRadius_, cornerRadius_);
    }
    // Centres the icon from the widget's current size: side 36 and icon 20 put it at (8, 8).
    // Dividing by 2.0 keeps the half pixel when the difference is odd, so 35 and 20 give 7.5,
    // where whole-number division would shift the icon by half a pixel.
    const QRectF box((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_,
                     iconSize_);
    paintIcon(p, box, name_, color_);
}

}  // namespace zamo
