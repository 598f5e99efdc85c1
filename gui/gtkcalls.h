// The few GTK, ATK and GLib calls the window helpers make on the toolkit's widgets. The libraries come
// with the toolkit's GTK build; their headers do not, so the calls are declared here.
#pragma once

#include <wx/defs.h> // GtkWidget

extern "C"
{
    int g_type_check_instance_is_a(void* instance, unsigned long type);
    void g_object_set_data_full(void* object, const char* key, void* data, void (*destroy)(void*));
    void* g_object_get_data(void* object, const char* key);
    unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(), void* data,
                                        void (*destroy)(void*, void*), int flags);
    char* g_strdup(const char* text);
    void g_free(void* memory);

    unsigned long gtk_container_get_type();
    GtkWidget* gtk_container_get_focus_child(void* container);
    int gtk_widget_is_ancestor(GtkWidget* widget, GtkWidget* ancestor);
    void gtk_widget_style_get(GtkWidget* widget, const char* first_property, ...);
    void* gtk_widget_get_accessible(GtkWidget* widget);
    unsigned long gtk_label_get_type();
    void gtk_label_set_mnemonic_widget(void* label, GtkWidget* widget);

    void atk_object_set_name(void* accessible, const char* name);
    const char* atk_object_get_name(void* accessible);
    void atk_object_set_description(void* accessible, const char* description);
    void atk_object_set_role(void* accessible, int role);
    int atk_role_for_name(const char* name);
}
