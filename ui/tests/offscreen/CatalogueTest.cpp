// The gate on the catalogues: each one translates every text of the game's windows and nothing
// else, and no text on screen bypasses translation (in the pseudo-language every one is marked).
#include "tests/support/windows/WindowInput.h"
#include "texts/LanguageChoice.h"
#include "texts/Translations.h"
#include "ui/Form2.h"
#include "widgets/HighScorePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace ui::test {
namespace {

using namespace ::test_support;

// Three checks on translation: that the catalogue files on disk match the codes the game reports,
// that each catalogue agrees with the template message by message, and that live widgets show only
// marked text. The first two work on files alone: the template and a catalogue are both parsed
// into the same map, so they can be compared key by key in both directions. The last loads the
// pseudo-language first, builds the windows, then walks their widgets, and English is restored
// after each such test.
struct Message {
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// (context, source) -> message, as a catalogue file holds them.
using Catalogue = std::map<std::pair<QString, QString>, Message>;

// Streams through the XML, remembering the latest context name and source, and stores an entry
// when a translation element arrives. This relies on both standing before the translation in the
// file. A repeated key keeps its last entry. A file that cannot be opened records a failure and
// gives an empty map, so the caller carries on.
Catalogue readCatalogue(const QString& path) {
    Catalogue messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // The attribute has to be read first, because readElementText moves the reader past
            // the start element that holds it.
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            messages[{context, source}] = {xml.readElementText(), type};
        }
    }
    // A parse error also ends the loop, leaving only the messages read so far; this check keeps a
    // truncated map from passing unnoticed.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

std::vector<std::string> catalogueFiles() {
    std::vector<std::string> codes;
    // Cuts the five characters of "glim_" and the three of ".ts": "glim_de.ts" has 10, so mid(5,
    // 2) gives "de". Sorting by name gives a fixed order, which the vector comparison below
    // depends on.
    for (const QString& file : QDir(QStringLiteral(GLIM_CATALOGUE_DIR))
                                   .entryList({QStringLiteral("glim_*.ts")}, QDir::Files, QDir::Name))
        codes.push_back(file.mid(5, file.size() - 8).toStdString());
    return codes;
}

// Sorted, so a translation may reorder its placeholders: "%2 (%1)" matches "%1: %2". Repeats are
// kept, so using one twice instead of once counts as a difference.
QStringList placeholders(const QString& text) {
    QStringList found;
    for (const auto& match : QRegularExpression(QStringLiteral("%[0-9n]")).globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

TEST(Catalogues, EveryCatalogueOfTheSourcesIsCompiledIntoTheGame) {
    EXPECT_EQ(catalogueFiles(), texts::gameCatalogues());
}

class CatalogueCompleteness : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogueCompleteness, TranslatesEveryTextOfTheWindowsAndNoOther) {
    const Catalogue expected = readCatalogue(QStringLiteral(GLIM_TEMPLATE_TS));
    // With an empty template the first loop below would have nothing to check.
    ASSERT_FALSE(expected.empty()) << "the template holds no texts";
    const QString path =
        QStringLiteral(GLIM_CATALOGUE_DIR "/glim_%1.ts").arg(QString::fromStdString(GetParam()));
    const Catalogue catalogue = readCatalogue(path);
    for (const auto& [key, message] : expected) {
        const std::string where = key.first.toStdString() + " \"" + key.second.toStdString() + "\"";
        const auto found = catalogue.find(key);
        if (found == catalogue.end()) {
            ADD_FAILURE() << where << " is missing";
            continue;
        }
        // An empty type is what marks a finished message here; any other value fails, even when a
        // translation is present.
        EXPECT_TRUE(found->second.type.isEmpty()) << where << " is " << found->second.type.toStdString();
        EXPECT_FALSE(found->second.translation.trimmed().isEmpty()) << where << " is not translated";
        EXPECT_EQ(placeholders(found->second.translation), placeholders(key.second))
            << where << " lost or gained a placeholder";
    }
    // The opposite direction: an entry left in the catalogue after its key has gone from the
    // template fails here, whatever its type.
    for (const auto& [key, message] : catalogue)
        EXPECT_TRUE(expected.contains(key)) << key.first.toStdString() << " \"" << key.second.toStdString()
                                            << "\" is no longer in the sources";
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogueCompleteness, ::testing::ValuesIn(catalogueFiles()));

// The pseudo-language puts every translated text between these marks.
bool marked(const QString& text) {
    return text.startsWith(u'⟦') && text.endsWith(u'⟧');
}

// Controls that show the game's data (the goal, the score, the table's names and scores), not texts.
bool showsData(const QWidget* widget) {
    static const QRegularExpression data(QStringLiteral("^(Label5|Cash2|Label3\\(\\d\\)|Text1\\(\\d\\))$"));
    return data.match(widget->objectName()).hasMatch();
}

// Every text the widget and its children show, with where it stands.
void collectTexts(QWidget* top, std::vector<std::pair<std::string, QString>>& texts) {
    // findChildren leaves out the widget it is called on, so the window's own title is added
    // separately.
    texts.emplace_back(top->objectName().toStdString() + " title", top->windowTitle());
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (showsData(widget))
            continue;
        const std::string name = widget->objectName().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.emplace_back(name, button->text());
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
            texts.emplace_back(name, label->text());
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            texts.emplace_back(name, frame->title());
        else if (auto* list = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts.emplace_back(name + " entry", list->itemText(i));
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            texts.emplace_back(name, box->text());
    }
}

class PseudoLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before the test body builds any window, so texts are created with the
        // pseudo-language already in place. A failure here skips the body, but TearDown still
        // runs.
        ASSERT_TRUE(texts::useCatalogues(QStringLiteral(GLIM_PSEUDO_QM), {}))
            << "no pseudo-language at " GLIM_PSEUDO_QM;
    }
    void TearDown() override { texts::useLanguage(texts::kEnglish); }
};

