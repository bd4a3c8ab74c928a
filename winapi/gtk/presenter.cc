// Top-level windows become GtkWindows holding a GtkFixed the size of the
// Windows client area; controls sit in it at their client place and size.
// User actions come back as posted messages (a press is BM_CLICK, the close
// box WM_SYSCOMMAND with SC_CLOSE) or, for typing, as a note that the box's
// text changed, read when the program asks for it. Screen readers find each
// edit box named by the label just above it, and the picture by its
// resource name.
#include "winapi/gtk/presenter.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/render.h>
#include <gdk/gdkx.h>
#endif

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "winapi/gtk/encoding.h"
#include "winapi/presenter.h"

namespace quavix::winapi {
namespace {

struct Widgets {
  GtkWidget* outer = nullptr;  // the GtkWindow, or what sits in the parent's GtkFixed
  GtkWidget* fixed = nullptr;  // top-level windows: holds the children
  GtkWidget* inner = nullptr;  // the widget that shows text or picture
  GtkTextBuffer* buffer = nullptr;
  gulong changedHandler = 0;
  std::vector<HWND> children;  // top-level windows: their controls, in creation order
  GtkWidget* label = nullptr;  // edit boxes: the label that names it for screen readers
};

// How far above an edit box its label may end, in pixels.
constexpr int kLabelGap = 10;

std::map<int, GtkWidget*> boxes;  // open message boxes

Widgets* WidgetsOf(const Window* w) {
  return static_cast<Widgets*>(w->presenterData);
}

bool IsClass(const Window* w, const char* name) {
  return g_ascii_strcasecmp(w->wndclass->lpszClassName, name) == 0;
}

void AddCss(GtkWidget* widget, const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// A colour as CSS writes it.
std::string CssColor(COLORREF color) {
  return "rgb(" + std::to_string(color & 0xFF) + "," + std::to_string(color >> 8 & 0xFF) + "," +
         std::to_string(color >> 16 & 0xFF) + ")";
}

// Pango markup of a control text: "&x" underlines x, "&&" is one "&".
std::string MnemonicMarkup(const std::string& utf8) {
  std::string markup;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t start = i;
    bool underline = false;
    if (utf8[i] == '&' && i + 1 < utf8.size()) {
      underline = utf8[i + 1] != '&';
      start = ++i;
    }
    i = g_utf8_next_char(utf8.c_str() + i) - utf8.c_str();
    gchar* escaped = g_markup_escape_text(utf8.c_str() + start, static_cast<gssize>(i - start));
    markup += underline ? "<u>" + std::string(escaped) + "</u>" : escaped;
    g_free(escaped);
  }
  return markup;
}

GdkPixbuf* PixbufOf(const void* handle) {
  const Image* image = ImageOf(handle);
  if (image == nullptr || image->resource == nullptr) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, image->resource->data, image->resource->size, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pixbuf;
}

void ScreenSize(int* width, int* height) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area = {0, 0, 0, 0};
  if (monitor) gdk_monitor_get_geometry(monitor, &area);
  *width = area.width;
  *height = area.height;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer hwnd) {
  PostMessageA(static_cast<HWND>(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;  // the core destroys the window, if the program lets it
}

void OnClicked(GtkButton*, gpointer hwnd) {
  PostMessageA(static_cast<HWND>(hwnd), BM_CLICK, 0, 0);
}

void OnChanged(GtkTextBuffer*, gpointer hwnd) {
  UserChangedText(static_cast<HWND>(hwnd));
}

void ReadText(Window* w) {
  Widgets* ws = WidgetsOf(w);
  if (ws == nullptr || ws->buffer == nullptr) return;
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(ws->buffer, &start, &end);
  gchar* utf8 = gtk_text_buffer_get_text(ws->buffer, &start, &end, FALSE);
  w->text = AnsiFromUtf8(CrLfFromLf(utf8));
  g_free(utf8);
}

// The characters of a box as the core counts them: each line break is CR LF.
gint64 CoreLength(GtkTextBuffer* buffer) {
  return gtk_text_buffer_get_char_count(buffer) + gtk_text_buffer_get_line_count(buffer) - 1;
}

// What the user types or pastes goes in up to the box's limit, as on
// Windows, and its line breaks become plain ones (CR LF and CR alike). The
// walk stops where the limit is reached, whatever the size of a paste.
void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length,
                  gpointer hwnd) {
  const Window* w = FindWindowState(static_cast<HWND>(hwnd));
  if (w == nullptr) return;
  const gint64 room = static_cast<gint64>(w->textLimit) - CoreLength(buffer);
  std::string fitting;
  gint64 used = 0;
  bool changed = false, cut = false;
  const gchar* end = text + length;
  for (const gchar* p = text; p < end;) {
    const gchar* next = g_utf8_next_char(p);
    const bool crlf = *p == '\r' && next < end && *next == '\n';
    const bool lineBreak = *p == '\n' || *p == '\r';
    if (used + (lineBreak ? 2 : 1) > room) {
      cut = true;
      break;
    }
    used += lineBreak ? 2 : 1;
    if (*p == '\r') {
      changed = true;
      fitting += '\n';
    } else {
      fitting.append(p, next);
    }
    p = crlf ? next + 1 : next;
  }
  if (!changed && !cut) return;
  g_signal_stop_emission_by_name(buffer, "insert-text");
  if (!fitting.empty()) {
    g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(OnInsertText), hwnd);
    gtk_text_buffer_insert(buffer, location, fitting.data(), static_cast<gint>(fitting.size()));
    g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(OnInsertText), hwnd);
  }
  if (cut)
    if (const Widgets* ws = WidgetsOf(w)) gtk_widget_error_bell(ws->inner);
}

