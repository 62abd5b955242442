// The yes/no question window and the message window through which the whole game talks to the player.
#pragma once

#include "ui/colors.h"
#include "ui/dialog.h"

#include <QList>
#include <QString>

#include <functional>

namespace ui {
class Label;
class Panel;
class PushButton;
} // namespace ui

namespace core {

// The two answers of a question, as its buttons read and as DialogAnswer holds them.
inline const QString kYes = QStringLiteral("Kyllä");
inline const QString kNo = QStringLiteral("Ei");

// A game window's frame: caption, client size, background colour and the game's text font; Escape
// closes it as its close box does (the dialog's own default).
void setUpWindow(ui::Dialog *w, const QString &caption, int clientWidth, int clientHeight, ui::TColor background);

// How a subsystem asks the player and tells him something: the question and message windows, each
// shown modally and returning when it has closed. The answer of a question is left in the
// program-wide DialogAnswer (GameState).
struct Talk {
    std::function<void(const QString &question)> Kysy;
    std::function<void(const QString &message)> Sano;
};

} // namespace core

// The question: its answer is left in the program-wide DialogAnswer, "Kyllä" or "Ei"; a question closed
// without a button (the close box, Escape) has been answered "Ei".
class TKysymysFormi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 321;

    TKysymysFormi(QString &dialogAnswer, QWidget *parent = nullptr);

    // Shows the question modally; returns when the window has closed with the answer set.
    // The button that has the keyboard as the question opens: "Ei" unless the harmless answer is "Kyllä".
    enum class Focus { Ei, Kylla };
    void Kysy(const QString &question, Focus focus = Focus::Ei);

    void Button2Click(); // "Kyllä"
    void Button1Click(); // "Ei"

    ui::Panel *Panel1 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::PushButton *Button2 = nullptr;
    ui::PushButton *Button1 = nullptr;

private:
    Focus m_focus = Focus::Ei;
    QString &m_answer;
};

// The message with its OK button.
class TMessageFormi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 321;

    explicit TMessageFormi(QWidget *parent = nullptr);

    // Shows the message modally; returns when the window has closed. A message asked for while the
    // same text is already open is dropped; another text opens over it in a window of its own, so no
    // message the game waits on is lost (this arises only behind the day clock's music error).
    void Sano(const QString &message);

    void Button1Click();

    ui::Panel *Panel1 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::PushButton *Button1 = nullptr;

private:
    bool isOpenWith(const QString &message) const;

    QList<TMessageFormi *> m_stacked; // extra windows open over this one now
};
