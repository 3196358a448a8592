#pragma once

// Precompiled for every target: the Qt headers nearly every file includes.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
