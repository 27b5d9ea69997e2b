// Glim's own catalogues, compiled into the program, and Qt's catalogue of the same language for
// the texts Qt draws itself (a message box's button).
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace texts {

// The languages Glim has a catalogue for, by code ("cs", "de", ...), without English.
std::vector<std::string> gameCatalogues();

// Speaks `language` from here on: the windows made after this read its texts. kEnglish (or a
// language without a catalogue) leaves the game's own texts. Call after the application exists.
void useLanguage(const std::string& language);

// How a translated text is written out for the face that draws it; the texts know no font, so the
// widgets hand it in (widgets::installFontSubstitutes). Without one a text is as its catalogue has it.
using Spelling = QString (*)(const QString& text);
void spellTranslatedTexts(Spelling spelled);

// The same with a catalogue file of Glim's and the name of Qt's catalogue (empty for none).
// Returns false when Glim's catalogue did not load; Qt's texts then stay as they were too.
bool useCatalogues(const QString& gameCatalogue, const QString& qtCatalogue);

} // namespace texts
