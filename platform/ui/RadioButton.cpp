#include "platform/ui/RadioButton.h"
#include "platform/ui/menus/Mnemonics.h"

#include "platform/ui/EventGuard.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

namespace {

// The radio buttons directly inside one container exclude each other. (The framework's own
// exclusion reaches into nested containers as well: a tab panel's buttons would then turn off
// those of a group box on the panel.)
QButtonGroup *groupOf(QWidget *container)
{
    static const QString kName = QStringLiteral("radio buttons");
    for (QObject *child : container->children())
        if (auto *group = qobject_cast<QButtonGroup *>(child); group && group->objectName() == kName)
            return group;
    auto *group = new QButtonGroup(container);
    group->setObjectName(kName);
    group->setExclusive(true);
    return group;
}

void joinGroupOfParent(QRadioButton *button)
{
    if (QButtonGroup *old = button->group())
        old->removeButton(button);
    if (QWidget *container = button->parentWidget())
        groupOf(container)->addButton(button);
}

// Moves the button into its new container's group when it is given a container.
class ContainerWatcher : public QObject {
public:
    explicit ContainerWatcher(QRadioButton *button) : QObject(button) { button->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange)
            joinGroupOfParent(static_cast<QRadioButton *>(watched));
        return false;
    }
};

} // namespace

RadioButton::RadioButton() : TextControl(new QRadioButton)
{
    new ContainerWatcher(button());
    joinGroupOfParent(button());
    QObject::connect(button(), &QRadioButton::toggled, button(), [this](bool on) {
        if (on)
            runGuarded([this] { Event_Action(); });
    });
}

QRadioButton *RadioButton::button() const { return static_cast<QRadioButton *>(qtWidget()); }

void RadioButton::setCaption(const QString &caption)
{
    caption_ = caption;
    mnemonicCaptionChanged();
}

void RadioButton::showCaption()
{
    // "&" is shown as it stands; only the mnemonic is marked.
    if (button())
        button()->setText(Mnemonics::marked(caption_, Mnemonic()));
}

bool RadioButton::Value() const { return button() && button()->isChecked(); }

void RadioButton::setValue(bool b)
{
    if (!button())
        return;
    if (!b && button()->isChecked()) {
        // Qt keeps one button of an exclusive group checked; clearing it is allowed in code.
        QButtonGroup *group = button()->group();
        if (group)
            group->setExclusive(false);
        button()->setChecked(false);
        if (group)
            group->setExclusive(true);
        return;
    }
    button()->setChecked(b);
}

void RadioButton::Event_Action()
{
    if (onAction)
        onAction();
}
