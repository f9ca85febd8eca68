// Precompiled for the test programs that use Qt: the Qt headers and GoogleTest's.
#pragma once
#include "qt_pch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
