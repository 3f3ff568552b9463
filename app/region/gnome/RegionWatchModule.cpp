// The GNOME region watch: GSettings' "region" key of org.gnome.system.locale, reported to
// the program through the plain C interface it opens this module by.

#include <gio/gio.h>

#include "RegionWatchModule.h"

#include <type_traits>

namespace {

constexpr char kSchema[] = "org.gnome.system.locale";
constexpr char kKey[] = "region";

} // namespace

struct InterpolationRegionWatch {
    GSettings* settings = nullptr;
    gulong handler = 0;
    InterpolationRegionChanged changed = nullptr;
    void* context = nullptr;
};

namespace {

void report(GSettings* settings, const InterpolationRegionWatch& watch) {
    gchar* region = g_settings_get_string(settings, kKey);
    watch.changed(watch.context, region);
    g_free(region);
}

void onChanged(GSettings* settings, const char*, gpointer watch) {
    report(settings, *static_cast<InterpolationRegionWatch*>(watch));
}

} // namespace

extern "C" __attribute__((visibility("default"))) InterpolationRegionWatch*
interpolation_region_watch_start_v1(InterpolationRegionChanged changed, void* context) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema)
        return nullptr;
    GSettings* settings = nullptr;
    if (g_settings_schema_has_key(schema, kKey))
        settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    if (!settings)
        return nullptr;

    auto* watch = new InterpolationRegionWatch{settings, 0, changed, context};
    watch->handler = g_signal_connect(settings, "changed::region", G_CALLBACK(onChanged), watch);
    // The value at start is the program's to use, and GSettings promises change
    // notifications only for a key read while a handler is connected.
    report(settings, *watch);
    return watch;
}

extern "C" __attribute__((visibility("default"))) void
interpolation_region_watch_stop_v1(InterpolationRegionWatch* watch) {
    g_signal_handler_disconnect(watch->settings, watch->handler);
    g_object_unref(watch->settings);
    delete watch;
}

static_assert(
    std::is_same_v<decltype(&interpolation_region_watch_start_v1), InterpolationRegionWatchStart>);
static_assert(
    std::is_same_v<decltype(&interpolation_region_watch_stop_v1), InterpolationRegionWatchStop>);