// The display's window went away without the program's asking (destroyed
// from outside, as xdotool windowclose does): the window is destroyed as
// Windows destroys one, WM_DESTROY first, so the program ends its own way.
#ifdef GDK_WINDOWING_X11
int (*gdkXErrorHandler)(Display*, XErrorEvent*) = nullptr;
int renderBadPicture = -1;  // RENDER's BadPicture, as this display numbers it

// A window destroyed by another program may still be named in requests sent
// before GDK learnt of it; X then answers BadWindow, or BadDrawable for
// drawing and geometry requests, or RENDER's BadPicture for the pictures
// that cairo draws the window through (the server frees them with the
// window), all of which GDK's own handler makes fatal. Every other error
// goes to GDK's handler.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable ||
      error->error_code == renderBadPicture)
    return 0;
  return gdkXErrorHandler ? gdkXErrorHandler(display, error) : 0;
}

// The GtkWindow that shows a top-level window keeps its handle under this key.
constexpr char kHandleKey[] = "quavix-hwnd";

// X tells of a window's end before GDK does: the program's window and its
// widgets go first, while GDK still holds the window's frame clock and
// state, which it drops on learning that the window is gone (the widgets'
// animations and tick callbacks would then be taken off a clock that no
// longer exists). GDK, told afterwards, finds a window it destroyed itself.
// A message box closes as if its button were pressed. This is a filter of
// the whole display: GDK frees a window's own filters when the window is
// destroyed, even while one of them runs.
GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const XEvent* event = static_cast<const XEvent*>(xevent);
  if (event->type != DestroyNotify || event->xdestroywindow.event != event->xdestroywindow.window)
    return GDK_FILTER_CONTINUE;
  GdkWindow* window =
      gdk_x11_window_lookup_for_display(gdk_display_get_default(), event->xdestroywindow.window);
  gpointer widget = nullptr;
  if (window != nullptr && !gdk_window_is_destroyed(window))
    gdk_window_get_user_data(window, &widget);
  if (!GTK_IS_WINDOW(widget)) return GDK_FILTER_CONTINUE;
  if (gpointer hwnd = g_object_get_data(G_OBJECT(widget), kHandleKey))
    DestroyWindow(static_cast<HWND>(hwnd));
  else
    gtk_widget_destroy(GTK_WIDGET(widget));
  return GDK_FILTER_CONTINUE;
}

void IgnoreWindowsDestroyedFromOutside(Display* display) {
  int opcode, event, error;
  if (XQueryExtension(display, "RENDER", &opcode, &event, &error))
    renderBadPicture = error + BadPicture;
  gdkXErrorHandler = XSetErrorHandler(OnXError);
  gdk_window_add_filter(nullptr, OnXEvent, nullptr);
}
#endif

gboolean OnDestroyEvent(GtkWidget*, GdkEvent*, gpointer hwnd) {
  DestroyWindow(static_cast<HWND>(hwnd));
  return TRUE;
}

