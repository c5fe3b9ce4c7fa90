#include "platform/ui/WindowMnemonics.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace WindowMnemonics {

namespace {

bool isField(const Control &c)
{
    return dynamic_cast<const EditField *>(&c) || dynamic_cast<const PopupMenu *>(&c)
        || dynamic_cast<const ComboBox *>(&c) || dynamic_cast<const ListBox *>(&c);
}

// The tab pages a control lies on, innermost first: each tab panel among its containers with
// the page it is on.
std::vector<std::pair<const Control *, int>> pagesOf(const Control &c)
{
    std::vector<std::pair<const Control *, int>> pages;
    for (const Control *x = &c; x->Parent(); x = x->Parent())
        if (x->PanelIndex() >= 0 && dynamic_cast<const TabPanel *>(x->Parent()))
            pages.emplace_back(x->Parent(), x->PanelIndex());
    return pages;
}

// The usual letter of a standard button's caption.
QChar standardLetter(const TextControl &c)
{
    return dynamic_cast<const PushButton *>(&c) ? Mnemonics::standardLetter(c.MnemonicCaption()) : QChar();
}

// The letters Alt gives the window's menu bar: a document window shows the bar, as does a window
// with a bar of its own.
QSet<QChar> menuBarLetters(const Window &window)
{
    QSet<QChar> letters;
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&window);
    if (!bar || (window.Kind() != WindowKind::Document && bar == Menus::applicationMenuBar()))
        return letters;
    for (const auto &title : bar->children())
        if (title->Visible() && !title->Mnemonic().isNull())
            letters.insert(Mnemonics::key(title->Mnemonic()));
    return letters;
}

} // namespace

bool showTogether(const Control &a, const Control &b)
{
    const auto pagesA = pagesOf(a);
    for (const auto &[panel, page] : pagesOf(b))
        for (const auto &[otherPanel, otherPage] : pagesA)
            if (panel == otherPanel && page != otherPage)
                return false;
    return true;
}

Control *fieldNamedBy(const Window &window, const StaticText &label)
{
    // Beside: a field whose rectangle shares rows with the label's and that starts at most a
    // little way past its right edge (a label's box is often wider than its text). Below: a field
    // whose top lies just under the label and whose left edge lies within its width.
    constexpr int kBesideGap = 48;
    constexpr int kBelowGap = 24;
    Control *beside = nullptr;
    Control *below = nullptr;
    int besideDistance = INT_MAX;
    int belowDistance = INT_MAX;
    const int labelRight = label.Left() + label.Width();
    const int labelBottom = label.Top() + label.Height();
    for (int i = 0; i < window.ControlCount(); ++i) {
        Control *c = window.ControlAt(i);
        if (!c || c == &label || !isField(*c) || !showTogether(*c, label))
            continue;
        const bool sharesRows = c->Top() < labelBottom && label.Top() < c->Top() + c->Height();
        if (sharesRows && c->Left() > label.Left() && c->Left() <= labelRight + kBesideGap) {
            const int distance = qAbs(c->Left() - labelRight);
            if (distance < besideDistance) {
                besideDistance = distance;
                beside = c;
            }
        }
        const int drop = c->Top() - labelBottom;
        if (drop >= -4 && drop <= kBelowGap && c->Left() >= label.Left() - 12 && c->Left() < labelRight) {
            const int distance = drop + qAbs(c->Left() - label.Left());
            if (distance < belowDistance) {
                belowDistance = distance;
                below = c;
            }
        }
    }
    return beside ? beside : below;
}

void assign(Window &window)
{
    // Binding a label asks for the letters again; this pass gives them.
    static QSet<const Window *> busy;
    if (busy.contains(&window))
        return;
    busy.insert(&window);
    struct Done {
        const Window *w;
        ~Done() { busy.remove(w); }
    } done{&window};

    // What takes a letter: each captioned control, and each tab of a tab panel.
    struct Holder {
        TextControl *control;
        QString caption;
        QChar given;    // set by the window's maker
        QChar standard; // a standard button's
        QChar shown;    // shown until now
        std::function<void(QChar)> show;
        QChar letter = QChar();
    };
    std::vector<TextControl *> controls;
    for (int i = 0; i < window.ControlCount(); ++i) {
        auto *c = dynamic_cast<TextControl *>(window.ControlAt(i));
        if (!c)
            continue;
        if (auto *label = dynamic_cast<StaticText *>(c); label && !label->Buddy()
            && label->Text().trimmed().endsWith(QLatin1Char(':'))) {
            if (Control *field = fieldNamedBy(window, *label))
                label->setBuddy(field);
        }
        controls.push_back(c);
    }
    sortInReadingOrder(controls, [](const TextControl *c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); });
    std::vector<Holder> holders;
    for (TextControl *c : controls) {
        if (auto *tabs = dynamic_cast<TabPanel *>(c)) {
            for (int t = 0; t < tabs->PanelCount(); ++t)
                holders.push_back({c, tabs->Caption(t), QChar(), QChar(), tabs->TabMnemonic(t),
                                   [tabs, t](QChar letter) { tabs->showTabMnemonic(t, letter); }});
            continue;
        }
        holders.push_back({c, c->MnemonicCaption(), c->GivenMnemonic(), standardLetter(*c), c->Mnemonic(),
                           [c](QChar letter) { c->showMnemonic(letter); }});
    }

    const QSet<QChar> bar = menuBarLetters(window);
    auto taken = [&](const Holder &h) {
        QSet<QChar> keys = bar;
        for (const Holder &other : holders)
            if (!other.letter.isNull() && showTogether(*other.control, *h.control))
                keys.insert(Mnemonics::key(other.letter));
        return keys;
    };
    // Each step gives the holders still without a letter the one it proposes, when the caption
    // holds it and nothing beside has it.
    auto step = [&](auto propose) {
        for (Holder &h : holders) {
            if (!h.letter.isNull() || h.caption.trimmed().isEmpty())
                continue;
            const QChar letter = propose(h);
            if (!letter.isNull() && Mnemonics::positionIn(h.caption, letter) >= 0
                && !taken(h).contains(Mnemonics::key(letter)))
                h.letter = letter;
        }
    };
    step([](const Holder &h) { return h.given; });
    step([](const Holder &h) { return h.standard; });
    step([](const Holder &h) { return h.shown; });
    // The rest choose in reading order, a caption of few letters ("Font:") before one with many
    // to choose from, so that each finds one where letters are scarce.
    std::vector<Holder *> rest;
    for (Holder &h : holders)
        rest.push_back(&h);
    auto choices = [](const Holder *h) {
        QSet<QChar> letters;
        for (QChar c : h->caption)
            if (c.isLetterOrNumber())
                letters.insert(Mnemonics::key(c));
        return letters.size();
    };
    std::stable_sort(rest.begin(), rest.end(), [&](const Holder *a, const Holder *b) { return choices(a) < choices(b); });
    for (Holder *h : rest)
        if (h->letter.isNull())
            h->letter = Mnemonics::choose(h->caption, taken(*h));
    for (const Holder &h : holders)
        h.show(h.letter);
}

} // namespace WindowMnemonics
