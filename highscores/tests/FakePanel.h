// A panel of plain values standing in for Frame1 and its controls, behaving as the window's
// widgets do where it matters: the name box keeps 20 characters, a disabled box takes no focus,
// typing goes through what the window keeps of an edit.
#pragma once

#include "highscores/HighScores.h"
#include "highscores/NameBox.h"
#include "highscores/NrzFormat.h"

#include <array>
#include <optional>
#include <vector>

namespace highscores::testing {

class FakePanel : public Panel {
  public:
    FakePanel() {
        names.fill(QStringLiteral(" ")); // the designed contents
        scores.fill(QStringLiteral(" 0"));
        enabled.fill(true);
        colors.fill(kNewEntryColor);
    }

    QString name(int k) const override { return names.at(k); }
    void setName(int k, const QString& text) override { names.at(k) = text.left(kNameMaxLength); }
    QString score(int k) const override { return scores.at(k); }
    void setScore(int k, const QString& text) override { scores.at(k) = text; }
    void setNameEnabled(int k, bool on) override { enabled.at(k) = on; }
    void setNameColor(int k, QRgb color) override { colors.at(k) = color; }
    void focusName(int k) override {
        if (acceptsFocus && enabled.at(k))
            focused = k;
    }
    void setPanelVisible(bool on) override { visible = on; }
    void setNewEntry(std::optional<NewEntry> entry) override { newOne = entry; }
    std::optional<NewEntry> newEntry() const override { return newOne; }
    void setUnreadableShown(bool on) override { unreadableShown = on; }
    void tellSaveFailed(const QString& reason) override { failuresTold.push_back(reason); }

    // The player types (or pastes) at the end of the focused box, as the window keeps an edit.
    void type(const QString& text) {
        if (!focused)
            return;
        const QString edited = names.at(*focused) + text;
        setName(*focused, keptEdit(edited, int(edited.size())).text);
    }

    // The ten texts in file order.
    TableLines lines() const {
        TableLines out;
        for (int k = 0; k < kEntries; ++k) {
            out.at(2 * k) = names.at(k);
            out.at(2 * k + 1) = scores.at(k);
        }
        return out;
    }

    std::array<QString, kEntries> names;
    std::array<QString, kEntries> scores;
    std::array<bool, kEntries> enabled{};
    std::array<QRgb, kEntries> colors{};
    std::optional<int> focused;
    bool visible = false;
    std::optional<NewEntry> newOne;
    bool unreadableShown = false;
    std::vector<QString> failuresTold; // what OK told the player, one reason per failed save
    bool acceptsFocus = true;          // false: the main window is not the active window
};

} // namespace highscores::testing
