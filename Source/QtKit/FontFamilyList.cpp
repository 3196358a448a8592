#include "QtKit/FontFamilyList.h"

#include <QtCore/QPointer>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

#include <cstring>

namespace ov {

namespace {

// Every document's settings list the families once per font combo, so the
// walk over the font database is made once and kept until the database
// changes (an application font added or removed).
struct SFamilyCache {
    std::list<CString> families;
    bool valid = false;
    QPointer<QGuiApplication> watched;
};

SFamilyCache& Cache()
{
    static SFamilyCache cache;
    return cache;
}

void Watch(SFamilyCache& cache)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || cache.watched == application)
        return;
    cache.watched = application;
    cache.valid = false;
    QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [] { Cache().valid = false; });
}

} // namespace

void FillFontFamilyList(std::list<CString>& families)
{
    SFamilyCache& cache = Cache();
    Watch(cache);
    if (!cache.valid) {
        cache.families.clear();
        const QStringList names = QFontDatabase().families(QFontDatabase::Latin);
        for (const QString& name : names)
            cache.families.emplace_back(name);
        // std::list::sort is a stable merge sort; strcmp compares the bytes
        // as unsigned characters.
        cache.families.sort([](const CString& left, const CString& right) {
            return std::strcmp(left, right) < 0;
        });
        cache.valid = true;
    }
    families = cache.families;
}

} // namespace ov
