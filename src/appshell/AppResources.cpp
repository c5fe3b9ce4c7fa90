/*
 * Loads the button pictures and the HTML character table from the application's own resources, and
 * ends the launch when those resources are missing. Both init methods look for the pictures folder
 * first; without it they go through refuseToRunWithoutResources and return false. Each section
 * button gets a normal, a pressed and a disabled picture, drawn from the desktop theme's icons or
 * else from the application's own. The disabled pictures are derived from the normal ones, so they
 * are made after them.
 */
#include "src/appshell/App.h"

#include "src/shared/ResourceText.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/SharedTables.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/ThemeRows.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/ThemeIcons.h"
#include "platform/core/Color.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

using namespace GlobalsModule;

namespace {

// Section buttons are composed at this size, 32 bits deep.
constexpr int kButtonWidth = 21;
constexpr int kButtonHeight = 22;

// The HTML character table's text resource.
constexpr int kHTMLCharTable = 300;

// The application's own resources, compiled in (or the folder a test points them at).
bool ownResourcesAvailable()
{
    // Only the folder is tested, so a single picture missing inside it goes unnoticed here.
    return QFileInfo(Picture::resourceRoot() + QStringLiteral("/pictures")).isDir();
}

std::shared_ptr<Picture> named(const char *name)
{
    return Picture::fromResource(QString::fromLatin1(name));
}

std::shared_ptr<Picture> composed(const std::shared_ptr<Picture> &icon, const std::shared_ptr<Picture> &mask)
{
    auto picture = NewPicture(kButtonWidth, kButtonHeight, 32);
    if (!picture)
        return picture;
    // Either part may be null and is then skipped, which leaves the picture or its mask as
    // NewPicture made it.
    if (icon)
        picture->Graphics()->DrawPicture(icon.get(), 0, 0);
    if (mask)
        picture->Mask()->Graphics()->DrawPicture(mask.get(), 0, 0);
    return picture;
}

// A theme icon on a section button: white where the icon is transparent, which the mask then
// hides (or, with a tile given, lets the tile's shade through).
constexpr int kThemeIconSize = 16;

std::shared_ptr<Picture> themed(const ThemeIcons::Icon &icon, const std::shared_ptr<Picture> &tile)
{
    auto picture = NewPicture(kButtonWidth, kButtonHeight, 32);
    if (!picture)
        return picture;
    // Integer division: (21 - 16) / 2 gives 2 and (22 - 16) / 2 gives 3, so the odd pixel of the
    // width falls on the right.
    const int left = (kButtonWidth - kThemeIconSize) / 2;
    const int top = (kButtonHeight - kThemeIconSize) / 2;
    Graphics *g = picture->Graphics();
    g->setForeColor(Color(255, 255, 255));
    g->FillRect(0, 0, kButtonWidth, kButtonHeight);
    g->DrawPicture(icon.picture.get(), left, top);
    Graphics *mask = picture->Mask()->Graphics();
    if (!tile) {
        // The mask starts out hiding the whole button; the icon's own mask then opens what it
        // needs inside the 16 by 16 square at (2, 3).
        mask->setForeColor(Color(255, 255, 255));
        mask->FillRect(0, 0, kButtonWidth, kButtonHeight);
        mask->DrawPicture(icon.mask.get(), left, top);
        return picture;
    }
    // Over the tile only the icon's own pixels cover: its white leaves the tile's shade alone.
    mask->DrawPicture(tile.get(), 0, 0);
    // Transparency is switched on for this local picture, not for the mask that the icon holds.
    Picture shape(icon.mask->image());
    shape.setTransparent(true);
    mask->DrawPicture(&shape, left, top);
    return picture;
}

} // namespace

void App::refuseToRunWithoutResources()
{
    // Set before the message, so the failure is already on record while the box is up and when
    // Quit runs.
    launchFailed = true;
    Beep();
    MsgBox(QStringLiteral("Severe error! Can't read my own Resource file. Must quit."));
    Quit();
}