// Only a move, minimise and close: no maximise, no sizing.
void OnRealize(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  gdk_window_set_functions(
      window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      window, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU |
                                           GDK_DECOR_MINIMIZE));
}

void CreateTopLevel(Window* w, Widgets* ws) {
  ws->outer = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(ws->outer);
  const RECT client = ClientAreaInWindow(*w);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_move(window, w->x, w->y);
  ws->fixed = gtk_fixed_new();
  gtk_widget_set_size_request(ws->fixed, client.right - client.left, client.bottom - client.top);
  gtk_container_add(GTK_CONTAINER(window), ws->fixed);
  gtk_widget_show(ws->fixed);
  gtk_widget_set_name(ws->outer, "quavix-window");

  GList* icons = nullptr;
  for (HICON icon : {w->wndclass->hIcon, w->wndclass->hIconSm})
    if (GdkPixbuf* pixbuf = PixbufOf(icon)) icons = g_list_append(icons, pixbuf);
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);

  if (const GdiObject* brush = GdiObjectOf(w->wndclass->hbrBackground))
    AddCss(ws->outer, "window { background-color: " + CssColor(brush->color) + "; }");
  g_signal_connect(ws->outer, "delete-event", G_CALLBACK(OnDelete), w->handle);
  g_signal_connect(ws->outer, "destroy-event", G_CALLBACK(OnDestroyEvent), w->handle);
  g_signal_connect(ws->outer, "realize", G_CALLBACK(OnRealize), nullptr);
#ifdef GDK_WINDOWING_X11
  g_object_set_data(G_OBJECT(ws->outer), kHandleKey, w->handle);
#endif
}

void CreateControl(Window* w, Widgets* ws) {
  if (IsClass(w, "EDIT")) {
    ws->outer = gtk_scrolled_window_new(nullptr, nullptr);
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(ws->outer);
    gtk_scrolled_window_set_policy(
        scrolled, w->style & WS_HSCROLL ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC,
        w->style & WS_VSCROLL ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    gtk_scrolled_window_set_shadow_type(
        scrolled, w->exStyle & WS_EX_CLIENTEDGE ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
    ws->inner = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(ws->inner), GTK_WRAP_NONE);
    ws->buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(ws->inner));
    ws->changedHandler = g_signal_connect(ws->buffer, "changed", G_CALLBACK(OnChanged), w->handle);
    g_signal_connect(ws->buffer, "insert-text", G_CALLBACK(OnInsertText), w->handle);
    gtk_container_add(GTK_CONTAINER(scrolled), ws->inner);
  } else if (IsClass(w, "BUTTON")) {
    ws->outer = gtk_button_new();
    ws->inner = gtk_label_new(nullptr);
    gtk_container_add(GTK_CONTAINER(ws->outer), ws->inner);
    AddCss(ws->outer, "button { padding: 0 2px; min-height: 0; min-width: 0; }");
    g_signal_connect(ws->outer, "clicked", G_CALLBACK(OnClicked), w->handle);
  } else if ((w->style & SS_TYPEMASK) == SS_BITMAP) {
    ws->outer = ws->inner = gtk_image_new();
  } else {
    ws->outer = ws->inner = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(ws->inner), 0);
    gtk_label_set_yalign(GTK_LABEL(ws->inner), 0);
    // The theme's colours are for its own backgrounds; a label sits on the
    // class brush, and takes the colours Windows gives it there.
    const TextColors colors = StaticTextColors(*w);
    AddCss(ws->inner, "label { color: " + CssColor(colors.text) +
                          "; background-color: " + CssColor(colors.background) + "; }");
  }
  gtk_widget_show_all(ws->outer);
  gtk_widget_set_visible(ws->outer, FALSE);
  gtk_widget_set_size_request(ws->outer, w->width, w->height);
  // The parent's GtkFixed is its client area: client coordinates as they are.
  if (const Window* parent = FindWindowState(w->parent)) {
    if (Widgets* p = WidgetsOf(parent); p && p->fixed) {
      gtk_fixed_put(GTK_FIXED(p->fixed), ws->outer, w->x, w->y);
      p->children.push_back(w->handle);
    }
  }
}

bool IsTextLabel(const Window* w) {
  return IsClass(w, "STATIC") && (w->style & SS_TYPEMASK) != SS_BITMAP;
}

