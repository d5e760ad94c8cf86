// Precompiled into the test programs: the common set and GoogleTest.
#pragma once

#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