TEST_F(PseudoLanguage, EveryTextOfBothWindowsAndThePanelComesThroughTranslation) {
    ShownForm1 shown;
    // The walk sees only widgets that already exist, so the panel's controls and the help must be
    // made before collecting.
    shown.form->controls().Frame1->buildControls();
    pressKey(*shown.form, Qt::Key_F1); // the help is made when it first shows
    Form2 launcher;
    std::vector<std::pair<std::string, QString>> texts;
    collectTexts(shown.form.get(), texts);
    collectTexts(&launcher, texts);
    bool continueSeen = false;
    for (const auto& [where, text] : texts) {
        if (text.isEmpty())
            continue; // an empty label shows nothing
        EXPECT_TRUE(marked(text)) << where << " shows \"" << text.toStdString() << "\" untranslated";
        // Guards against a walk that finds little and passes for that reason. It uses contains
        // because the shown text carries the marks around the word.
        continueSeen = continueSeen || (where == "Command2" && text.contains(QStringLiteral("Continue")));
    }
    EXPECT_TRUE(continueSeen) << "the walk did not reach Continue";
}

TEST_F(PseudoLanguage, TheSaveFailedMessageComesThroughTranslation) {
    ShownForm1 shown;
    widgets::HighScorePanel* panel = shown.form->controls().Frame1;
    QString title;
    QString text;
    // Queued before the call, since a modal box holds the caller in its own event loop; the timer
    // fires there, copies the texts and accepts the box so the call can return. If no message box
    // is active, both strings stay empty, and an empty string does not count as marked, so the
    // test fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    panel->tellSaveFailed(QStringLiteral("/nowhere/Glim.nrz: Permission denied"));
    EXPECT_TRUE(marked(title)) << title.toStdString();
    EXPECT_TRUE(marked(text)) << text.toStdString();
}

} // namespace
} // namespace ui::test
