// Measures the program against the bare statements that do the same work. Run by hand:
//
//   fermo-bench            every item but those on a ten-year plant
//   fermo-bench NAME...    the named items alone
//   fermo-bench --decade   the items on a ten-year plant
//   fermo-bench --list     the items, one a line: name, area, what it measures
//
// FERMO_DECADE_PLANT=FILE copies a ten-year plant made before with make_plant instead of making
// one for the run.
// With FERMO_BENCH_STEPS=1 the upgrade also prints its phases and slowest steps, and runs once
// more step by step.
#include "registry.h"

#include "platform/db.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The ratios of the program's work to the bare statements that give the same rows, as the items
// print them ("ratio N" after a bare figure; those after a demo plant's, a start's or an
// unindexed figure compare other things). One below 0.9 measures a floor that does less than the
// program: the line says so, and the run ends with the count of each kind.
class RatioWatch
{
public:
    RatioWatch()
    {
        std::fflush(stdout);
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_shown = ::dup(STDOUT_FILENO);
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[1]);
        m_reader = std::thread([this, in = fds[0]] {
            std::string line;
            char buf[4096];
            for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;)
                for (ssize_t i = 0; i < n; ++i) {
                    line += buf[i];
                    if (buf[i] == '\n') {
                        show(line);
                        line.clear();
                    }
                }
            if (!line.empty())
                show(line);
            ::close(in);
        });
    }
    RatioWatch(const RatioWatch &) = delete;
    RatioWatch &operator=(const RatioWatch &) = delete;
    ~RatioWatch()
    {
        if (m_shown < 0)
            return;
        std::fflush(stdout);
        ::dup2(m_shown, STDOUT_FILENO);
        m_reader.join();
        ::close(m_shown);
        if (m_inRange + m_below + m_above > 0)
            std::printf("fermo-bench: %d ratios to the bare floor, %d in [0.9, 3], %d below 0.9 (floor defects), "
                        "%d above 3\n",
                        m_inRange + m_below + m_above, m_inRange, m_below, m_above);
    }

private:
    void show(std::string line)
    {
        static const QRegularExpression ratio(QStringLiteral("ratio ([0-9]+(?:\\.[0-9]+)?)"));
        static const QRegularExpression other(QStringLiteral("\\bdemo\\b|\\bstart\\b|\\bno index\\b"));
        const QString text = QString::fromStdString(line);
        qsizetype from = 0;
        bool defect = false;
        for (auto it = ratio.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool floor = !other.match(text.mid(from, m.capturedStart() - from)).hasMatch();
            from = m.capturedEnd();
            if (!floor)
                continue;
            const double r = m.captured(1).toDouble();
            if (r < 0.9) {
                ++m_below;
                defect = true;
            } else if (r > 3) {
                ++m_above;
            } else {
                ++m_inRange;
            }
        }
        if (defect) {
            while (!line.empty() && line.back() == '\n')
                line.pop_back();
            line += "  << below 0.9: the floor does less than the program\n";
        }
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(m_shown, line.data() + done, line.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
    }

    int m_shown = -1;
    std::thread m_reader;
    int m_inRange = 0, m_below = 0, m_above = 0;
};

void closeConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        Db::close(name);
}

int run(const QStringList &args)
{
    const QList<Bench::Item> &all = Bench::items();
    if (args == QStringList{QStringLiteral("--list")}) {
        for (const Bench::Item &item : all)
            std::printf("%-28s %-12s %s%s\n", qPrintable(item.name), qPrintable(item.area),
                        item.decade ? "(decade) " : "", qPrintable(item.summary));
        return 0;
    }
    QList<const Bench::Item *> chosen;
    if (args.isEmpty() || args == QStringList{QStringLiteral("--decade")}) {
        const bool decade = !args.isEmpty();
        for (const Bench::Item &item : all)
            if (item.decade == decade)
                chosen << &item;
    } else {
        for (const QString &name : args) {
            const auto it = std::find_if(all.begin(), all.end(), [&](const Bench::Item &i) { return i.name == name; });
            if (it == all.end()) {
                std::fprintf(stderr, "fermo-bench: unknown item %s (see fermo-bench --list)\n", qPrintable(name));
                return 2;
            }
            chosen << &*it;
        }
    }
    // One folder for the whole run: an item that needs what another makes (the upgraded plant)
    // finds it there or makes it once.
    QTemporaryDir dir;
    const RatioWatch watch;
    int rc = 0;
    for (const Bench::Item *item : chosen) {
        if (item->run(dir.path()) != 0) {
            std::fprintf(stderr, "fermo-bench: %s failed\n", qPrintable(item->name));
            rc = 1;
        }
        closeConnections();
    }
    return rc;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = run(app.arguments().mid(1));
    closeConnections();
    return rc;
}
