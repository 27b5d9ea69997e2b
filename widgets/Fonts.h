// The window's fonts by their designed names, and the free fonts that stand in for them on Linux.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace widgets {

// Maps "Comic Sans MS" to Comic Neue and "MS Sans Serif" to DejaVu Sans (or Liberation Sans), for
// anything that asks for the designed names, and has the translated texts spelled for the captions'
// face (spelledForCaptionFace). Call once after the application exists.
void installFontSubstitutes();

// A font of the designed face (see faceToAskFor) at the pixel size the window was laid out with (the layout
// is in pixels of a 96 dpi screen: 8.25 pt = 11 px, 9.75 pt = 13 px, 11.25 pt = 15 px, 12 pt = 16 px). Pixel
// sizes keep the texts inside their controls whatever dpi the screen reports.
QFont designedFont(const char* family, int pixelSize, bool bold);

// The face a control asks for: the designed one where it is installed, else its first installed
// stand-in, else the designed name again (Qt then finds what it can). Asked for a face that is
// not installed, Qt searches fontconfig's fallback list for every font size and script the window
// uses before it settles on the stand-in (the start's cost is in docs/performance.md).
QString faceToAskFor(const QString& designed, const QStringList& standIns,
                     const std::function<bool(const QString&)>& isInstalled);

// The text as the captions' face draws it: a letter that face lacks but whose parts (letter and
// combining mark) it has is written as those parts, so it is drawn in that face like its neighbours
// and not in a fallback face. Comic Neue, the stand-in on Linux, lacks Turkish ğ Ğ İ and
// Romanian ș Ș but has g, I, s, S and the breve, dot and comma marks. Every other letter stays.
QString spelledForCaptionFace(const QString& text);

inline constexpr const char* kComicSans = "Comic Sans MS";
inline constexpr const char* kSansSerif = "MS Sans Serif";

} // namespace widgets
