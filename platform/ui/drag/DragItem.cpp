/*
 * Carries dragged data as a list of entries with a cursor that the property accessors work on.
 * Drag() rewinds the cursor, then either calls the test hook or packs the item with toMimeData()
 * and runs a QDrag; fromMimeData() turns a drop back into a DragItem. Inside the program the whole
 * object travels in DragMimeData, while foreign data is rebuilt from its text, local files and
 * typed data. The list never becomes empty, so there is an entry under the cursor from
 * construction on.
 */
#include "platform/ui/drag/DragItem.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/clipboard/DataTypes.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace {

// The data of a drag made in this program: the item itself rides along, private data included.
// Another program sees only the MIME types.
class DragMimeData : public QMimeData {
public:
    explicit DragMimeData(const DragItem &item) : item_(item) {}
    const DragItem &item() const { return item_; }

private:
    // Held by value, because the QDrag owns this object and may outlive the DragItem that started
    // the drag.
    DragItem item_;
};

DragItem::DragHook &dragHook()
{
    static DragItem::DragHook hook;
    return hook;
}

// Returns a pointer into the list, valid until the list changes; nullptr tells a missing type from
// one stored with empty data.
const QByteArray *find(const QList<QPair<QString, QByteArray>> &list, const QString &type)
{
    for (const auto &entry : list)
        if (entry.first == type)
            return &entry.second;
    return nullptr;
}

// Storing a type again replaces its bytes in place rather than adding a second entry for it.
void store(QList<QPair<QString, QByteArray>> &list, const QString &type, const QByteArray &data)
{
    for (auto &entry : list) {
        if (entry.first == type) {
            entry.second = data;
            return;
        }
    }
    list.append({type, data});
}

} // namespace

DragItem::DragItem() : items_(1) {}

DragItem::DragItem(Control *source, int left, int top, int width, int height) : items_(1), source_(source)
{
    Q_UNUSED(left);
    Q_UNUSED(top);
    Q_UNUSED(width);
    Q_UNUSED(height);
}

DragItem::~DragItem() = default;
DragItem::DragItem(const DragItem &) = default;
DragItem &DragItem::operator=(const DragItem &) = default;

QString DragItem::Text() const { return cur().text; }

void DragItem::setText(const QString &text)
{
    cur().text = text;
    // Kept apart from the text itself, so an item given an empty string still reports text as
    // available.
    cur().hasText = true;
}

bool DragItem::TextAvailable() const { return cur().hasText; }

FolderItem DragItem::FolderItem() const
{
    // The leading :: reaches the class, whose name this method hides inside DragItem.
    return cur().filePath.isEmpty() ? ::FolderItem() : GetFolderItem(cur().filePath);
}

void DragItem::setFolderItem(const ::FolderItem &file)
{
    // A null file clears the path, after which FolderItemAvailable() is false.
    cur().filePath = file ? file.NativePath() : QString();
}

bool DragItem::FolderItemAvailable() const { return !cur().filePath.isEmpty(); }

QByteArray DragItem::RawData(const QString &type) const
{
    const QByteArray *d = find(cur().data, type);
    return d ? *d : QByteArray();
}

void DragItem::setRawData(const QByteArray &data, const QString &type) { store(cur().data, type, data); }

bool DragItem::RawDataAvailable(const QString &type) const { return find(cur().data, type) != nullptr; }

QByteArray DragItem::PrivateRawData(const QString &type) const
{
    const QByteArray *d = find(cur().privateData, type);
    return d ? *d : QByteArray();
}

void DragItem::setPrivateRawData(const QByteArray &data, const QString &type)
{
    store(cur().privateData, type, data);
}

bool DragItem::DataAvailable(const QString &type) const
{
    return RawDataAvailable(type) || find(cur().privateData, type) != nullptr;
}

void DragItem::AddItem(int left, int top, int width, int height)
{
    Q_UNUSED(left);
    Q_UNUSED(top);
    Q_UNUSED(width);
    Q_UNUSED(height);
    items_.emplace_back();
    // The setters called next fill the new item; the earlier ones are reached again through
    // rewind() and NextItem().
    current_ = int(items_.size()) - 1;
}

