// Installing and replacing the translators of the running program.
#include "texts/Translations.h"

#include "texts/LanguageChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace texts {
namespace {

// Swaps the program's language while it runs, by installing a game catalogue from the built-in
// resources and, where there is one, Qt's own beside it. useLanguage turns a code into two
// catalogue names and leaves the work to useCatalogues, which loads first and replaces after.
// Function-local statics hold the current spelling and the translators in use, which
// removeInstalled needs to take them out again.
constexpr char kCatalogueFolder[] = ":/i18n";

Spelling& spelling() {
    static Spelling spelled = nullptr;
    return spelled;
}

// Glim's catalogue, its texts spelled so that the captions' face draws every letter itself.
class GameTranslator final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        // A null result tells Qt to ask the next translator. The spelling is handed that null too,
        // so it must give null back.
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        return spelling() ? spelling()(text) : text;
    }
};

// The translators in use, owned by the application.
std::vector<QPointer<QTranslator>>& installed() {
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

void removeInstalled() {
    for (const QPointer<QTranslator>& translator : installed()) {
        // The application, as parent, may have deleted the translator already; the QPointer is
        // null then.
        if (!translator)
            continue;
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    installed().clear();
}

} // namespace

void spellTranslatedTexts(Spelling spelled) {
    spelling() = spelled;
}

std::vector<std::string> gameCatalogues() {
    std::vector<std::string> codes;
    const QStringList files = QDir(QString::fromLatin1(kCatalogueFolder))
                                  .entryList({QStringLiteral("glim_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // "glim_pt_BR.qm" has 13 characters, so 13 - 5 - 3 = 5 are taken from index 5: "pt_BR".
        const QString code = file.mid(5, file.size() - 5 - 3); // between "glim_" and ".qm"
        codes.push_back(code.toStdString());
    }
    return codes;
}

void useLanguage(const std::string& language) {
    if (language == kEnglish) {
        removeInstalled();
        return;
    }
    const QString code = QString::fromStdString(language);
    // A failed load leaves the previous language installed, so it is removed here to fall back to
    // English.
    if (!useCatalogues(QStringLiteral("%1/glim_%2.qm").arg(QString::fromLatin1(kCatalogueFolder), code),
                       QStringLiteral("qtbase_") + code))
        removeInstalled();
}

bool useCatalogues(const QString& gameCatalogue, const QString& qtCatalogue) {
    auto* game = new GameTranslator(QCoreApplication::instance());
    if (!game->load(gameCatalogue)) {
        delete game;
        return false;
    }
    // The old translators go only once the new catalogue has loaded. Qt's goes with them, even
    // when no new one is named.
    removeInstalled();
    QCoreApplication::installTranslator(game);
    installed().emplace_back(game);
    if (qtCatalogue.isEmpty())
        return true;
    // Debian's qt6-translations-l10n has no catalogue for some languages: Qt's texts stay English.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(qtCatalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        installed().emplace_back(qt);
    } else {
        delete qt;
    }
    return true;
}

} // namespace texts
