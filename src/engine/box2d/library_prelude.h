#pragma once
// Put before every source of the Box2D library as it is compiled (see
// CMakeLists.txt): JUCE builds it as one file that first brings in JUCE and
// these unqualified names; compiled file by file, each needs them itself.
#include <cstdarg>
#include <cstdio>
#include <new>

#include "engine/box2d/juce_names.h"

using int8 = juce::int8;
using int16 = juce::int16;
using int32 = juce::int32;
using uint8 = juce::uint8;
using uint16 = juce::uint16;
using uint32 = juce::uint32;

// Bounces keep their energy at any speed, as the engine asks of every
// fixture: 2.2 has no per-fixture restitution threshold, only the one of
// its settings (1 m/s, below which a contact does not bounce). Its settings
// are read once (include guard), so the value set here is the one the
// contact solver uses.
#include "Common/b2Settings.h"
#undef b2_velocityThreshold
#define b2_velocityThreshold 0.0f
