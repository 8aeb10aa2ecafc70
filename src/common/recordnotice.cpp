#include "recordnotice.h"

RecordNotice &RecordNotice::instance()
{
    static RecordNotice notice;
    return notice;
}

void RecordNotice::announce(int art, qint64 key, double nummer)
{
    emit instance().saved(art, key, nummer);
}
