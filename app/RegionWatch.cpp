// GLib's headers use names that Qt's headers define as macros (signals): they come first.
#include <gio/gio.h>

#include "RegionWatch.h"

namespace {

constexpr char kSchema[] = "org.gnome.system.locale";
constexpr char kKey[] = "region";

QString regionOf(GSettings* settings) {
    // The caller owns this string; fromUtf8 copies it, so it can be freed before the return.
    gchar* value = g_settings_get_string(settings, kKey);
    const QString region = QString::fromUtf8(value);
    g_free(value);
    return region;
}

} // namespace

RegionWatch::RegionWatch(std::function<void(const QString&)> changed)
    : changed_(std::move(changed)) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return;
    // GLib aborts the program when settings are made for a schema that is not installed, or a key
    // it lacks is read, so both are looked up first.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema)
        return;
    if (g_settings_schema_has_key(schema, kKey))
        settings_ = g_settings_new_full(schema, nullptr, nullptr);
    // The settings object holds its own reference, so this one is dropped whether or not one was
    // made.
    g_settings_schema_unref(schema);
    if (!settings_)
        return;
    handler_ =
        g_signal_connect(settings_, "changed::region", G_CALLBACK(&RegionWatch::onChanged), this);
    // GSettings reports changes only of keys that have been read.
    regionOf(settings_);
}

RegionWatch::~RegionWatch() {
    if (!settings_)
        return;
    // Disconnected first: the object may outlive this reference and would then call a destroyed
    // watch.
    g_signal_handler_disconnect(settings_, handler_);
    g_object_unref(settings_);
}

void RegionWatch::onChanged(GSettings* settings, const char*, void* watch) {
    static_cast<RegionWatch*>(watch)->changed_(regionOf(settings));
}