bool App::initPictureButtons()
{
    if (!ownResourcesAvailable()) {
        refuseToRunWithoutResources();
        return false;
    }
    iCantEdit = Picture::fromResource(137);
    iDragButton = Picture::fromResource(140);
    iFirst = Picture::fromResource(150);
    iPrevious = Picture::fromResource(151);
    iNext = Picture::fromResource(152);
    iLast = Picture::fromResource(153);

    // These arrays run in parallel: 0 is New, 1 Name, 2 Dup, 3 Merge, 4 Move, 5 Trash. The theme's
    // icons are read by the same index, so a change of order has to be made in all of them,
    // ThemeRows::sectionButtons() included.
    const std::shared_ptr<Picture> icons[6] = {named("section1icon"), named("section2icon"), named("section3icon"),
                                               named("section4icon"), named("section5icon"), named("section6icon")};
    const std::shared_ptr<Picture> mask = named("sectionIconMask");
    const std::shared_ptr<Picture> pressedMask = named("sectionBlueIconMask");
    std::shared_ptr<Picture> *normal[6] = {&iSectionNew, &iSectionName, &iSectionDup,
                                           &iSectionMerge, &iSectionMove, &iSectionTrash};
    std::shared_ptr<Picture> *disabled[6] = {&iSectionNewDisabled, &iSectionNameDisabled, &iSectionDupDisabled,
                                             &iSectionMergeDisabled, &iSectionMoveDisabled, &iSectionTrashDisabled};
    // Six null entries, so that the loops below can assign by index.
    iSectionIconPushed = QList<std::shared_ptr<Picture>>(6);
    // One choice for all six buttons: theme icons and the application's own are not mixed in the
    // row.
    if (const std::optional<std::vector<ThemeIcons::Icon>> theme = ThemeIcons::findAll(ThemeRows::sectionButtons(), kThemeIconSize, kThemeIconSize, Picture::screenRatio())) {
        // The desktop theme's icons, centred on the button; pressed, the button's tile shows behind.
        for (int k = 0; k < 6; ++k) {
            *normal[k] = themed(theme->at(k), nullptr);
            iSectionIconPushed[k] = themed(theme->at(k), pressedMask);
        }
    } else {
        for (int k = 0; k < 6; ++k) {
            *normal[k] = composed(icons[k], mask);
            iSectionIconPushed[k] = composed(icons[k], pressedMask);
        }
    }
    // Runs after either branch, because each gray picture is made from the finished normal one.
    for (int k = 0; k < 6; ++k)
        *disabled[k] = MakeGrayIcon(*normal[k]);

    iRightTriangle = Picture::fromResource(180);
    iStylePict = Picture::fromResource(181);
    return true;
}

bool App::initHTMLSpecialChars()
{
    if (!ownResourcesAvailable()) {
        refuseToRunWithoutResources();
        return false;
    }
    readHTMLSpecialChars(ResourceText::text(kHTMLCharTable));
    return true;
}

void App::readHTMLSpecialChars(const QString &table)
{
    // An empty text leaves the global table as it was.
    if (table.isEmpty())
        return;
    const QStringList lines = table.split(QChar(13));
    // One entry more than there are lines, because rows are numbered from 1: three lines give a
    // size of 4, and entry 0 stays as constructed.
    gHTMLSpecialCharTable = QList<HTMLSpecialCharClass>(lines.size() + 1);
    for (int i = 1; i <= lines.size(); ++i) {
        const QStringList fields = lines.at(i - 1).split(QChar(9));
        // Field 0 of the line is not used. value() gives an empty string for an absent field, so a
        // short line, or the blank one after a final return, still makes an entry.
        gHTMLSpecialCharTable[i].HTMLChar = fields.value(1);
        gHTMLSpecialCharTable[i].macChar = fields.value(2);
    }
}
