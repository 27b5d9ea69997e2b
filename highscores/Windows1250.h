// Conversion between QString and the single-byte text of the high-score file, the Central European
// code page Windows-1250 that the window's font names.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace highscores {

// Every byte gives one character. The five bytes the code page leaves undefined come back as the
// control characters of the same number, so such a name survives being read and written again.
QString fromWindows1250(QByteArrayView bytes);

// One byte per character. A character the code page lacks (one code point, a surrogate pair
// included) is written as "?"; a name box never holds one (see nearestInWindows1250).
QByteArray toWindows1250(QStringView text);

// Whether the code page holds the character.
bool inWindows1250(char32_t c);

// `text` with every character the code page lacks turned into the nearest it holds, and left out
// where it holds nothing near (a letter of another script, an emoji); what it holds stays as it
// is. Nearest is the letter without the marks the code page lacks, keeping those it has (ǚ is ü,
// ế is é, å and ø are a and o, ñ is n, ğ is g); a ligature is its letters (ĳ is ij, œ is oe, æ is
// ae, a capital Æ or Œ Ae or Oe before a small letter or at the end, AE or OE before a capital);
// Romanian's ș and ț are the cedilla forms ş and ţ it has long been written with; Turkish dotless ı
// is i; the capital sharp s ẞ is ß. The text is expected composed (NFC).
QString nearestInWindows1250(QStringView text);

} // namespace highscores