// The text label that ends closest above `edit`, across part of its width,
// at most kLabelGap pixels above it; null if there is none.
const Window* LabelAbove(const Window* edit, const std::vector<HWND>& siblings) {
  const Window* best = nullptr;
  for (HWND handle : siblings) {
    const Window* s = FindWindowState(handle);
    if (s == nullptr || !IsTextLabel(s)) continue;
    const int gap = edit->y - (s->y + s->height);
    const bool across = s->x < edit->x + edit->width && edit->x < s->x + s->width;
    if (!across || gap < 0 || gap > kLabelGap) continue;
    if (best == nullptr || s->y + s->height > best->y + best->height) best = s;
  }
  return best;
}

// Gives every edit box of `parent` the label above it, for screen readers:
// its name, and the labelled-by and label-for relations. Controls come in
// any order, so this runs again as each one is created or relabelled.
void LabelEditBoxes(const Window* parent) {
  const Widgets* p = parent ? WidgetsOf(parent) : nullptr;
  if (p == nullptr) return;
  for (HWND handle : p->children) {
    const Window* edit = FindWindowState(handle);
    Widgets* ws = edit ? WidgetsOf(edit) : nullptr;
    if (ws == nullptr || ws->buffer == nullptr) continue;
    const Window* label = LabelAbove(edit, p->children);
    GtkWidget* labelWidget = label ? WidgetsOf(label)->inner : nullptr;
    AtkObject* box = gtk_widget_get_accessible(ws->inner);
    if (labelWidget != ws->label) {
      if (ws->label != nullptr) {
        AtkObject* old = gtk_widget_get_accessible(ws->label);
        atk_object_remove_relationship(box, ATK_RELATION_LABELLED_BY, old);
        atk_object_remove_relationship(old, ATK_RELATION_LABEL_FOR, box);
      }
      ws->label = labelWidget;
      if (labelWidget != nullptr) {
        AtkObject* name = gtk_widget_get_accessible(labelWidget);
        atk_object_add_relationship(box, ATK_RELATION_LABELLED_BY, name);
        atk_object_add_relationship(name, ATK_RELATION_LABEL_FOR, box);
      }
    }
    atk_object_set_name(box, labelWidget ? gtk_label_get_text(GTK_LABEL(labelWidget)) : "");
  }
}

void SetText(Window* w) {
  Widgets* ws = WidgetsOf(w);
  if (ws == nullptr) return;
  const std::string utf8 = Utf8FromAnsi(w->text);
  if (GTK_IS_WINDOW(ws->outer)) {
    gtk_window_set_title(GTK_WINDOW(ws->outer), utf8.c_str());
  } else if (ws->buffer) {
    g_signal_handler_block(ws->buffer, ws->changedHandler);
    gtk_text_buffer_set_text(ws->buffer, LfFromCrLf(utf8).c_str(), -1);
    g_signal_handler_unblock(ws->buffer, ws->changedHandler);
  } else if (GTK_IS_LABEL(ws->inner)) {
    gtk_label_set_markup(GTK_LABEL(ws->inner), MnemonicMarkup(utf8).c_str());
    if (IsTextLabel(w)) LabelEditBoxes(FindWindowState(w->parent));
  }
}

void Create(Window* w) {
  auto* ws = new Widgets;
  w->presenterData = ws;
  if (w->parent == nullptr)
    CreateTopLevel(w, ws);
  else
    CreateControl(w, ws);
  g_object_ref_sink(ws->outer);
  SetText(w);
  if (ws->buffer != nullptr) LabelEditBoxes(FindWindowState(w->parent));
}

void Destroy(Window* w) {
  Widgets* ws = WidgetsOf(w);
  if (ws == nullptr) return;
  if (const Window* parent = FindWindowState(w->parent)) {
    if (Widgets* p = WidgetsOf(parent)) std::erase(p->children, w->handle);
    if (IsTextLabel(w)) LabelEditBoxes(parent);  // no box keeps a label that goes
  }
  gtk_widget_destroy(ws->outer);
  g_object_unref(ws->outer);
  delete ws;
  w->presenterData = nullptr;
}

void Show(Window* w) {
  if (Widgets* ws = WidgetsOf(w)) gtk_widget_set_visible(ws->outer, w->visible);
}