bool DragItem::NextItem()
{
    // With three items and the cursor on the first, two calls return true and the third returns
    // false.
    if (current_ + 1 >= int(items_.size()))
        return false;
    ++current_;
    return true;
}

void DragItem::setDragHook(DragHook hook) { dragHook() = std::move(hook); }

int DragItem::actionFor(int qtDropAction)
{
    switch (qtDropAction) {
    case Qt::CopyAction:
        return DragActionCopy;
    case Qt::MoveAction:
        return DragActionMove;
    case Qt::LinkAction:
        return DragActionLink;
    default:
        return DragActionDefault;
    }
}

// Not an exact inverse of actionFor(): Qt::IgnoreAction becomes DragActionDefault there, which
// becomes Qt::MoveAction here.
int DragItem::qtDropActionFor(int action)
{
    switch (action) {
    case DragActionCopy:
        return Qt::CopyAction;
    case DragActionLink:
        return Qt::LinkAction;
    default:
        return Qt::MoveAction;
    }
}

std::unique_ptr<QMimeData> DragItem::toMimeData() const
{
    // The copy takes private data along, and the loop below does not publish that as a MIME type.
    auto mime = std::make_unique<DragMimeData>(*this);
    QStringList texts;
    QList<QUrl> urls;
    for (const Entry &e : items_) {
        if (e.hasText)
            texts << e.text;
        if (!e.filePath.isEmpty())
            urls << QUrl::fromLocalFile(e.filePath);
        // One MIME type holds one value, so the first item carrying it wins. If two items both
        // have "dragSection", other programs get the first one's bytes, while a drop in this
        // program still finds both in the copied item.
        for (const auto &d : e.data)
            if (!mime->hasFormat(DataTypes::mimeTypesFor(d.first).first()))
                DataTypes::put(*mime, d.first, d.second);
    }
    if (!texts.isEmpty())
        mime->setText(texts.join(QLatin1Char('\n')));
    if (!urls.isEmpty())
        mime->setUrls(urls);
    return mime;
}

DragItem DragItem::fromMimeData(const QMimeData &mime)
{
    if (auto *ours = dynamic_cast<const DragMimeData *>(&mime)) {
        DragItem copy = ours->item();
        // The copy has the sender's cursor, which may stand on a later item; a drop is read from
        // the first.
        copy.current_ = 0;
        copy.local_ = true;
        return copy;
    }
    DragItem item;
    item.local_ = false;
    Entry &first = item.items_.front();
    if (mime.hasText()) {
        first.text = mime.text();
        first.hasText = true;
    }
    for (const QString &type : DataTypes::typesIn(mime)) {
        // Plain text was already taken into first.text above.
        if (type != QLatin1String("TEXT"))
            first.data.append({type, DataTypes::get(mime, type)});
    }
    bool firstFile = true;
    for (const QUrl &url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        // The first local file shares the entry that holds the text and typed data, and each
        // further one gets its own. Three files thus give an ItemCount() of 3, not 4.
        if (firstFile) {
            first.filePath = url.toLocalFile();
            firstFile = false;
        } else {
            Entry e;
            e.filePath = url.toLocalFile();
            item.items_.push_back(e);
        }
    }
    return item;
}

int DragItem::Drag()
{
    // AddItem() leaves the cursor on the last item, so without this the hook would start reading
    // there.
    rewind();
    if (dragHook()) {
        // Called through a copy, so the hook can replace itself while it runs.
        DragHook hook = dragHook();
        return hook(*this);
    }
    QWidget *from = source_ ? source_->qtWidget() : nullptr;
    if (!from)
        return DragActionDefault;
    auto *drag = new QDrag(from);
    // The QDrag takes ownership of the data, hence release(); Qt disposes of the QDrag itself
    // after the drag.
    drag->setMimeData(toMimeData().release());
    if (picture_) {
        const QPixmap pixmap = QPixmap::fromImage(picture_->toImage());
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    }
    // Only a preference, read once before the drag begins: the target may still take any of the
    // three actions offered, and the result reports what it took.
    const Qt::DropAction preferred = Keyboard::AsyncOptionKey() ? Qt::CopyAction : Qt::MoveAction;
    const Qt::DropAction done =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, preferred);
    return actionFor(done);
}
