#include "displaylist.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

namespace Report {

QDataStream &operator<<(QDataStream &out, const DisplayPage &page)
{
    out << page.size << qint32(page.items.size());
    for (const DisplayItem &i : page.items)
        out << quint8(i.kind) << i.font << qint32(i.image) << i.rect << i.text << i.penWidth << i.fill;
    return out;
}

QDataStream &operator>>(QDataStream &in, DisplayPage &page)
{
    qint32 n = 0;
    in >> page.size >> n;
    page.items.clear();
    page.items.reserve(n);
    for (qint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
        DisplayItem i;
        quint8 kind = 0;
        qint32 image = -1;
        in >> kind >> i.font >> image >> i.rect >> i.text >> i.penWidth >> i.fill;
        i.kind = DisplayItem::Kind(kind);
        i.image = image;
        page.items.append(std::move(i));
    }
    return in;
}

QDataStream &operator<<(QDataStream &out, const TableRecord &record)
{
    return out << qint32(record.kind) << qint32(record.level) << record.table << record.cells << record.dates;
}

QDataStream &operator>>(QDataStream &in, TableRecord &record)
{
    qint32 kind = 0, level = 0;
    in >> kind >> level >> record.table >> record.cells >> record.dates;
    record.kind = TableRecord::Kind(kind);
    record.level = level;
    return in;
}

SpoolFile::SpoolFile() = default;
SpoolFile::~SpoolFile() = default;

bool SpoolFile::open()
{
    if (m_stream)
        return true;
    if (m_failed)
        return false;
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("fermo-spool-XXXXXX")));
    if (!m_file->open()) {
        m_failed = true;
        m_file.reset();
        return false;
    }
    m_stream = std::make_unique<QDataStream>(m_file.get());
    prepare(*m_stream);
    return true;
}

void SpoolFile::prepare(QDataStream &stream)
{
    // The file lives only as long as the job: the machine's own byte order spares a swap of every
    // character of every text.
    stream.setByteOrder(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian
                                                                        : QDataStream::BigEndian);
}

qint64 SpoolFile::write(const QByteArray &block)
{
    if (!open())
        return -1;
    const qint64 at = m_end;
    // One write of the whole block, flushed: a full disk shows here, and the block is taken back.
    if (!m_file->seek(at) || m_file->write(block) != block.size() || !m_file->flush()) {
        m_file->resize(at);
        return -1;
    }
    m_end = at + block.size();
    return at;
}

template <class T>
qint64 SpoolFile::read(qint64 at, T &value)
{
    if (!m_stream || (m_file->pos() != at && !m_file->seek(at)))
        return -1;
    *m_stream >> value;
    const bool ok = m_stream->status() == QDataStream::Ok;
    m_stream->resetStatus();
    return ok ? m_file->pos() : -1;
}

template <class T>
T SpooledList<T>::at(qsizetype i) const
{
    if (const T *v = inMemory(i))
        return *v;
    T value;
    if (i < 0 || i >= m_spilled)
        return value;
    // The block of the entry; its first entry is read from the block's place, a later one after
    // the entry before it (copies of a list write their blocks to one file, so a block need not
    // follow the one before it).
    const auto b = std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                                    [](qsizetype n, const Block &k) { return n < k.first; }) -
                   1;
    if (i != m_next || i == b->first) {
        m_next = b->first;
        m_nextAt = b->at;
    }
    while (m_next <= i) {
        m_nextAt = m_file->read(m_nextAt, value);
        if (m_nextAt < 0) {
            m_next = -1;
            return T{};
        }
        ++m_next;
    }
    return value;
}

template <class T>
void SpooledList<T>::append(T value)
{
    m_tail.append(std::move(value));
    if (!m_inMemoryOnly && m_tail.size() >= 2 * m_keep)
        spill();
}

template <class T>
void SpooledList<T>::spill()
{
    if (!m_file)
        m_file = std::make_shared<SpoolFile>();
    const qsizetype n = m_tail.size() - m_keep;
    // The entries packed into one block; the block's place and its first entry are noted.
    QByteArray &block = m_block;
    block.resize(0);
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        SpoolFile::prepare(out);
        for (qsizetype i = 0; i < n; ++i)
            out << m_tail[i];
        if (out.status() != QDataStream::Ok) {
            m_inMemoryOnly = true;
            return;
        }
    }
    const qint64 at = m_file->write(block);
    if (at < 0) {
        m_inMemoryOnly = true;
        return;
    }
    m_blocks.push_back(Block{at, m_spilled});
    m_spilled += n;
    m_tail.remove(0, n);
}

template class SpooledList<DisplayPage>;
template class SpooledList<TableRecord>;

QStringList DisplayDocument::texts(int page) const
{
    QStringList out;
    for (const DisplayItem &i : pages.value(page).items) {
        if (i.kind == DisplayItem::Kind::Text)
            out << i.text;
    }
    return out;
}

const DisplayItem *DisplayDocument::findText(int page, const QString &text) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    const DisplayPage *p = pages.inMemory(page);
    if (!p) {
        m_found = pages.at(page);
        p = &m_found;
    }
    for (const DisplayItem &i : p->items) {
        if (i.kind == DisplayItem::Kind::Text && i.text == text)
            return &i;
    }
    return nullptr;
}

} // namespace Report