void SetFont(Window* w, bool redraw) {
  Widgets* ws = WidgetsOf(w);
  const GdiObject* font = GdiObjectOf(w->font);
  if (ws == nullptr || ws->inner == nullptr || font == nullptr || font->kind != GdiObject::kFont)
    return;
  gchar* css =
      g_strdup_printf("* { font-family: \"%s\"; font-size: %dpt; }", font->face, font->points);
  AddCss(ws->inner, css);
  g_free(css);
  if (redraw) gtk_widget_queue_draw(ws->outer);
}

void SetImage(Window* w) {
  Widgets* ws = WidgetsOf(w);
  if (ws == nullptr || !GTK_IS_IMAGE(ws->inner)) return;
  GdkPixbuf* pixbuf = PixbufOf(w->image);
  gtk_image_set_from_pixbuf(GTK_IMAGE(ws->inner), pixbuf);
  if (pixbuf) g_object_unref(pixbuf);
  // The picture's name for screen readers: the bitmap's in the resources.
  const Image* image = ImageOf(w->image);
  atk_object_set_name(gtk_widget_get_accessible(ws->inner),
                      image && image->resource ? image->resource->name : "");
  gtk_widget_set_size_request(ws->outer, w->width, w->height);
}

void OnResponse(GtkDialog* dialog, gint, gpointer) {
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// A message box ends by its button, or its window destroyed from outside:
// the core learns that it was closed with OK, the only button it has. When
// the core closes it (CloseBox), it is no longer among the open boxes.
void OnBoxDestroyed(GtkWidget*, gpointer box) {
  const int id = GPOINTER_TO_INT(box);
  if (boxes.erase(id) != 0) CloseMessageBox(id, IDOK);
}

void OpenMessageBox(int box, HWND, std::string_view text, std::string_view caption, UINT type) {
  GtkMessageType kind = GTK_MESSAGE_OTHER;
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      kind = GTK_MESSAGE_ERROR;
      break;
    case MB_ICONQUESTION:
      kind = GTK_MESSAGE_QUESTION;
      break;
    case MB_ICONWARNING:
      kind = GTK_MESSAGE_WARNING;
      break;
    case MB_ICONINFORMATION:
      kind = GTK_MESSAGE_INFO;
      break;
  }
  // Only the OK button: the program asks for nothing else.
  const std::string utf8 = Utf8FromAnsi(text);
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, static_cast<GtkDialogFlags>(0), kind,
                                             GTK_BUTTONS_OK, "%s", utf8.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), Utf8FromAnsi(caption).c_str());
  // GTK 3 dropped the icon from message boxes; Windows shows it.
  const char* icon = kind == GTK_MESSAGE_INFO       ? "dialog-information"
                     : kind == GTK_MESSAGE_WARNING  ? "dialog-warning"
                     : kind == GTK_MESSAGE_ERROR    ? "dialog-error"
                     : kind == GTK_MESSAGE_QUESTION ? "dialog-question"
                                                    : nullptr;
  if (icon) {
    GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
    gtk_widget_show(image);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), nullptr);
  g_signal_connect(dialog, "destroy", G_CALLBACK(OnBoxDestroyed), GINT_TO_POINTER(box));
  boxes[box] = dialog;
  gtk_widget_show(dialog);
}

void CloseBox(int box) {
  auto it = boxes.find(box);
  if (it == boxes.end()) return;
  GtkWidget* dialog = it->second;
  boxes.erase(it);
  gtk_widget_destroy(dialog);
}

void WaitForInput() {
  gtk_main_iteration_do(TRUE);
}

const Presenter kGtk = {
    .screenSize = ScreenSize,
    .create = Create,
    .destroy = Destroy,
    .show = Show,
    .setText = SetText,
    .readText = ReadText,
    .setFont = SetFont,
    .setImage = SetImage,
    .openMessageBox = OpenMessageBox,
    .closeMessageBox = CloseBox,
    .waitForInput = WaitForInput,
};

}  // namespace

bool UseGtkPresenter(int* argc, char*** argv) {
  // The window manager draws the frame, as on Windows.
  g_setenv("GTK_CSD", "0", TRUE);
  if (!gtk_init_check(argc, argv)) return false;
#ifdef GDK_WINDOWING_X11
  if (GdkDisplay* display = gdk_display_get_default(); GDK_IS_X11_DISPLAY(display))
    IgnoreWindowsDestroyedFromOutside(GDK_DISPLAY_XDISPLAY(display));
#endif
  UsePresenter(&kGtk);
  return true;
}

}  // namespace quavix::winapi
