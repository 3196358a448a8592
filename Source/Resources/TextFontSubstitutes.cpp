/*
 * Fills Qt's font substitution table, which Qt consults when a requested family is missing, so an
 * installed Arial still takes precedence.
 */
#include "Resources/TextFontSubstitutes.h"

#include <QtGui/QFont>

namespace ov {

void RegisterTextFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Geneva"), QStringLiteral("DejaVu Sans"));
}

} // namespace ov
