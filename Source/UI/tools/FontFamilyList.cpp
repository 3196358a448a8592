#include "UI/tools/FontFamilyList.h"

#include <QtGui/QFontDatabase>

#include <cstring>

namespace ov {

void FillFontFamilyList(std::list<CString>& families)
{
    families.clear();
    const QStringList names = QFontDatabase().families(QFontDatabase::Latin);
    for (const QString& name : names)
        families.emplace_back(name);
    // std::list::sort is a stable merge sort; strcmp compares the bytes as
    // unsigned characters.
    families.sort([](const CString& left, const CString& right) {
        return std::strcmp(left, right) < 0;
    });
}

} // namespace ov
