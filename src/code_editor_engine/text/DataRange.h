#pragma once

// A run of characters: a start offset and a length. A plain value without a virtual table: the
// words of a long line are ranges by the million. A derived class that must hear of a new length
// hides setLength with its own.
//
// Invariant: EndOffset() == offset + length(); a range of length 0 holds no offset.
class DataRange {
public:
    DataRange() : DataRange(0, 0) {}
    DataRange(int offset, int length) : offset(offset), mLength(length) {}

    int length() const { return mLength; }
    void setLength(int value) { mLength = value; }
    int EndOffset() const { return offset + mLength; }
    // The start is inside, the end is not.
    bool inRange(int at) const { return offset <= at && at < EndOffset(); }

    int offset = 0;

private:
    int mLength = 0;
};
