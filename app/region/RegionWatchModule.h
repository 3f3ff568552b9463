#pragma once

// The interface of the GNOME region watch, a module the program opens at run time so that
// only a GNOME session maps GIO: plain C, since the module links no Qt and the program no GIO.
// The program and the module come from one build; the version in the names keeps a module
// of another interface from being called.

extern "C" {

struct InterpolationRegionWatch;

// Called with the value of GNOME's "region" setting (a locale name, or "" when the region is
// the session's own), once at start and after every change, from the GLib main context.
typedef void (*InterpolationRegionChanged)(void* context, const char* region);

// Starts watching and reports the current value at once; returns null, having reported
// nothing, when the settings schema or its key is not installed.
typedef InterpolationRegionWatch* (*InterpolationRegionWatchStart)(
    InterpolationRegionChanged changed, void* context);
typedef void (*InterpolationRegionWatchStop)(InterpolationRegionWatch* watch);

} // extern "C"

#define INTERPOLATION_REGION_WATCH_START "interpolation_region_watch_start_v1"
#define INTERPOLATION_REGION_WATCH_STOP "interpolation_region_watch_stop_v1"
