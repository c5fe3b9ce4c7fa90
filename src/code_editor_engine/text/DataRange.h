#pragma once

// A run of characters: a start offset and a length. Setting the length raises LengthChanged
// (also a set to the same value), which a derived class may handle.
//
// Invariant: EndOffset() == offset + length(); a range of length 0 holds no offset.
class DataRange {
public:
    DataRange() : DataRange(0, 0) {}
    DataRange(int offset, int length) : offset(offset), mLength(length) {}
    virtual ~DataRange() = default;

    DataRange(const DataRange &) = default;
    DataRange &operator=(const DataRange &) = default;

    int length() const { return mLength; }
    void setLength(int value)
    {
        mLength = value;
        Event_LengthChanged();
    }
    int EndOffset() const { return offset + mLength; }
    // The start is inside, the end is not.
    bool inRange(int at) const { return offset <= at && at < EndOffset(); }

    int offset = 0;

protected:
    virtual void Event_LengthChanged() {}

private:
    int mLength = 0;
};
