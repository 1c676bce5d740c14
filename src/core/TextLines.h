#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstring>

// Walks the lines of 8-bit text whatever ends them: LF, CR LF or a lone CR (files saved by old
// Mac editors and some tools), in any mix. Lines come without their line end; the last line needs
// none. The next LF and CR are each searched once and remembered, so a file with only one kind
// of line end costs one pass per kind, never a search to the end of the text for every line.
// The splitter keeps pointers into the text: the text must outlive it, so a temporary array is
// refused (keep it in a variable first).
class LineSplitter {
public:
    explicit LineSplitter(QByteArrayView text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size())
    {
        if (p_ < end_) {
            lf_ = Find('\n');
            cr_ = Find('\r');
        }
    }
    explicit LineSplitter(QByteArray &&text) = delete;

    bool Next(QByteArrayView &line)
    {
        if (p_ >= end_)
            return false;
        if (lf_ && lf_ < p_)
            lf_ = Find('\n');
        if (cr_ && cr_ < p_)
            cr_ = Find('\r');
        const char *stop = end_;
        const char *next = end_;
        if (cr_ && (!lf_ || cr_ < lf_)) {
            stop = cr_;
            next = cr_ + 1 < end_ && cr_[1] == '\n' ? cr_ + 2 : cr_ + 1;
        } else if (lf_) {
            stop = lf_;
            next = lf_ + 1;
        }
        line = QByteArrayView(p_, stop - p_);
        p_ = next;
        return true;
    }
    // Offset of the next line's start in the text.
    qsizetype Position() const { return p_ - begin_; }

private:
    const char *Find(char c) const
    {
        return static_cast<const char *>(std::memchr(p_, c, size_t(end_ - p_)));
    }

    const char *begin_;
    const char *p_;
    const char *end_;
    // The next LF and CR at or after p_; nullptr once there is none left.
    const char *lf_ = nullptr;
    const char *cr_ = nullptr;
};

// The same for text already decoded: CR LF, LF and CR all end a line. A text ending in a line
// end gives no empty last line.
inline QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.sliced(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.sliced(start).toString();
    return lines;
}
