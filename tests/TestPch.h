#pragma once

// Precompiled for every test program: the program's own precompiled headers
// and what nearly every test unit adds to them.
#include "Pch.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>
