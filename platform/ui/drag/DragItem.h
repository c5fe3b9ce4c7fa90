#pragma once

#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Control;
class Picture;
class QMimeData;
class QWidget;

// What is dragged, or what was dropped: one or more items, each carrying text, a file, and data
// by type ("SCTN", "dragSection", "ustl", "exporttext", ...). The properties read and write the
// current item; NextItem moves on to the next one (a drop of three files is three items).
//
// Private data ("SCTN") travels only inside this program: PrivateRawData of a drop from another
// program is always empty, whatever MIME types it carries (those arrive as ordinary RawData). Typed data that is not private travels as DataTypes describes.
//
// A drag starts from a control:
//     DragItem d(topicsList, x, y, 20, 20);
//     d.setText(name);
//     d.setRawData(payload, "dragSection");
//     d.setPrivateRawData(row, "SCTN");
//     d.setDragPicture(icon);
//     int action = d.Drag();
// Drops arrive at a control that declared what it accepts (DropTarget.h) as its
// Event_DropObject(item, action).
class DragItem {
public:
    enum Action { DragActionDefault = 0, DragActionCopy = 1, DragActionMove = 2, DragActionLink = 3 };

    // An empty drag with one empty item; source: where it starts (may be nullptr), the rectangle
    // in the source's coordinates.
    DragItem();
    DragItem(Control *source, int left, int top, int width, int height);
    ~DragItem();
    DragItem(const DragItem &);
    DragItem &operator=(const DragItem &);

    // The current item.
    QString Text() const;
    void setText(const QString &text);
    bool TextAvailable() const;
    ::FolderItem FolderItem() const;
    void setFolderItem(const ::FolderItem &file);
    bool FolderItemAvailable() const;
    QByteArray RawData(const QString &type) const;
    void setRawData(const QByteArray &data, const QString &type);
    bool RawDataAvailable(const QString &type) const;
    QByteArray PrivateRawData(const QString &type) const;
    void setPrivateRawData(const QByteArray &data, const QString &type);
    // Data of that type, private or not.
    bool DataAvailable(const QString &type) const;

    // Starts a further item and makes it the current one.
    void AddItem(int left, int top, int width, int height);
    // Moves to the next item; false (staying on the last) when there is none.
    bool NextItem();
    int ItemCount() const { return int(items_.size()); }
    // Back to the first item.
    void rewind() { current_ = 0; }

    std::shared_ptr<Picture> DragPicture() const { return picture_; }
    void setDragPicture(std::shared_ptr<Picture> picture) { picture_ = std::move(picture); }

    Control *Source() const { return source_; }
    // A drop: where it landed, in the target control's coordinates; whether it came from this
    // program.
    int DropLeft() const { return dropLeft_; }
    int DropTop() const { return dropTop_; }
    bool FromThisProgram() const { return local_; }

    // Runs the drag and returns the action the target took (DragActionDefault when none took it).
    // The Option key at the start asks for a copy.
    int Drag();

    // Test seam: while set, Drag calls it instead of running a drag on the screen.
    using DragHook = std::function<int(DragItem &)>;
    static void setDragHook(DragHook hook);

    // Platform-internal.
    std::unique_ptr<QMimeData> toMimeData() const;
    // The items a drop's data offers. Data made by toMimeData in this program comes back whole;
    // other data gives its text, its local files (one item each) and its typed data.
    static DragItem fromMimeData(const QMimeData &mime);
    void setDropPosition(int left, int top)
    {
        dropLeft_ = left;
        dropTop_ = top;
    }
    static int actionFor(int qtDropAction);
    static int qtDropActionFor(int action);

private:
    struct Entry {
        QString text;
        bool hasText = false;
        QString filePath;
        QList<QPair<QString, QByteArray>> data;        // travels as MIME types
        QList<QPair<QString, QByteArray>> privateData; // only inside the program
    };
    Entry &cur() { return items_[static_cast<size_t>(current_)]; }
    const Entry &cur() const { return items_[static_cast<size_t>(current_)]; }

    std::vector<Entry> items_;
    int current_ = 0;
    Control *source_ = nullptr;
    std::shared_ptr<Picture> picture_;
    int dropLeft_ = 0;
    int dropTop_ = 0;
    bool local_ = true;
};
